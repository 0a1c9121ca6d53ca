// The connection pool belongs to the running engine: each engine has its own, and shutting the engine down joins
// the pool's threads even while a connection is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <thread>

#include "engine/core/engine.h"
#include "loopback_peer.h"
#include "net/frame_resolver.h"
#include "net/io_pool.h"
#include "net/tcp_connector.h"

using namespace nettest;

namespace {

std::ptrdiff_t ThreadCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), {});
}

}  // namespace

TEST(IoPool, EachEngineHasItsOwnAndItsShutdownEndsTheThreads) {
    // A sanitizer may start a thread of its own at the process's first thread: let it start before counting.
    std::thread([] {}).join();
    const auto before = ThreadCount();
    {
        engine::Engine first;
        first.logger().SetEcho(false);
        auto pool = Zub::IoPool::Shared();
        EXPECT_EQ(Zub::IoPool::Shared(), pool);
        {
            engine::Engine second;
            EXPECT_NE(Zub::IoPool::Shared(), pool);
        }
        EXPECT_EQ(Zub::IoPool::Shared(), pool);

        LoopbackPeer peer;
        std::shared_ptr<Zub::TCPSession> open;
        {
            Zub::TCPConnector connector(pool);
            connector.connectHandler([&](const std::shared_ptr<Zub::TCPSession>& s) { open = s; });
            ASSERT_TRUE(connector.Connect("127.0.0.1", peer.port(), std::make_shared<Zub::BytesProtocolResolver>()));
            ASSERT_TRUE(peer.Accept());
            ASSERT_TRUE(WaitUntil([&] { return open != nullptr; }));
        }
        pool.reset();
        EXPECT_GT(ThreadCount(), before);
        first.Shutdown();
        EXPECT_TRUE(peer.SeesClose());  // the pool closed what was open on its way out
    }
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() <= before; }))
        << ThreadCount() << " threads, " << before << " before";
}
