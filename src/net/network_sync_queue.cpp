#include "net/network_sync_queue.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Zub {

namespace {
constexpr int kStateQueuePower = 2;
}

PacketBatch::PacketBatch() {
    // Small frames then never make it grow; a batch of large ones grows once, and is pooled.
    bytes_.reserve(kMaxBytes + 4096);
}

std::size_t PacketBatch::Append(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies) {
    if (bodies.empty()) return 0;
    const std::size_t base = bytes_.size();
    const std::uint32_t first = bodies.front().begin;
    // The bodies a batch takes while it is not full: below the frame bound, and each beginning below the byte one.
    std::size_t n = std::min(bodies.size(), kMaxFrames - std::min(count_, kMaxFrames));
    while (n > 0 && base + (bodies[n - 1].begin - first) >= kMaxBytes) --n;
    if (n == 0) return 0;
    BodyAt* out = bodies_.get() + count_;
    count_ += n;
    const auto shift = static_cast<std::uint32_t>(base) - first;
    for (std::size_t i = 0; i < n; ++i) out[i] = {bodies[i].begin + shift, bodies[i].size};
    const auto from = run.subspan(first, bodies[n - 1].begin + bodies[n - 1].size - first);
    bytes_.insert(bytes_.end(), from.begin(), from.end());
    return n;
}

void PacketBatch::Clear() {
    bytes_.clear();
    count_ = 0;
    next_ = 0;
}

NetworkSyncQueue::NetworkSyncQueue()
    : receive_(std::make_unique<LockFreeQueue<PacketBatch>>(TCPCommon::Get(TCPCommon::Constant::PACKET_QUEUE_SIZE))),
      reuse_(std::make_unique<LockFreeQueue<PacketBatch>>(TCPCommon::Get(TCPCommon::Constant::PACKET_QUEUE_SIZE))),
      stateEvents_(std::make_unique<LockFreeQueue<Const<NETWORK_STATE>>>(kStateQueuePower)) {}

// --- receiving thread ---

std::unique_ptr<PacketBatch> NetworkSyncQueue::PopReuseBatch() {
    if (drainPool_.load(std::memory_order_relaxed) && drainPool_.exchange(false)) {
        while (reuse_->Pop()) {
        }
    }
    if (auto batch = reuse_->Pop()) return batch;
    return std::make_unique<PacketBatch>();
}

bool NetworkSyncQueue::PushGathered() {
    if (receive_->Full()) {
        waitingForRoom_.store(true);
        // The main thread may have taken a batch between the test and the flag: look again.
        if (receive_->Full()) return false;
        if (!waitingForRoom_.exchange(false)) return false;  // the main thread claimed it and resumes us
    }
    receive_->Push(gathering_);
    return true;
}

std::size_t NetworkSyncQueue::OfferReceivePackets(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies) {
    std::size_t taken = 0;
    while (taken < bodies.size()) {
        if (!gathering_ || gathering_->Full()) {
            if (gathering_ && !PushGathered()) break;  // full, and no slot for it
            gathering_ = PopReuseBatch();
        }
        taken += gathering_->Append(run, bodies.subspan(taken));
    }
    return taken;
}

bool NetworkSyncQueue::FlushReceivePackets() {
    if (!gathering_ || gathering_->Empty()) return true;
    return PushGathered();
}

void NetworkSyncQueue::CloseReceivePackets() {
    if (!gathering_ || gathering_->Empty()) return;
    if (!receive_->Full()) receive_->Push(gathering_);
    if (gathering_) gathering_->Clear();
}

void NetworkSyncQueue::PushNetworkStateEvent(NETWORK_STATE state) {
    auto event = std::make_unique<Const<NETWORK_STATE>>(state);
    if (!stateEvents_->Push(event))
        engine::LogError("game connection: the state queue is full; state {} dropped", static_cast<int>(state));
}

// --- main thread ---

std::optional<NETWORK_STATE> NetworkSyncQueue::PopNetworkStateEvent() {
    if (auto event = stateEvents_->Pop()) return event->Value;
    return std::nullopt;
}

void NetworkSyncQueue::AfterTake() {
    if (waitingForRoom_.exchange(false) && onRoom_) onRoom_();
}

void NetworkSyncQueue::Recycle() {
    draining_->Clear();
    reuse_->Push(draining_);  // a full pool lets the batch go
    draining_.reset();
}

std::optional<std::span<const std::uint8_t>> NetworkSyncQueue::NextBody() {
    if (!draining_) {
        draining_ = receive_->Pop();
        if (!draining_) return std::nullopt;
        AfterTake();
    }
    return draining_->Next();  // a queued batch is never empty, and a spent one is recycled at once
}

std::unique_ptr<PacketStream> NetworkSyncQueue::PopReceivePacket() {
    const auto body = NextBody();
    if (!body) return nullptr;
    auto packet = std::make_unique<PacketStream>(std::vector<std::uint8_t>(body->begin(), body->end()),
                                                 static_cast<std::int32_t>(body->size()));
    if (!draining_->HasNext()) Recycle();
    return packet;
}

bool NetworkSyncQueue::PopReceivePacket(PacketStream& into) {
    into.Clear();
    const auto body = NextBody();
    if (!body) return false;
    // The stream was just cleared: a body replaces its array by one of exactly its length, an empty one keeps it.
    if (!body->empty()) into.Assign(*body);
    if (!draining_->HasNext()) Recycle();
    return true;
}

void NetworkSyncQueue::PopReceivePacketQueue() {
    bool took = false;
    if (draining_) Recycle();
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

}  // namespace Zub
