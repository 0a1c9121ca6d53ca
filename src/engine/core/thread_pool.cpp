/*
 * Worker threads take jobs in queue order from one deque guarded by a mutex.
 */
#include "engine/core/thread_pool.h"

namespace engine {

ThreadPool::ThreadPool(Engine&, unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this](const std::stop_token& st) { Work(st); });
}

ThreadPool::~ThreadPool() {
    // All threads are told to stop before the first join, so they wind down together.
    for (auto& t : threads_) t.request_stop();
    wake_.notify_all();
    threads_.clear();  // joins
}

void ThreadPool::Queue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::Work(const std::stop_token& stop) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // On a stop request this returns false only when the queue is empty, so jobs already
            // queued still run before the thread ends.
            if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so other workers can take jobs and a job can queue more.
        job();
    }
}

}  // namespace engine
