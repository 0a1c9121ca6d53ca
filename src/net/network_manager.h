#pragma once
// The manager of the one game-server connection and the scripts' whole interface to it. The state machine is the
// shared NetworkClient; this component raises its five events on the main thread through the main-thread queue
// and hands received packets, one a frame, to the scripts' receive callback.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/base.h"
#include "common/service_hosts.h"
#include "engine/core/event.h"
#include "net/byte_buffer.h"
#include "net/network_client.h"
#include "net/packet_stream.h"
#include "script/function.h"

namespace vantor {

class NetworkManager : public Manager, public INetworkHost {
    VANTOR_CLASS(NetworkManager, Manager, "NetworkManager")

  public:
    /// The size of the stream through which every received packet reaches the scripts.
    static constexpr std::int32_t kReceiveStreamSize = 10240;

    NetworkManager();

    void Start() override { Reset(); }
    /// The frame step: the state's Update, at most one state change, at most one packet.
    void Update() override;
    /// The connection closes and the connection threads stop with the manager, which lives as long as the game.
    void OnDestroy() override;

    /// Calls the Lua function Network.Start.
    void OnInit() override;
    /// Calls the Lua function Network.Unload.
    void Unload() override;
    /// The results of the Lua function Network.<func> called with args.
    std::optional<std::vector<script::Value>> CallMethod(const std::string& func, const script::VarArgs& args);

    void Reset() { client_->Reset(); }
    void SettingConnector(const std::string& host, int port, std::shared_ptr<Zub::BytesProtocolResolver> resolver) {
        client_->SettingConnector(host, port, std::move(resolver));
    }
    void Connect(const std::string& host, int port) { client_->Connect(host, port); }
    void Connect(const std::string& host, int port, std::shared_ptr<Zub::BytesProtocolResolver> resolver) {
        client_->Connect(host, port, std::move(resolver));
    }
    void Disconnect() { client_->Disconnect(); }
    void Reconnect() { client_->Reconnect(); }
    void ResetBufferSize() { client_->ResetBufferSize(); }
    /// Sends the packet's first Size bytes.
    void Send(Zub::PacketStream& packet) { client_->Send(packet); }
    /// Sends exactly the bytes written to the buffer.
    void Send(ByteBuffer& buffer) { client_->Send(buffer.ToBytes()); }

    /// Pool thread, while Connect waits: the new connection's hand-off queues and client session. Without a
    /// session (all that a script can pass) it is an error.
    void OnConnnectComplete(const std::shared_ptr<Zub::TCPSession>& session);
    void OnConnectFail() { client_->OnConnectFail(); }
    void OnReconnectComplete(const std::shared_ptr<Zub::TCPSession>& session) { client_->OnReconnectComplete(session); }
    void OnReconnectFail() { client_->OnReconnectFail(); }
    void OnConnectEventFire() { client_->OnConnectEventFire(); }
    void OnDisconnectEventFire() { client_->OnDisconnectEventFire(); }
    /// Calls the receive callback with the packet, when one is set.
    void OnReceive(const std::shared_ptr<Zub::PacketStream>& packet);

    void PopAll() { client_->PopAll(); }
    void PopReceivePacketQueue() { client_->PopReceivePacketQueue(); }
    void PopReusePacketQueue() { client_->PopReusePacketQueue(); }
    void PopStateEventQueue() { client_->PopStateEventQueue(); }
    void ResetAll() { client_->ResetAll(); }

    Zub::NETWORK_STATE tcpState() const { return client_->tcpState(); }
    /// The state machine (shared with whoever else drives it).
    Zub::NetworkClient& client() { return *client_; }

    engine::Event<> mConnectFailEvent;
    engine::Event<> mReconnectFailEvent;
    engine::Event<> mConnectCompleteEvent;
    engine::Event<> mReconnectCompleteEvent;
    engine::Event<> mDisconnectedCompleteEvent;
    /// Called with the one receive stream for each packet; the scripts copy what they keep.
    script::LuaFunction mReceiveEventCallback;
    /// Kept for the scripts; nothing calls it.
    script::LuaFunction mLoadProtoEventCallback;

  private:
    std::shared_ptr<Zub::NetworkClient> client_;
    std::shared_ptr<Zub::PacketStream> clientReceivePacketStream;
};

template <class C>
void NetworkManager::Describe(C& c) {
    using N = NetworkManager;
    c.Method("OnInit", &N::OnInit);
    c.Method("Unload", &N::Unload);
    c.Method("CallMethod", &N::CallMethod);
    c.Method("SettingConnector", &N::SettingConnector);
    c.Method("Connect", static_cast<void (N::*)(const std::string&, int)>(&N::Connect));
    c.Method("Connect", static_cast<void (N::*)(const std::string&, int, std::shared_ptr<Zub::BytesProtocolResolver>)>(
                            &N::Connect));
    c.Method("Disconnect", &N::Disconnect);
    c.Method("Reconnect", &N::Reconnect);
    c.Method("Send", static_cast<void (N::*)(Zub::PacketStream&)>(&N::Send));
    c.Method("Send", static_cast<void (N::*)(ByteBuffer&)>(&N::Send));
    c.Method("ResetBufferSize", &N::ResetBufferSize);
    c.Method("OnConnnectComplete", &N::OnConnnectComplete);
    c.Method("OnReconnectComplete", &N::OnReconnectComplete);
    c.Method("PopAll", &N::PopAll);
    c.Method("PopReceivePacketQueue", &N::PopReceivePacketQueue);
    c.Method("PopReusePacketQueue", &N::PopReusePacketQueue);
    c.Method("PopStateEventQueue", &N::PopStateEventQueue);
    c.Method("ResetAll", &N::ResetAll);
    c.Method("OnConnectFail", &N::OnConnectFail);
    c.Method("OnReconnectFail", &N::OnReconnectFail);
    c.Method("OnConnectEventFire", &N::OnConnectEventFire);
    c.Method("OnDisconnectEventFire", &N::OnDisconnectEventFire);
    c.Method("Reset", &N::Reset);
    c.Method("Start", &N::Start);
    c.Method("Update", &N::Update);
    c.Property(
        "mReceiveEventCallback", +[](N& m) { return m.mReceiveEventCallback; },
        +[](N& m, script::LuaFunction f) { m.mReceiveEventCallback = std::move(f); });
    c.Property(
        "mLoadProtoEventCallback", +[](N& m) { return m.mLoadProtoEventCallback; },
        +[](N& m, script::LuaFunction f) { m.mLoadProtoEventCallback = std::move(f); });
    c.Property(
        "mIp", +[](N& m) { return m.client_->mIp; }, +[](N& m, std::string v) { m.client_->mIp = std::move(v); });
    c.Property(
        "mPort", +[](N& m) { return m.client_->mPort; }, +[](N& m, std::int32_t v) { m.client_->mPort = v; });
    c.Property("tcpState", &N::tcpState);
    c.Event("mConnectFailEvent", &N::mConnectFailEvent);
    c.Event("mReconnectFailEvent", &N::mReconnectFailEvent);
    c.Event("mConnectCompleteEvent", &N::mConnectCompleteEvent);
    c.Event("mReconnectCompleteEvent", &N::mReconnectCompleteEvent);
    c.Event("mDisconnectedCompleteEvent", &N::mDisconnectedCompleteEvent);
}

}  // namespace vantor
