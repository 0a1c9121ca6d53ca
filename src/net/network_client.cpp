#include "net/network_client.h"

namespace Zub {

std::shared_ptr<NetworkClient> NetworkClient::Create(Raiser raise, Poster toMainThread) {
    return std::shared_ptr<NetworkClient>(new NetworkClient(std::move(raise), std::move(toMainThread)));
}

void NetworkClient::Reset() {
    if (mTCPState == NETWORK_STATE::CONNECT) Disconnect();
    SwitchStateHandle(NETWORK_STATE::NONE);
}

void NetworkClient::Connect(const std::string& host, int port) {
    Connect(host, port, std::make_shared<BytesProtocolResolver>());
}

void NetworkClient::Connect(const std::string& host, int port,
                            std::shared_ptr<const IProtocolResolver> protocolResolver) {
    if (mNetworkState) mNetworkState->Connect(host, port, std::move(protocolResolver));
}

void NetworkClient::Disconnect() {
    if (mNetworkState) mNetworkState->Disconnect();
}

void NetworkClient::Reconnect() {
    if (mNetworkState) mNetworkState->Reconnect();
}

void NetworkClient::ResetBufferSize() {
    if (mNetworkState) mNetworkState->ResetBufferSize();
}

void NetworkClient::Send(const PacketStream& packet) {
    if (mNetworkState) mNetworkState->Send(packet);
}

void NetworkClient::Send(std::vector<std::uint8_t>&& bytes) {
    const auto size = static_cast<std::int32_t>(bytes.size());
    Send(PacketStream(std::move(bytes), size));
}

void NetworkClient::OnConnectEventFire() {
    raise_(NetworkEvent::ConnectComplete);
}

void NetworkClient::OnDisconnectEventFire() {
    if (mNetworkState) mNetworkState->Disconnect();
    raise_(NetworkEvent::DisconnectedComplete);
}

void NetworkClient::OnConnnectComplete(const std::shared_ptr<TCPSession>& session) {
    // The main thread is blocked in Connect until this returns, so it sees both once Connect is back. The session
    // that a second connect replaces is dropped here, which closes its connection.
    auto queues = std::make_shared<NetworkSyncQueue>();
    mClientSession = ClientSession::Create(session, queues, mProtocolResolver);
    mNetworkSyncQueue = std::move(queues);
}

void NetworkClient::OnConnectFail() {
    raise_(NetworkEvent::ConnectFail);
}

void NetworkClient::SettingConnector(const std::string& host, int port,
                                     std::shared_ptr<const IProtocolResolver> protocolResolver) {
    mProtocolResolver = std::move(protocolResolver);
    mIp = host;
    mPort = port;
}

void NetworkClient::OnReconnectComplete(const std::shared_ptr<TCPSession>&) {
    raise_(NetworkEvent::ReconnectComplete);
}

void NetworkClient::OnReconnectFail() {
    // A failure can be reported on a pool thread after Connect gave up waiting; the state belongs to the main
    // thread, so the refusal of the attempt is done there.
    std::weak_ptr<NetworkClient> weak = weak_from_this();
    toMainThread_([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->mNetworkState) self->mNetworkState->Disconnect();
        self->raise_(NetworkEvent::ReconnectFail);
    });
}

void NetworkClient::PopAll() {
    if (mNetworkSyncQueue) mNetworkSyncQueue->PopAll();
}
void NetworkClient::PopReceivePacketQueue() {
    if (mNetworkSyncQueue) mNetworkSyncQueue->PopReceivePacketQueue();
}
void NetworkClient::PopReusePacketQueue() {
    if (mNetworkSyncQueue) mNetworkSyncQueue->PopReusePacketQueue();
}
void NetworkClient::PopStateEventQueue() {
    if (mNetworkSyncQueue) mNetworkSyncQueue->PopStateEventQueue();
}
void NetworkClient::ResetAll() {
    if (!mNetworkSyncQueue) return;
    // New queues sized by the current PACKET_QUEUE_SIZE; the connection is handed them before the old ones go, so
    // that nothing it gives from now on lands where nobody looks.
    auto fresh = std::make_shared<NetworkSyncQueue>();
    if (mClientSession) mClientSession->ReplaceQueues(fresh);
    mNetworkSyncQueue = std::move(fresh);
}

NetworkSyncQueue* NetworkClient::StepState() {
    if (mNetworkState) mNetworkState->Update();
    auto* queues = mNetworkSyncQueue.get();
    if (!queues) return nullptr;
    if (queues->HasNetworkStateEvent())
        if (auto state = queues->PopNetworkStateEvent()) SwitchStateHandle(*state);
    return mNetworkSyncQueue.get();
}

void NetworkClient::SwitchStateHandle(NETWORK_STATE state) {
    if (state == mTCPState) return;
    mTCPState = state;
    std::unique_ptr<INetworkState> next;
    switch (state) {
        case NETWORK_STATE::NONE:
            next = std::make_unique<NetworkNoneState>(weak_from_this());
            break;
        case NETWORK_STATE::DISCONNECT:
            next = std::make_unique<NetworkDisconnectedState>(weak_from_this(), mIp, mPort, mProtocolResolver,
                                                              mClientSession);
            break;
        case NETWORK_STATE::CONNECT:
            next = std::make_unique<NetworkConnectedState>(mClientSession);
            break;
        case NETWORK_STATE::UNKNOWN:
            break;
    }
    // The old state goes first; its connector (if any) keeps its attempt alive on its own.
    mNetworkState = std::move(next);
    if (mNetworkState) mNetworkState->Enter(*this);
}

}  // namespace Zub
