#pragma once
// Turns a host and a port into a connected TCPSession. The caller is blocked for the host-name lookup and then for
// at most kConnectWait; the outcome also goes to one of two handlers, on the pool thread that completes the connect
// (or on the caller's thread when the host does not resolve). The connect handler runs while Connect still waits,
// so what it stores is seen by the caller once Connect returns.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/frame_resolver.h"
#include "net/io_pool.h"
#include "net/tcp_session.h"

namespace Zub {

class TCPConnector {
  public:
    using ConnectHandler = std::function<void(const std::shared_ptr<TCPSession>&)>;
    using FailHandler = std::function<void()>;

    /// How long Connect waits for the socket to connect.
    static constexpr std::chrono::milliseconds kConnectWait{500};

    explicit TCPConnector(std::shared_ptr<IoPool> pool = IoPool::Shared());

    /// Called with the session once its socket is connected, before the session reports itself connected.
    void connectHandler(ConnectHandler handler) { mConnectedCallback = std::move(handler); }
    /// Called once for every attempt that fails.
    void failHandler(FailHandler handler) { mConnectedFailCallback = std::move(handler); }

    /// Connects `session` (a new one when none is given). True when the socket connected within the wait; false
    /// when an attempt is already in progress, the host did not resolve, or the wait ran out.
    bool Connect(std::string_view host, int port, std::shared_ptr<const IProtocolResolver> resolver,
                 std::shared_ptr<TCPSession> session = nullptr);
    /// Whether an attempt is in progress.
    bool IsConnecting() const { return mIsConnect->load(); }
    /// The session of the last attempt.
    const std::shared_ptr<TCPSession>& session() const { return mTcpSession; }

    /// Whether the whole host text is one IP address.
    static bool CheckIsIP(std::string_view host);
    /// The host name in `url`: after "http://" or "https://" when one leads, up to a colon, slash, bar or parenthesis.
    static std::string HostNameOf(std::string_view url);
    /// The first address that DNS gives for the host name in `url`, as text, or none (with a warning log line).
    static std::optional<std::string> GetDomainIP(std::string_view url);

  private:
    std::shared_ptr<IoPool> pool_;
    ConnectHandler mConnectedCallback;
    FailHandler mConnectedFailCallback;
    std::shared_ptr<std::atomic<bool>> mIsConnect = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<TCPSession> mTcpSession;
};

}  // namespace Zub
