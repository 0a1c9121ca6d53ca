#pragma once
// The asio side of TCPSession; included only by the connection's sources.
#include <optional>
#include <vector>

#include "net/io_pool_impl.h"
#include "net/tcp_session.h"

namespace Zub {

struct TCPSession::Io {
    explicit Io(asio::io_context& context) : strand(asio::make_strand(context)) {}
    asio::strand<asio::io_context::executor_type> strand;
    std::optional<asio::ip::tcp::socket> socket;
    std::vector<std::uint8_t> receiveBuffer;  // sized at the first connection
    std::vector<std::uint8_t> sendBuffer;     // sized at the first connection
};

}  // namespace Zub
