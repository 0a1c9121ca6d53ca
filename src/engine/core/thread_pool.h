#pragma once
// The engine's pool of worker threads, for work queued from anywhere. Joined at shutdown.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class ThreadPool : public Service {
  public:
    explicit ThreadPool(Engine&, unsigned threads = 8);
    ~ThreadPool() override;
    /// Runs `job` on a pool thread. Any thread.
    void Queue(std::function<void()> job);

  private:
    void Work(const std::stop_token& stop);
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::jthread> threads_;
};

}  // namespace engine
