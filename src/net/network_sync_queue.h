#pragma once
// The hand-off between one game connection's receiving thread and the main thread: received packets, a pool of
// packets to fill again, and connection state events, each in its own lock-free queue.
//
//   queue          producer             consumer
//   receive        receiving thread     main thread
//   reuse (pool)   main thread          receiving thread
//   state events   connection thread    main thread
//
// The frames cut from one read travel together: the receiving thread copies their bodies into one batch a run at
// a time and queues the batch once, and the main thread takes the batch's bodies one at a time. One copy per run,
// and one slot and one pool batch per batch, rather than per frame, is what lets small frames keep up with the
// socket.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "net/frame_resolver.h"
#include "net/lock_free_queue.h"
#include "net/packet_stream.h"
#include "net/tcp_common.h"

namespace Zub {

/// The bodies of consecutive frames, copied a run at a time with whatever lies between them (their length
/// fields). Cleared, it keeps its storage for the next batch.
class PacketBatch {
  public:
    /// A batch is closed once it holds this many frames or bytes, which bounds what a full queue holds.
    static constexpr std::size_t kMaxFrames = 256;
    static constexpr std::size_t kMaxBytes = 16 * 1024;

    PacketBatch();
    bool Full() const { return count_ >= kMaxFrames || bytes_.size() >= kMaxBytes; }
    bool Empty() const { return count_ == 0; }
    /// Takes the leading bodies of `run` (in order, each inside it) while the batch is not full, with one copy of
    /// the bytes from the first body to the last one taken; returns how many it took.
    std::size_t Append(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies);
    /// Consumer: whether a body is left, and the next one (valid until the batch is cleared).
    bool HasNext() const { return next_ < count_; }
    std::span<const std::uint8_t> Next() {
        const BodyAt at = bodies_[next_++];
        return std::span(bytes_).subspan(at.begin, at.size);
    }
    void Clear();

  private:
    std::vector<std::uint8_t> bytes_;
    // Places in bytes_: the first count_ are written, and they are written only once each.
    std::unique_ptr<BodyAt[]> bodies_ = std::make_unique_for_overwrite<BodyAt[]>(kMaxFrames);
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

class NetworkSyncQueue {
  public:
    /// The receive queue and the pool hold 2^PACKET_QUEUE_SIZE batches each, the state queue 4 events.
    NetworkSyncQueue();

    // Receiving thread.
    /// Adds copies of the bodies of a run of frames to the batch being gathered, queueing each batch that fills.
    /// Returns how many it took: fewer than given when a batch is full and the receive queue has no room for it.
    /// The caller then keeps the rest and waits for the room callback, which the main thread calls once it has
    /// taken a batch.
    std::size_t OfferReceivePackets(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies);
    /// The same for one body.
    bool OfferReceivePacket(std::span<const std::uint8_t> body) {
        const BodyAt at{0, static_cast<std::uint32_t>(body.size())};
        return OfferReceivePackets(body, std::span(&at, 1)) == 1;
    }
    /// Queues the batch being gathered, when it holds anything. False as for OfferReceivePacket: the bodies stay
    /// gathered until a later flush.
    bool FlushReceivePackets();
    /// The connection is gone: queues the gathered bodies when there is room, and otherwise lets them go with the
    /// bytes that its rings still held.
    void CloseReceivePackets();
    /// Queues a state change; a full state queue drops it with an error log line.
    void PushNetworkStateEvent(NETWORK_STATE state);
    /// Called (on the main thread) when the receive queue has room again after an offer was refused. Set it
    /// before the connection starts receiving.
    void SetRoomCallback(std::function<void()> fn) { onRoom_ = std::move(fn); }

    // Main thread.
    bool HasNetworkStateEvent() const { return stateEvents_->getSize() > 0; }
    bool HasReceivePacket() const { return (draining_ && draining_->HasNext()) || receive_->getSize() > 0; }
    /// The next state change, or none.
    std::optional<NETWORK_STATE> PopNetworkStateEvent();
    /// The next body in a packet of its own (the caller keeps it), or none.
    std::unique_ptr<PacketStream> PopReceivePacket();
    /// Clears `into` and copies the next body into it (an array of exactly the body; an empty body keeps the old
    /// array); false when none came. A batch goes back to the pool once its last body is taken.
    bool PopReceivePacket(PacketStream& into);
    /// Empties the receive queue, the pool and the state queue, in that order.
    void PopAll();
    void PopReceivePacketQueue();
    /// The pool's consumer is the receiving thread: the pool is emptied there, at its next take.
    void PopReusePacketQueue();
    void PopStateEventQueue();
    /// The owner has put new queues in place of these: a connection that waits for room here goes on, into the
    /// new ones. Call it once the connection can no longer reach these.
    void Retire() { AfterTake(); }
    /// Batches waiting in the receive queue, and how many it holds.
    std::int64_t QueuedBatches() const { return receive_->getSize(); }
    std::int64_t ReceiveCapacity() const { return receive_->Capacity(); }

  private:
    std::unique_ptr<PacketBatch> PopReuseBatch();
    bool PushGathered();
    /// The next body, taking a new batch from the receive queue when the current one is spent; none when empty.
    std::optional<std::span<const std::uint8_t>> NextBody();
    void Recycle();
    void AfterTake();

    std::unique_ptr<LockFreeQueue<PacketBatch>> receive_;
    std::unique_ptr<LockFreeQueue<PacketBatch>> reuse_;
    std::unique_ptr<LockFreeQueue<Const<NETWORK_STATE>>> stateEvents_;
    std::function<void()> onRoom_;
    /// Set by the receiving thread when an offer was refused; whoever clears it owns the resumption.
    std::atomic<bool> waitingForRoom_{false};
    std::atomic<bool> drainPool_{false};
    // On lines of their own: each thread writes one of them for every batch.
    alignas(64) std::unique_ptr<PacketBatch> gathering_;  // the receiving thread's
    alignas(64) std::unique_ptr<PacketBatch> draining_;   // the main thread's: the batch whose bodies are taken
};

}  // namespace Zub
