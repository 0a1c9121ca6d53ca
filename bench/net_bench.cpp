// What an idle game connection holds in memory: its two 16 MiB rings stay untouched until bytes reach them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "bench.h"
#include "net/client_session.h"
#include "net/network_sync_queue.h"
#include "net/tcp_common.h"
#include "net/tcp_connector.h"

namespace {

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::vector<bench::Result> QuietConnection() {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener, 1);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);

    Zub::TCPCommon::RestoreDefaults();
    std::shared_ptr<Zub::NetworkSyncQueue> queues;
    std::shared_ptr<Zub::ClientSession> client;
    Zub::TCPConnector connector;
    connector.connectHandler([&](const std::shared_ptr<Zub::TCPSession>& session) {
        queues = std::make_shared<Zub::NetworkSyncQueue>();
        client = Zub::ClientSession::Create(session, queues, std::make_shared<Zub::BytesProtocolResolver>());
    });
    Zub::IoPool::Shared();  // the pool's thread stacks are not the connection's
    const long before = ResidentBytes();
    connector.Connect("127.0.0.1", ntohs(addr.sin_port), std::make_shared<Zub::BytesProtocolResolver>());
    int peer = accept(listener, nullptr, nullptr);
    for (int i = 0; i < 200 && !(queues && queues->HasNetworkStateEvent()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    double grown = static_cast<double>(ResidentBytes() - before) / (1024 * 1024);
    if (client) client->Disconnect();
    close(peer);
    close(listener);
    return {{"resident memory of an idle game connection", grown, 0, 2, "MiB", true}};
}

bench::Registrar reg("net", QuietConnection);

}  // namespace
