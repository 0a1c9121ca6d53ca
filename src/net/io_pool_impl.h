#pragma once
// The asio side of IoPool; included only by the connection's sources.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// ThreadSanitizer does not model fences; asio's handler queues are locked, which is what it sees instead.
#if defined(__SANITIZE_THREAD__) && !defined(ASIO_DISABLE_FENCED_BLOCK)
#define ASIO_DISABLE_FENCED_BLOCK
#endif
// GCC's optimiser flags a null dereference inside asio's scheduler that cannot happen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <asio.hpp>
#pragma GCC diagnostic pop

#include "net/io_pool.h"

namespace Zub {

class TCPSession;

/// Socket work on a pool other than a game connection's, which shutting the pool down must end first.
class PoolUser {
  public:
    virtual ~PoolUser() = default;
    /// Any thread: closes the sockets, so that their completions finish while the pool still runs.
    virtual void CloseForShutdown() = 0;
};

struct IoPool::Impl {
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    std::vector<std::thread> threads;
    /// Threads still inside run().
    std::atomic<int> running{0};
    /// The sessions made on this pool, so that shutting it down can close them.
    std::mutex sessionsLock;
    std::vector<std::weak_ptr<TCPSession>> sessions;

    std::vector<std::weak_ptr<PoolUser>> users;

    void Register(const std::shared_ptr<TCPSession>& session) {
        std::lock_guard lock(sessionsLock);
        std::erase_if(sessions, [](const auto& w) { return w.expired(); });
        sessions.push_back(session);
    }
    void Register(const std::shared_ptr<PoolUser>& user) {
        std::lock_guard lock(sessionsLock);
        std::erase_if(users, [](const auto& w) { return w.expired(); });
        users.push_back(user);
    }
};

}  // namespace Zub
