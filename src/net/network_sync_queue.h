#pragma once
// The hand-off between one game connection's receiving thread and the main thread: received packets, a pool of
// packets to fill again, and connection state events, each in its own lock-free queue.
//
//   queue          producer             consumer
//   receive        receiving thread     main thread
//   reuse (pool)   main thread          receiving thread
//   state events   connection thread    main thread
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "net/lock_free_queue.h"
#include "net/packet_stream.h"
#include "net/tcp_common.h"

namespace Zub {

class NetworkSyncQueue {
  public:
    /// The receive queue and the pool hold 2^PACKET_QUEUE_SIZE packets each, the state queue 4 events.
    NetworkSyncQueue();

    // Receiving thread.
    /// A packet from the pool, or a new one when the pool is empty.
    std::unique_ptr<PacketStream> PopReusePacket();
    /// Queues a copy of a frame body for the main thread. False when the receive queue is full: the caller keeps
    /// the frame and waits for the room callback, which the main thread calls once it has taken a packet.
    bool OfferReceivePacket(std::span<const std::uint8_t> body);
    /// Queues a state change; a full state queue drops it with an error log line.
    void PushNetworkStateEvent(NETWORK_STATE state);
    /// Called (on the main thread) when the receive queue has room again after an offer was refused. Set it
    /// before the connection starts receiving.
    void SetRoomCallback(std::function<void()> fn) { onRoom_ = std::move(fn); }

    // Main thread.
    bool HasNetworkStateEvent() const { return stateEvents_->getSize() > 0; }
    bool HasReceivePacket() const { return receive_->getSize() > 0; }
    /// The next state change, or none.
    std::optional<NETWORK_STATE> PopNetworkStateEvent();
    /// The next packet itself (the caller keeps it; it does not go back to the pool), or none.
    std::unique_ptr<PacketStream> PopReceivePacket();
    /// Clears `into`, copies the next packet into it and returns that packet to the pool; false when none came.
    bool PopReceivePacket(PacketStream& into);
    /// Empties the receive queue, the pool and the state queue, in that order.
    void PopAll();
    void PopReceivePacketQueue();
    /// The pool's consumer is the receiving thread: the pool is emptied there, at its next take.
    void PopReusePacketQueue();
    void PopStateEventQueue();
    /// Empties all three queues; a new PACKET_QUEUE_SIZE takes effect with the next connection's queues.
    void ResetAll();

  private:
    void AfterTake();

    std::unique_ptr<LockFreeQueue<PacketStream>> receive_;
    std::unique_ptr<LockFreeQueue<PacketStream>> reuse_;
    std::unique_ptr<LockFreeQueue<Const<NETWORK_STATE>>> stateEvents_;
    std::function<void()> onRoom_;
    /// Set by the receiving thread when an offer was refused; whoever clears it owns the resumption.
    std::atomic<bool> waitingForRoom_{false};
    std::atomic<bool> drainPool_{false};
};

}  // namespace Zub
