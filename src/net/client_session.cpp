#include "net/client_session.h"

namespace Zub {

std::shared_ptr<ClientSession> ClientSession::Create(const std::shared_ptr<TCPSession>& session,
                                                     const std::shared_ptr<NetworkSyncQueue>& queues,
                                                     std::shared_ptr<const IProtocolResolver> resolver) {
    std::shared_ptr<ClientSession> client(new ClientSession(session, queues));
    client->ListenForRoom(*queues);
    session->SetClientSession(client);
    session->SetProtocolResolver(std::move(resolver));
    return client;
}

ClientSession::~ClientSession() {
    mProtocolSession->Disconnect();
}

void ClientSession::ListenForRoom(NetworkSyncQueue& queues) const {
    queues.SetRoomCallback([weak = std::weak_ptr<TCPSession>(mProtocolSession)] {
        if (auto s = weak.lock()) s->ResumeReceive();
    });
}

void ClientSession::ReplaceQueues(const std::shared_ptr<NetworkSyncQueue>& fresh) {
    ListenForRoom(*fresh);
    std::shared_ptr<NetworkSyncQueue> old;
    {
        std::lock_guard lock(queuesLock_);
        old = mTcpNetworkQueue.lock();
        mTcpNetworkQueue = fresh;
        reading_.reset();  // the rest of a read in progress goes to the new queues
    }
    // Nothing reaches the old queues any more, so whether they paused the connection is settled: if they did, only
    // this can resume it, since nobody takes from them now.
    if (old) old->Retire();
}

std::size_t ClientSession::OnRead(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies) {
    // The queues are held from the first frames of a read to its end, rather than looked up for each run.
    std::lock_guard lock(queuesLock_);
    if (!reading_) reading_ = mTcpNetworkQueue.lock();
    if (!reading_) return bodies.size();
    const std::size_t taken = reading_->OfferReceivePackets(run, bodies);
    if (taken < bodies.size()) reading_.reset();
    return taken;
}

bool ClientSession::OnReadEnd() {
    std::lock_guard lock(queuesLock_);
    auto queues = std::move(reading_);
    if (!queues) queues = mTcpNetworkQueue.lock();
    return !queues || queues->FlushReceivePackets();
}

void ClientSession::OnConnected() {
    std::lock_guard lock(queuesLock_);
    if (auto queues = mTcpNetworkQueue.lock()) queues->PushNetworkStateEvent(NETWORK_STATE::CONNECT);
}

void ClientSession::OnDisconnected() {
    std::lock_guard lock(queuesLock_);
    auto queues = mTcpNetworkQueue.lock();
    if (!queues) return;
    queues->CloseReceivePackets();
    queues->PushNetworkStateEvent(NETWORK_STATE::DISCONNECT);
}

}  // namespace Zub
