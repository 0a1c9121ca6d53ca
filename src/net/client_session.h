#pragma once
// The bridge between one game connection and the main thread: frames and state changes that arise on pool threads
// go into the connection's hand-off queues, from which the network manager's frame step takes them.
#include <memory>
#include <mutex>
#include <span>

#include "net/network_sync_queue.h"
#include "net/tcp_session.h"

namespace Zub {

class ClientSession final : public IClientSession, public std::enable_shared_from_this<ClientSession> {
  public:
    /// Keeps the connection, holds the queues weakly, and becomes the connection's client session. Call it before
    /// the connection starts receiving (the connector's connect handler is the place).
    static std::shared_ptr<ClientSession> Create(const std::shared_ptr<TCPSession>& session,
                                                 const std::shared_ptr<NetworkSyncQueue>& queues,
                                                 std::shared_ptr<const IProtocolResolver> resolver);

    /// Closes the connection: one that a new connection replaces must not stay open unseen.
    ~ClientSession() override;

    /// The connection.
    const std::shared_ptr<TCPSession>& protocolSession() const { return mProtocolSession; }

    std::size_t OnRead(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies) override;
    bool OnReadEnd() override;
    void OnConnected() override;
    void OnDisconnected() override;

    /// Main thread: sends the packet's content as it stands.
    void Send(const PacketStream& packet) { mProtocolSession->SendRequest(packet); }
    /// Main thread: closes the connection; the loss arrives later as a DISCONNECT state event.
    void Disconnect() { mProtocolSession->Disconnect(); }
    void Update() { mProtocolSession->Update(); }
    void ResetBufferSize() { mProtocolSession->ResetBufferSize(); }
    /// Main thread: the connection's frames and state changes go to `fresh` from now on; what it had handed to the
    /// old queues goes with them, and a connection that waited for room in them goes on. Waits at most while the
    /// connection hands over one run of frames.
    void ReplaceQueues(const std::shared_ptr<NetworkSyncQueue>& fresh);

  private:
    ClientSession(std::shared_ptr<TCPSession> session, std::weak_ptr<NetworkSyncQueue> queues)
        : mProtocolSession(std::move(session)), mTcpNetworkQueue(std::move(queues)) {}

    /// A full receive queue pauses the connection; the main thread's next take resumes it.
    void ListenForRoom(NetworkSyncQueue& queues) const;

    std::shared_ptr<TCPSession> mProtocolSession;
    /// Held by the connection while it hands something over, and by the main thread while it replaces the queues,
    /// so that each hand-over goes wholly to the old queues or wholly to the new ones.
    std::mutex queuesLock_;
    /// When the queues are gone, what arrives is dropped quietly.
    std::weak_ptr<NetworkSyncQueue> mTcpNetworkQueue;
    std::shared_ptr<NetworkSyncQueue> reading_;  // the receiving thread's, while it gives the frames of one read
};

}  // namespace Zub
