#include "net/io_pool.h"

#include <algorithm>
#include <mutex>

#include "engine/core/log.h"
#include "net/io_pool_impl.h"

namespace Zub {

namespace {
std::mutex sharedLock;
std::shared_ptr<IoPool> shared;
}  // namespace

IoPool::IoPool(int threads) : impl_(std::make_shared<Impl>()) {
    for (int i = 0; i < std::max(threads, 1); ++i)
        impl_->threads.emplace_back([impl = impl_.get()] {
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

IoPool::~IoPool() {
    impl_->work.reset();
    impl_->context.stop();
    for (auto& t : impl_->threads) t.join();
    impl_->threads.clear();
}

std::shared_ptr<IoPool> IoPool::Shared() {
    std::lock_guard lock(sharedLock);
    if (!shared) shared = std::make_shared<IoPool>();
    return shared;
}

void IoPool::ShutdownShared() {
    std::shared_ptr<IoPool> last;
    {
        std::lock_guard lock(sharedLock);
        last.swap(shared);
    }
}

}  // namespace Zub
