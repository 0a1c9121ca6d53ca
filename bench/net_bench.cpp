// What an idle game connection holds in memory: its two 16 MiB rings stay untouched until bytes reach them.
#include <unistd.h>

#include <fstream>
#include <thread>

#include "bench.h"
#include "loopback.h"
#include "net/client_session.h"
#include "net/network_sync_queue.h"
#include "net/tcp_common.h"
#include "net/tcp_connector.h"
#include "support/game_session.h"

namespace {

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::vector<bench::Result> QuietConnection() {
    bench::Listener listener(1);

    Zub::TCPCommon::RestoreDefaults();
    std::shared_ptr<Zub::NetworkSyncQueue> queues;
    std::shared_ptr<Zub::ClientSession> client;
    Zub::TCPConnector connector;
    vantor::test::MakeSessionOnConnect(connector, queues, client);
    const long before = ResidentBytes();  // the connector's pool, and its thread's stack, started with it
    connector.Connect("127.0.0.1", listener.port, std::make_shared<Zub::BytesProtocolResolver>());
    int peer = listener.Accept();
    for (int i = 0; i < 200 && !(queues && queues->HasNetworkStateEvent()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    double grown = static_cast<double>(ResidentBytes() - before) / (1024 * 1024);
    if (client) client->Disconnect();
    if (peer >= 0) close(peer);
    return {{"resident memory of an idle game connection", grown, 0, 2, "MiB", true}};
}

bench::Registrar reg("net", QuietConnection);

}  // namespace
