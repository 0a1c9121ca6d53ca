#include "net/network_sync_queue.h"

#include "engine/core/log.h"

namespace Zub {

namespace {
constexpr int kStateQueuePower = 2;
}

NetworkSyncQueue::NetworkSyncQueue()
    : receive_(std::make_unique<LockFreeQueue<PacketStream>>(TCPCommon::Get(TCPCommon::Constant::PACKET_QUEUE_SIZE))),
      reuse_(std::make_unique<LockFreeQueue<PacketStream>>(TCPCommon::Get(TCPCommon::Constant::PACKET_QUEUE_SIZE))),
      stateEvents_(std::make_unique<LockFreeQueue<Const<NETWORK_STATE>>>(kStateQueuePower)) {}

std::unique_ptr<PacketStream> NetworkSyncQueue::PopReusePacket() {
    if (drainPool_.exchange(false)) {
        while (reuse_->Pop()) {
        }
    }
    if (auto packet = reuse_->Pop()) return packet;
    // The pool's new packet gets its array from the body it is filled with.
    return std::make_unique<PacketStream>(0);
}

bool NetworkSyncQueue::OfferReceivePacket(std::span<const std::uint8_t> body) {
    if (receive_->Full()) {
        waitingForRoom_.store(true);
        // The main thread may have taken a packet between the test and the flag: look again.
        if (receive_->Full()) return false;
        if (!waitingForRoom_.exchange(false)) return false;  // the main thread claimed it and resumes us
    }
    auto packet = PopReusePacket();
    packet->Assign(body);
    receive_->Push(packet);
    return true;
}

void NetworkSyncQueue::PushNetworkStateEvent(NETWORK_STATE state) {
    auto event = std::make_unique<Const<NETWORK_STATE>>(state);
    if (!stateEvents_->Push(event))
        engine::LogError("game connection: the state queue is full; state {} dropped", static_cast<int>(state));
}

std::optional<NETWORK_STATE> NetworkSyncQueue::PopNetworkStateEvent() {
    if (auto event = stateEvents_->Pop()) return event->Value;
    return std::nullopt;
}

void NetworkSyncQueue::AfterTake() {
    if (waitingForRoom_.exchange(false) && onRoom_) onRoom_();
}

std::unique_ptr<PacketStream> NetworkSyncQueue::PopReceivePacket() {
    auto packet = receive_->Pop();
    if (packet) AfterTake();
    return packet;
}

bool NetworkSyncQueue::PopReceivePacket(PacketStream& into) {
    into.Clear();
    auto packet = receive_->Pop();
    if (!packet) return false;
    into.CopyFrom(*packet);
    packet->Clear();
    reuse_->Push(packet);  // a full pool lets the packet go
    AfterTake();
    return true;
}

void NetworkSyncQueue::PopReceivePacketQueue() {
    bool took = false;
    while (receive_->Pop()) took = true;
    if (took) AfterTake();
}

void NetworkSyncQueue::PopReusePacketQueue() {
    drainPool_.store(true);
}

void NetworkSyncQueue::PopStateEventQueue() {
    while (stateEvents_->Pop()) {
    }
}

void NetworkSyncQueue::PopAll() {
    PopReceivePacketQueue();
    PopReusePacketQueue();
    PopStateEventQueue();
}

void NetworkSyncQueue::ResetAll() {
    PopAll();
}

}  // namespace Zub
