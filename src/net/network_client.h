#pragma once
// The game connection's state machine, shared by the network manager and LibClient: the current state, the
// hand-off queues and client session of the current connection, and the frame step that takes at most one state
// change and one packet from them. How its five events reach their handlers is the owner's choice (Raise).
//
// Threads: everything runs on the main thread except OnConnnectComplete, which runs on a pool thread while the
// main thread waits inside Connect, and the other connector handlers, which only hand work to Raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/network_state.h"
#include "net/network_sync_queue.h"
#include "net/tcp_common.h"

namespace Zub {

/// The five connection events the scripts can listen to.
enum class NetworkEvent { ConnectFail, ReconnectFail, ConnectComplete, ReconnectComplete, DisconnectedComplete };

/// The event field that `which` names, of an owner with the five event fields (the manager, LibClient).
template <class Owner>
auto& EventOf(Owner& owner, NetworkEvent which) {
    switch (which) {
        case NetworkEvent::ConnectFail:
            return owner.mConnectFailEvent;
        case NetworkEvent::ReconnectFail:
            return owner.mReconnectFailEvent;
        case NetworkEvent::ConnectComplete:
            return owner.mConnectCompleteEvent;
        case NetworkEvent::ReconnectComplete:
            return owner.mReconnectCompleteEvent;
        case NetworkEvent::DisconnectedComplete:
            break;
    }
    return owner.mDisconnectedCompleteEvent;
}
inline constexpr NetworkEvent kNetworkEvents[] = {NetworkEvent::ConnectFail, NetworkEvent::ReconnectFail,
                                                  NetworkEvent::ConnectComplete, NetworkEvent::ReconnectComplete,
                                                  NetworkEvent::DisconnectedComplete};

class NetworkClient : public INetworkManager, public std::enable_shared_from_this<NetworkClient> {
  public:
    /// `raise` is called, from any thread, for each event to raise; main-thread work that a pool thread asks for
    /// goes through `toMainThread`.
    using Raiser = std::function<void(NetworkEvent)>;
    using Poster = std::function<void(std::function<void()>)>;
    static std::shared_ptr<NetworkClient> Create(Raiser raise, Poster toMainThread);

    /// When connected, disconnects; then the NONE state.
    void Reset();
    void Connect(const std::string& host, int port);
    void Connect(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> protocolResolver);
    void Disconnect();
    void Reconnect();
    void ResetBufferSize();
    void Send(const PacketStream& packet);
    /// Sends exactly the bytes given.
    void Send(std::vector<std::uint8_t>&& bytes);

    void OnConnectEventFire() override;
    void OnDisconnectEventFire() override;
    void OnConnnectComplete(const std::shared_ptr<TCPSession>& session) override;
    void OnConnectFail() override;
    void SettingConnector(const std::string& host, int port,
                          std::shared_ptr<const IProtocolResolver> protocolResolver) override;
    void OnReconnectComplete(const std::shared_ptr<TCPSession>& tcpSession) override;
    void OnReconnectFail() override;

    /// The queues' own operations; nothing before the first connect.
    void PopAll();
    void PopReceivePacketQueue();
    void PopReusePacketQueue();
    void PopStateEventQueue();
    /// New empty queues, sized by the current PACKET_QUEUE_SIZE, in place of the current ones; a live connection
    /// goes on into them. What the main thread already took is its own and stays as it is.
    void ResetAll();
    /// The current connection's hand-off queues, or null before the first connect.
    const NetworkSyncQueue* queues() const { return mNetworkSyncQueue.get(); }

    /// The state's Update, then at most one state change. Returns the hand-off queues so that the caller can take
    /// one packet, or null when there are none yet.
    NetworkSyncQueue* StepState();
    /// Moves to `state` (nothing when it is the current one).
    void SwitchStateHandle(NETWORK_STATE state);

    NETWORK_STATE tcpState() const { return mTCPState; }

    std::string mIp;
    std::int32_t mPort = 0;

  private:
    NetworkClient(Raiser raise, Poster toMainThread)
        : raise_(std::move(raise)), toMainThread_(std::move(toMainThread)) {}

    Raiser raise_;
    Poster toMainThread_;
    std::unique_ptr<INetworkState> mNetworkState;
    std::shared_ptr<NetworkSyncQueue> mNetworkSyncQueue;
    std::shared_ptr<ClientSession> mClientSession;
    std::shared_ptr<const IProtocolResolver> mProtocolResolver;
    NETWORK_STATE mTCPState = NETWORK_STATE::UNKNOWN;
};

}  // namespace Zub
