/*
 * Each state answers the same calls in its own way: one starts a first connection, one passes
 * traffic to the live client session, and one waits for a reconnect. None of them switches state
 * here; they and the connector's handlers report to the machine through INetworkManager. Calls
 * that do not fit the current state are logged, ignored or answered with the disconnect event.
 */
#include "net/network_state.h"

#include "engine/core/log.h"

namespace Zub {

namespace {
// The returned handler holds the locked machine for the length of the call, so the last owner may
// let go meanwhile without destroying it under the handler.
template <class F>
auto Weakly(const std::weak_ptr<INetworkManager>& machine, F&& call) {
    return [machine, call = std::forward<F>(call)](auto&&... args) {
        if (auto m = machine.lock()) call(*m, args...);
    };
}
}  // namespace

// ---- NONE ----

void NetworkNoneState::Enter(INetworkManager& networkManager) {
    mNetworkManager = &networkManager;
}

void NetworkNoneState::Exit(INetworkManager&) {
    if (!tcpConnector) return;
    // Clearing both handlers cuts the connector off from the machine, so an attempt left over from
    // this state has no handler to report to.
    tcpConnector->connectHandler(nullptr);
    tcpConnector->failHandler(nullptr);
}

void NetworkNoneState::Connect(const std::string& host, int port, std::shared_ptr<const IProtocolResolver> resolver) {
    mHost = host;
    mPort = port;
    mProcotolResolver = resolver;
    // The machine gets the address and resolver before the attempt starts, because
    // OnConnnectComplete can arrive on a pool thread while Connect below still waits. The handlers
    // are set ahead of it for the same reason.
    if (mNetworkManager) mNetworkManager->SettingConnector(host, port, resolver);
    auto connector = std::make_unique<TCPConnector>();
    connector->connectHandler(
        Weakly(machine_, [](INetworkManager& m, const std::shared_ptr<TCPSession>& s) { m.OnConnnectComplete(s); }));
    connector->failHandler(Weakly(machine_, [](INetworkManager& m) { m.OnConnectFail(); }));
    connector->Connect(host, port, std::move(resolver));
    // Kept: its attempt may still be closing on the pool.
    tcpConnector = std::move(connector);
}

void NetworkNoneState::Reconnect() {
    engine::LogError("--------- current is none  state ---- reconnect");
    if (mNetworkManager) mNetworkManager->OnDisconnectEventFire();
}

// ---- CONNECT ----

void NetworkConnectedState::Enter(INetworkManager& networkManager) {
    networkManager.OnConnectEventFire();
}

void NetworkConnectedState::Exit(INetworkManager&) {
    // Leaving this state closes the session, whatever caused the switch.
    Disconnect();
}

void NetworkConnectedState::Connect(const std::string&, int, std::shared_ptr<const IProtocolResolver>) {
    engine::LogError("--------- current is connected  state ---- Connect");
}

void NetworkConnectedState::Disconnect() {
    if (mClientSession) mClientSession->Disconnect();
}

void NetworkConnectedState::Reconnect() {
    engine::LogError("--------- current is connected  state ---- reconnect");
}

void NetworkConnectedState::Send(const PacketStream& packet) {
    if (mClientSession) mClientSession->Send(packet);
}

void NetworkConnectedState::Update() {
    if (mClientSession) mClientSession->Update();
}

void NetworkConnectedState::ResetBufferSize() {
    if (mClientSession) mClientSession->ResetBufferSize();
}

// ---- DISCONNECT ----

void NetworkDisconnectedState::Enter(INetworkManager& networkManager) {
    mNetworkManager = &networkManager;
    networkManager.OnDisconnectEventFire();
    engine::LogError("--------- current is disconnect  state ---- Enter");
}

void NetworkDisconnectedState::Exit(INetworkManager&) {
    if (mTcpConnector) {
        mTcpConnector->connectHandler(nullptr);
        mTcpConnector->failHandler(nullptr);
    }
    if (mClientSession) mClientSession->Disconnect();
}

void NetworkDisconnectedState::Connect(const std::string&, int, std::shared_ptr<const IProtocolResolver>) {
    engine::LogError("--------- current is disconnect  state ---- Connect");
}

void NetworkDisconnectedState::Disconnect() {
    engine::LogError("--------- current is disconnect  state ---- Disconnect");
    mReconnecting = false;
}

void NetworkDisconnectedState::Reconnect() {
    engine::LogError("--------- current is disconnect  state ---- reconnect");
    if (mReconnecting) {
        engine::LogError("--------- current is disconnect  state    now is in reconnect");
        return;
    }
    // The two flags part at Disconnect: mReconnecting turns away a second Reconnect until then,
    // while mIsInReconnect stays true as long as this state object lives. After Reconnect and then
    // Disconnect they are false and true, so Send only logs and raises no event.
    mIsInReconnect = mReconnecting = true;
    if (!mTcpConnector) {
        mTcpConnector = std::make_unique<TCPConnector>();
        mTcpConnector->connectHandler(Weakly(
            machine_, [](INetworkManager& m, const std::shared_ptr<TCPSession>& s) { m.OnReconnectComplete(s); }));
        mTcpConnector->failHandler(Weakly(machine_, [](INetworkManager& m) { m.OnReconnectFail(); }));
    }
    // Each attempt reuses the one connector and its handlers, and carries the old client session's
    // protocol session, or null without one.
    mTcpConnector->Connect(mHost, mPort, mProcotolResolver,
                           mClientSession ? mClientSession->protocolSession() : nullptr);
}

void NetworkDisconnectedState::Send(const PacketStream&) {
    if (mIsInReconnect) {
        engine::LogError("--------- current is disconnect  state ---- Send  InReconnect");
        return;
    }
    engine::LogError("--------- current is disconnect  state ---- Send");
    if (mNetworkManager) mNetworkManager->OnDisconnectEventFire();
}

void NetworkDisconnectedState::ResetBufferSize() {
    if (mClientSession) mClientSession->ResetBufferSize();
}

}  // namespace Zub
