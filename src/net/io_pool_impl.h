#pragma once
// The asio side of IoPool; included only by the connection's sources.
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

struct IoPool::Impl {
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    std::vector<std::thread> threads;
};

}  // namespace Zub
