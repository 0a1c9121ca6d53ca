#pragma once
// The game connection without the main-thread hand-off: the same state machine as the network manager, with its
// events raised on whichever thread reports them and each received packet handed over itself. For host code that
// drives a connection of its own; the scripts do not reach it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "net/network_client.h"

namespace Zub {

class LibClient {
  public:
    /// The running engine's instance, made (and Reset) on first use; it goes with the engine.
    static LibClient& getInstance();
    ~LibClient();
    LibClient(const LibClient&) = delete;
    LibClient& operator=(const LibClient&) = delete;

    void Reset() { client_->Reset(); }
    NETWORK_STATE tcpState() const { return client_->tcpState(); }
    void SettingConnector(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> resolver) {
        client_->SettingConnector(host, port, std::move(resolver));
    }
    void Connect(const std::string& host, int port) { client_->Connect(host, port); }
    void Connect(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> resolver) {
        client_->Connect(host, port, std::move(resolver));
    }
    void Disconnect() { client_->Disconnect(); }
    void Reconnect() { client_->Reconnect(); }
    void Send(const PacketStream& packet) { client_->Send(packet); }
    void OnConnnectComplete(const std::shared_ptr<TCPSession>& session) { client_->OnConnnectComplete(session); }
    void OnConnectFail() { client_->OnConnectFail(); }
    void OnReconnectComplete(const std::shared_ptr<TCPSession>& session) { client_->OnReconnectComplete(session); }
    void OnReconnectFail() { client_->OnReconnectFail(); }
    void OnConnectEventFire() { client_->OnConnectEventFire(); }
    void OnDisconnectEventFire() { client_->OnDisconnectEventFire(); }
    /// The frame step: the state's Update, at most one state change, at most one packet, which the callback keeps.
    void Update();
    void OnReceive(std::shared_ptr<PacketStream> packet);

    engine::Event<> mConnectFailEvent;
    engine::Event<> mReconnectFailEvent;
    engine::Event<> mConnectCompleteEvent;
    engine::Event<> mReconnectCompleteEvent;
    engine::Event<> mDisconnectedCompleteEvent;
    std::function<void(std::shared_ptr<PacketStream>)> mReceiveEventCallback;
    std::function<void(std::shared_ptr<PacketStream>)> mLoadProtoEventCallback;

    std::string& mIp() { return client_->mIp; }
    std::int32_t& mPort() { return client_->mPort; }

  private:
    struct Slot;
    LibClient();

    std::shared_ptr<NetworkClient> client_;
};

}  // namespace Zub
