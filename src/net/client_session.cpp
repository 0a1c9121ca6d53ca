#include "net/client_session.h"

namespace Zub {

std::shared_ptr<ClientSession> ClientSession::Create(const std::shared_ptr<TCPSession>& session,
                                                     const std::shared_ptr<NetworkSyncQueue>& queues,
                                                     std::shared_ptr<const IProtocolResolver> resolver) {
    std::shared_ptr<ClientSession> client(new ClientSession(session, queues));
    // A full receive queue pauses the connection; the main thread's next take resumes it.
    queues->SetRoomCallback([weak = std::weak_ptr<TCPSession>(session)] {
        if (auto s = weak.lock()) s->ResumeReceive();
    });
    session->SetClientSession(client);
    session->SetProtocolResolver(std::move(resolver));
    return client;
}

ClientSession::~ClientSession() {
    mProtocolSession->Disconnect();
}

std::size_t ClientSession::OnRead(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies) {
    // The queues are held from the first frames of a read to its end, rather than looked up for each run.
    if (!reading_) reading_ = mTcpNetworkQueue.lock();
    if (!reading_) return bodies.size();
    const std::size_t taken = reading_->OfferReceivePackets(run, bodies);
    if (taken < bodies.size()) reading_.reset();
    return taken;
}

bool ClientSession::OnReadEnd() {
    auto queues = std::move(reading_);
    if (!queues) queues = mTcpNetworkQueue.lock();
    return !queues || queues->FlushReceivePackets();
}

void ClientSession::OnConnected() {
    if (auto queues = mTcpNetworkQueue.lock()) queues->PushNetworkStateEvent(NETWORK_STATE::CONNECT);
}

void ClientSession::OnDisconnected() {
    auto queues = mTcpNetworkQueue.lock();
    if (!queues) return;
    queues->CloseReceivePackets();
    queues->PushNetworkStateEvent(NETWORK_STATE::DISCONNECT);
}

}  // namespace Zub
