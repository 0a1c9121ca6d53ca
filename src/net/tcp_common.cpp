#include "net/tcp_common.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/engine.h"

namespace Zub {

namespace {

struct Limits {
    const char* name;
    std::int32_t initial;
    std::int32_t min;
    std::int32_t max;
};

// Rings of at least 2^16 bytes always hold a whole frame, so a receive can never wait on a frame that cannot fit.
constexpr std::array<Limits, 6> kLimits{{
    {"SEND_BUFFERQUEUE_POWER", 24, 16, 26},
    {"RECV_BUFFERQUEUE_POWER", 24, 16, 26},
    {"SEND_BUFFER_SIZE", 163840, 1, 1 << 24},
    {"RECV_BUFFER_SIZE", 163840, 1, 1 << 24},
    {"PACKET_BUFFER_SIZE", 81920, 0, INT32_MAX},
    {"PACKET_QUEUE_SIZE", 9, 1, 16},
}};

/// The constants as one engine set them; read on the connection's threads too.
struct Constants : engine::Service {
    Constants() {
        for (std::size_t i = 0; i < kLimits.size(); ++i) slots[i].store(kLimits[i].initial);
    }
    std::array<std::atomic<std::int32_t>, kLimits.size()> slots;
};

// The running engine's constants; where no engine runs (a tool, a test of the connection alone), the process's.
std::array<std::atomic<std::int32_t>, kLimits.size()>& Values() {
    return engine::CurrentOrProcessService<Constants>().slots;
}

}  // namespace

std::int32_t TCPCommon::Get(Constant k) {
    return Values()[static_cast<std::size_t>(k)].load(std::memory_order_relaxed);
}

void TCPCommon::Set(Constant k, std::int32_t value) {
    const Limits& s = kLimits[static_cast<std::size_t>(k)];
    if (value < s.min || value > s.max)
        throw std::out_of_range(fmt::format("Zub.TCPCommon.{}: {} is outside {} to {}", s.name, value, s.min, s.max));
    Values()[static_cast<std::size_t>(k)].store(value, std::memory_order_relaxed);
}

void TCPCommon::RestoreDefaults() {
    for (std::size_t i = 0; i < kLimits.size(); ++i) Values()[i].store(kLimits[i].initial, std::memory_order_relaxed);
}

}  // namespace Zub
