#include "net/io_pool.h"

#include <algorithm>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "net/io_pool_impl.h"
#include "net/tcp_session.h"

namespace Zub {

namespace {
/// The running engine's pool. Connections may hold it after the engine lets it go; its threads stop when the
/// last holder does.
struct EnginePool : engine::Service {
    std::mutex lock;
    std::shared_ptr<IoPool> pool;
};

// Where no engine runs (a tool, a test of the connection alone), the process's pool. Connections that take over
// each other's sessions must complete on one pool.
EnginePool& Slot() {
    return engine::CurrentOrProcessService<EnginePool>();
}

void Release(EnginePool& slot) {
    std::shared_ptr<IoPool> last;
    {
        std::lock_guard lock(slot.lock);
        last.swap(slot.pool);
    }
}
// How long shutting down waits for closed connections to finish their last completions.
constexpr auto kDrainWait = std::chrono::milliseconds(500);
}  // namespace

IoPool::IoPool(int threads) : impl_(std::make_shared<Impl>()) {
    for (int i = 0; i < std::max(threads, 1); ++i) {
        impl_->threads.emplace_back([impl = impl_.get()] {
            impl->running.fetch_add(1);
            struct Leave {
                Impl* impl;
                ~Leave() { impl->running.fetch_sub(1); }
            } leave{impl};
            for (;;) {
                try {
                    impl->context.run();
                    return;
                } catch (const std::exception& e) {
                    engine::LogError("game connection: a socket completion failed: {}", e.what());
                }
            }
        });
    }
}

IoPool::~IoPool() {
    // Close every connection still open, and let the pool run until their completions are done, so that no
    // handler is left holding a session.
    std::vector<std::shared_ptr<TCPSession>> live;
    std::vector<std::shared_ptr<PoolUser>> users;
    {
        std::lock_guard lock(impl_->sessionsLock);
        for (auto& w : impl_->sessions)
            if (auto s = w.lock()) live.push_back(std::move(s));
        impl_->sessions.clear();
        for (auto& w : impl_->users)
            if (auto u = w.lock()) users.push_back(std::move(u));
        impl_->users.clear();
    }
    for (auto& s : live) s->Disconnect();
    for (auto& u : users) u->CloseForShutdown();
    live.clear();
    users.clear();
    impl_->work.reset();
    const auto end = std::chrono::steady_clock::now() + kDrainWait;
    while (impl_->running.load() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->context.stop();
    for (auto& t : impl_->threads) t.join();
    impl_->threads.clear();
}

std::shared_ptr<IoPool> IoPool::Shared() {
    auto& slot = Slot();
    std::lock_guard lock(slot.lock);
    if (!slot.pool) slot.pool = std::make_shared<IoPool>();
    return slot.pool;
}

void IoPool::ShutdownShared() {
    Release(Slot());
}

void IoPool::ShutdownShared(engine::Engine& e) {
    if (auto* slot = e.Find<EnginePool>()) Release(*slot);
}

}  // namespace Zub
