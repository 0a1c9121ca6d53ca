#include "net/tcp_common.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace Zub {

namespace {

struct Spec {
    const char* name;
    std::int32_t initial;
    std::int32_t min;
    std::int32_t max;
};

// Rings of at least 2^16 bytes always hold a whole frame, so a receive can never wait on a frame that cannot fit.
constexpr std::array<Spec, 6> kSpecs{{
    {"SEND_BUFFERQUEUE_POWER", 24, 16, 26},
    {"RECV_BUFFERQUEUE_POWER", 24, 16, 26},
    {"SEND_BUFFER_SIZE", 163840, 1, 1 << 24},
    {"RECV_BUFFER_SIZE", 163840, 1, 1 << 24},
    {"PACKET_BUFFER_SIZE", 81920, 0, INT32_MAX},
    {"PACKET_QUEUE_SIZE", 9, 1, 16},
}};

std::array<std::atomic<std::int32_t>, 6> values{{
    {kSpecs[0].initial},
    {kSpecs[1].initial},
    {kSpecs[2].initial},
    {kSpecs[3].initial},
    {kSpecs[4].initial},
    {kSpecs[5].initial},
}};

std::array<std::atomic<std::int32_t>, 6>& Values() {
    return values;
}

}  // namespace

std::int32_t TCPCommon::Get(Constant k) {
    return Values()[static_cast<std::size_t>(k)].load(std::memory_order_relaxed);
}

void TCPCommon::Set(Constant k, std::int32_t value) {
    const Spec& s = kSpecs[static_cast<std::size_t>(k)];
    if (value < s.min || value > s.max)
        throw std::out_of_range(fmt::format("Zub.TCPCommon.{}: {} is outside {} to {}", s.name, value, s.min, s.max));
    Values()[static_cast<std::size_t>(k)].store(value, std::memory_order_relaxed);
}

void TCPCommon::RestoreDefaults() {
    for (std::size_t i = 0; i < kSpecs.size(); ++i) Values()[i].store(kSpecs[i].initial, std::memory_order_relaxed);
}

}  // namespace Zub
