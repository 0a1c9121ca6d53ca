#pragma once
// The game connection's size constants, which the scripts may change (a new value counts from the next moment the
// connection reads it), and the connection states that the network manager moves between.
#include <atomic>
#include <cstdint>

#include "engine/core/object.h"

namespace Zub {

/// The state of the game connection as the manager and the scripts see it.
enum class NETWORK_STATE : std::uint8_t { UNKNOWN = 0, CONNECT = 1, DISCONNECT = 2, NONE = 3 };

class TCPCommon : public engine::Object {
    VANTOR_CLASS(TCPCommon, engine::Object, "Zub.TCPCommon")

  public:
    enum class Constant {
        SEND_BUFFERQUEUE_POWER,
        RECV_BUFFERQUEUE_POWER,
        SEND_BUFFER_SIZE,
        RECV_BUFFER_SIZE,
        PACKET_BUFFER_SIZE,
        PACKET_QUEUE_SIZE,
    };

    /// The current value; connection threads read these too.
    static std::int32_t Get(Constant k);
    /// Sets a value; one out of its range is an error (std::out_of_range), and the old value stays.
    static void Set(Constant k, std::int32_t value);
    /// Every constant back to its default (for tests and a fresh start).
    static void RestoreDefaults();

    template <Constant K>
    static std::int32_t Read() {
        return Get(K);
    }
    template <Constant K>
    static void Write(std::int32_t v) {
        Set(K, v);
    }
};

template <class C>
void TCPCommon::Describe(C& c) {
    using K = Constant;
    c.template Constructor<>();
    c.StaticProperty("SEND_BUFFERQUEUE_POWER", &Read<K::SEND_BUFFERQUEUE_POWER>, &Write<K::SEND_BUFFERQUEUE_POWER>);
    c.StaticProperty("RECV_BUFFERQUEUE_POWER", &Read<K::RECV_BUFFERQUEUE_POWER>, &Write<K::RECV_BUFFERQUEUE_POWER>);
    c.StaticProperty("SEND_BUFFER_SIZE", &Read<K::SEND_BUFFER_SIZE>, &Write<K::SEND_BUFFER_SIZE>);
    c.StaticProperty("RECV_BUFFER_SIZE", &Read<K::RECV_BUFFER_SIZE>, &Write<K::RECV_BUFFER_SIZE>);
    c.StaticProperty("PACKET_BUFFER_SIZE", &Read<K::PACKET_BUFFER_SIZE>, &Write<K::PACKET_BUFFER_SIZE>);
    c.StaticProperty("PACKET_QUEUE_SIZE", &Read<K::PACKET_QUEUE_SIZE>, &Write<K::PACKET_QUEUE_SIZE>);
    c.Enum("NETWORK_STATE", {{"UNKNOWN", 0}, {"CONNECT", 1}, {"DISCONNECT", 2}, {"NONE", 3}});
}

}  // namespace Zub
