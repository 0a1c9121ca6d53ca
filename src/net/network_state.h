#pragma once
// The three states of the game connection and what each lets the scripts do. A state is made at every switch and
// dropped at the next; it reaches the machine that made it only through INetworkManager.
#include <memory>
#include <string>

#include "net/client_session.h"
#include "net/frame_resolver.h"
#include "net/packet_stream.h"
#include "net/tcp_connector.h"

namespace Zub {

/// What the states and the connector's handlers may ask of the machine that owns them.
class INetworkManager {
  public:
    virtual ~INetworkManager() = default;
    virtual void OnConnectEventFire() = 0;
    virtual void OnDisconnectEventFire() = 0;
    /// Pool thread, while the connector still waits: makes the hand-off queues and the client session.
    virtual void OnConnnectComplete(const std::shared_ptr<TCPSession>& session) = 0;
    virtual void OnConnectFail() = 0;
    virtual void SettingConnector(const std::string& host, int port,
                                  std::shared_ptr<const IProtocolResolver> protocolResolver) = 0;
    virtual void OnReconnectComplete(const std::shared_ptr<TCPSession>& tcpSession) = 0;
    virtual void OnReconnectFail() = 0;
};

class INetworkState {
  public:
    virtual ~INetworkState() = default;
    virtual void Enter(INetworkManager& networkManager) = 0;
    virtual void Exit(INetworkManager& networkManager) = 0;
    virtual void Connect(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> resolver) = 0;
    virtual void Disconnect() = 0;
    virtual void Reconnect() = 0;
    virtual void Send(const PacketStream& packet) = 0;
    virtual void Update() = 0;
    virtual void ResetBufferSize() = 0;
};

/// Before the first connect, after Reset, and after a connect that failed.
class NetworkNoneState final : public INetworkState {
  public:
    /// The connector's handlers hold the machine weakly: a late outcome after the machine is gone does nothing.
    explicit NetworkNoneState(std::weak_ptr<INetworkManager> machine) : machine_(std::move(machine)) {}

    void Enter(INetworkManager& networkManager) override;
    void Exit(INetworkManager& networkManager) override;
    void Connect(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> resolver) override;
    void Disconnect() override {}
    void Reconnect() override;
    void Send(const PacketStream&) override {}
    void Update() override {}
    void ResetBufferSize() override {}

  private:
    std::weak_ptr<INetworkManager> machine_;
    INetworkManager* mNetworkManager = nullptr;
    std::string mHost;
    int mPort = 0;
    std::shared_ptr<const IProtocolResolver> mProcotolResolver;
    std::unique_ptr<TCPConnector> tcpConnector;
};

class NetworkConnectedState final : public INetworkState {
  public:
    explicit NetworkConnectedState(std::shared_ptr<ClientSession> session) : mClientSession(std::move(session)) {}

    void Enter(INetworkManager& networkManager) override;
    void Exit(INetworkManager& networkManager) override;
    void Connect(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> resolver) override;
    void Disconnect() override;
    void Reconnect() override;
    void Send(const PacketStream& packet) override;
    void Update() override;
    void ResetBufferSize() override;

  private:
    std::shared_ptr<ClientSession> mClientSession;
};

class NetworkDisconnectedState final : public INetworkState {
  public:
    NetworkDisconnectedState(std::weak_ptr<INetworkManager> machine, std::string host, int port,
                             std::shared_ptr<const IProtocolResolver> resolver, std::shared_ptr<ClientSession> session)
        : machine_(std::move(machine)),
          mHost(std::move(host)),
          mPort(port),
          mProcotolResolver(std::move(resolver)),
          mClientSession(std::move(session)) {}

    void Enter(INetworkManager& networkManager) override;
    void Exit(INetworkManager& networkManager) override;
    void Connect(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> resolver) override;
    void Disconnect() override;
    void Reconnect() override;
    void Send(const PacketStream& packet) override;
    void Update() override {}
    void ResetBufferSize() override;

    /// Whether a reconnect attempt is open (tests read it).
    bool reconnecting() const { return mReconnecting; }

  private:
    std::weak_ptr<INetworkManager> machine_;
    INetworkManager* mNetworkManager = nullptr;
    std::string mHost;
    int mPort = 0;
    std::shared_ptr<const IProtocolResolver> mProcotolResolver;
    std::shared_ptr<ClientSession> mClientSession;
    std::unique_ptr<TCPConnector> mTcpConnector;
    bool mIsInReconnect = false;
    bool mReconnecting = false;
};

}  // namespace Zub
