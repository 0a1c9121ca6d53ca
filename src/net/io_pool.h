#pragma once
// The threads on which the game connection's socket operations complete. One pool of the running engine serves
// every connection, and goes with the engine: its shutdown closes what is still open and joins the threads.
#include <memory>

namespace engine {
class Engine;
}

namespace Zub {

class IoPool {
  public:
    /// Starts `threads` threads that run socket completions. One is the default: the connections are few, and a
    /// second thread would only be woken to take each completion from the first.
    explicit IoPool(int threads = 1);
    IoPool(const IoPool&) = delete;
    IoPool& operator=(const IoPool&) = delete;
    /// Stops and joins the threads. Sockets still open keep the asio objects (not the threads) alive.
    ~IoPool();

    /// The running engine's pool, made on first use. Where no engine runs (a tool, a test of the connection
    /// alone), one pool serves the process until ShutdownShared.
    static std::shared_ptr<IoPool> Shared();
    /// Stops the running engine's pool (or `engine`'s); a later Shared() starts a new one.
    static void ShutdownShared();
    static void ShutdownShared(engine::Engine& engine);

    /// The asio objects, for the connection's own sources (net/io_pool_impl.h). Sockets hold them, never the
    /// threads, so that the last socket can go on a pool thread.
    struct Impl;
    const std::shared_ptr<Impl>& impl() const { return impl_; }

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace Zub
