#pragma once
// A connector wired as the network manager wires a first connect, for tests, benches and fuzzers that drive the
// game connection without the manager: once connected, fresh hand-off queues and a client session over them.
#include <memory>

#include "net/client_session.h"
#include "net/frame_resolver.h"
#include "net/network_sync_queue.h"
#include "net/tcp_connector.h"

namespace vantor::test {

/// On connect, fills `queues` and `client`; both must outlive the connector.
inline void MakeSessionOnConnect(Zub::TCPConnector& connector, std::shared_ptr<Zub::NetworkSyncQueue>& queues,
                                 std::shared_ptr<Zub::ClientSession>& client) {
    connector.connectHandler([&queues, &client](const std::shared_ptr<Zub::TCPSession>& session) {
        queues = std::make_shared<Zub::NetworkSyncQueue>();
        client = Zub::ClientSession::Create(session, queues, std::make_shared<Zub::BytesProtocolResolver>());
    });
}

}  // namespace vantor::test
