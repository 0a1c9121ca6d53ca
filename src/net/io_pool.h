#pragma once
// The threads on which the game connection's socket operations complete. One shared pool serves every
// connection; the engine shuts it down on the way out.
#include <memory>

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

    /// The process-wide pool, made on first use.
    static std::shared_ptr<IoPool> Shared();
    /// Stops the process-wide pool's threads; a later Shared() starts a new pool.
    static void ShutdownShared();

    /// The asio objects, for the connection's own sources (net/io_pool_impl.h). Sockets hold them, never the
    /// threads, so that the last socket can go on a pool thread.
    struct Impl;
    const std::shared_ptr<Impl>& impl() const { return impl_; }

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace Zub
