/*
 * Runs one blocking connect on top of an asynchronous one. Connect resolves the host, opens a
 * socket in an Attempt and waits on a future while the completion runs on the session's strand. An
 * atomic outcome decides whether the completion or the time-out owns the result. On success the
 * socket moves into the session, which then starts receiving.
 */
#include "net/tcp_connector.h"

#include <algorithm>
#include <cctype>
#include <future>

#include "engine/core/log.h"
#include "net/tcp_session_io.h"

namespace Zub {

namespace {

// An attempt leaves kPending once, by compare-exchange, and never changes again.
enum Outcome : int { kPending = 0, kCompleted = 1, kAbandoned = 2 };

// One connect attempt. Its completion uses only what the attempt holds, even after a newer attempt has begun.
struct Attempt {
    Attempt(asio::io_context& context, std::shared_ptr<TCPSession> s) : session(std::move(s)), socket(context) {}
    std::shared_ptr<TCPSession> session;
    asio::ip::tcp::socket socket;
    // The handlers are copies, so setting new ones on the connector does not alter an attempt
    // under way.
    TCPConnector::ConnectHandler onConnect;
    TCPConnector::FailHandler onFail;
    // Shared with the connector, so the completion can clear the flag without touching the
    // connector itself.
    std::shared_ptr<std::atomic<bool>> inProgress;
    // The completion and the time-out race for the attempt; exactly one of them claims it.
    std::atomic<int> outcome{kPending};
    // A plain bool is enough: setting the promise and waiting on its future order the write before
    // Connect's read.
    bool connected = false;  // written before `done` is set
    std::promise<void> done;
};

// Keeps a handler's std::exception from leaving the completion, which would skip setting `done`
// and leave Connect without its signal.
template <class F>
void RunHandler(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::LogError("game connection: the {} handler failed: {}", what, e.what());
    }
}

void Fail(Attempt& a) {
    if (a.onFail) RunHandler("connect-fail", a.onFail);
}

}  // namespace

TCPConnector::TCPConnector(std::shared_ptr<IoPool> pool) : pool_(std::move(pool)) {}

bool TCPConnector::CheckIsIP(std::string_view host) {
    asio::error_code ec;
    asio::ip::make_address(std::string(host), ec);
    return !ec;
}

std::string TCPConnector::HostNameOf(std::string_view url) {
    auto startsWith = [&](std::string_view scheme) {
        return url.size() >= scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   // Only the url's letter is lowered, so the scheme passed in must be lower case.
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    // A scheme counts only with its "://": "httpgw.example.com" is a host name.
    if (startsWith("http://")) {
        url.remove_prefix(7);
    } else if (startsWith("https://")) {
        url.remove_prefix(8);
    }
    return std::string(url.substr(0, url.find_first_of(":/|(")));
}

std::optional<std::string> TCPConnector::GetDomainIP(std::string_view url) {
    const std::string name = HostNameOf(url);
    // The lookup is synchronous and blocks the caller; this context only serves the resolver and
    // is never run.
    asio::io_context context;
    asio::ip::tcp::resolver resolver(context);
    asio::error_code ec;
    asio::ip::tcp::resolver::results_type results;
    if (!name.empty()) results = resolver.resolve(name, "", ec);
    if (name.empty() || ec) {
        engine::LogWarning("dns.GetHostEntry is error : host = {}", url);
        return std::nullopt;
    }
    if (results.empty()) {
        engine::LogWarning("dns.GetHostEntry is error : host = {}    {}", url, name);
        return std::nullopt;
    }
    return results.begin()->endpoint().address().to_string();
}

bool TCPConnector::Connect(std::string_view host, int port, std::shared_ptr<const IProtocolResolver> resolver,
                           std::shared_ptr<TCPSession> session) {
    // Refused without calling the fail handler, as no new attempt began.
    if (mIsConnect->load()) return false;

    std::optional<std::string> addressText;
    if (CheckIsIP(host)) {
        addressText = std::string(host);
    } else {
        addressText = GetDomainIP(host);
    }
    asio::error_code ec;
    asio::ip::address address;
    if (addressText) address = asio::ip::make_address(*addressText, ec);
    // The port is checked before the narrowing cast below, which would turn 65536 into 0. A failed
    // lookup has already logged its own warning.
    if (!addressText || ec || port < 0 || port > 65535) {
        if (addressText) engine::LogWarning("game connection: cannot connect to {} port {}", host, port);
        if (mConnectedFailCallback) RunHandler("connect-fail", mConnectedFailCallback);
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(address, static_cast<std::uint16_t>(port));

    if (!session) session = TCPSession::Create(pool_);
    mTcpSession = session;
    // Handed to the session before the connect starts, so it is there when the first frames are
    // cut.
    session->SetProtocolResolver(std::move(resolver));

    auto attempt = std::make_shared<Attempt>(pool_->impl()->context, session);
    attempt->onConnect = mConnectedCallback;
    attempt->onFail = mConnectedFailCallback;
    attempt->inProgress = mIsConnect;
    attempt->socket.open(endpoint.protocol(), ec);
    if (!ec) attempt->socket.set_option(asio::socket_base::keep_alive(true), ec);
    // The in-progress flag is not set yet, so this return has nothing to clear.
    if (ec) {
        engine::LogInfo("connect 异常 {}", ec.message());
        Fail(*attempt);
        return false;
    }
    auto finished = attempt->done.get_future();
    // Set before the connect starts; otherwise a quick completion could clear the flag first and
    // leave it stuck at true.
    mIsConnect->store(true);

    auto& strand = session->io_->strand;
    // The handler's copy of `attempt` keeps the socket and session alive after Connect has
    // returned.
    attempt->socket.async_connect(
        endpoint, asio::bind_executor(strand, [attempt](const asio::error_code& result) {
            int expected = kPending;
            // The flag is left alone on this path: Connect cleared it, and a newer attempt may
            // have set it again.
            if (!attempt->outcome.compare_exchange_strong(expected, kCompleted)) {
                // Connect gave up on this attempt: whatever happened, it reports a failure only.
                asio::error_code ignored;
                attempt->socket.close(ignored);
                engine::LogInfo("connect 异常 {}", result ? result.message() : "connected after the wait ran out");
                Fail(*attempt);
                attempt->done.set_value();
                return;
            }
            attempt->inProgress->store(false);
            if (result) {
                engine::LogInfo("connect 异常 {}", result.message());
                Fail(*attempt);
            } else if (!attempt->socket.is_open()) {
                Fail(*attempt);
            } else {
                auto& s = *attempt->session;
                // The order matters from here on. The old socket goes first, then
                // OnConnectCompleted clears the buffers and raises the generation, so late
                // completions of the old socket are ignored. The connect handler runs before
                // OnConnect, so a client it sets still gets OnConnected. ReceiveRequest comes last
                // because it treats a session that is not CONNECTED as lost.
                s.CloseSocket();
                s.io_->socket.emplace(std::move(attempt->socket));
                s.OnConnectCompleted();
                if (attempt->onConnect) RunHandler("connect", [&] { attempt->onConnect(attempt->session); });
                s.OnConnect();
                s.ReceiveRequest();
                attempt->connected = true;
            }
            // Releases the waiting caller, so `connected` and all session steps must come before
            // it.
            attempt->done.set_value();
        }));

    if (finished.wait_for(kConnectWait) != std::future_status::ready) {
        int expected = kPending;
        if (attempt->outcome.compare_exchange_strong(expected, kAbandoned)) {
            mIsConnect->store(false);
            // The close runs on the strand because the completion uses the same socket there. It
            // cancels a pending connect, whose completion then calls the fail handler, possibly
            // after Connect has returned false.
            asio::post(strand, [attempt] {
                asio::error_code ignored;
                attempt->socket.close(ignored);
            });
            engine::LogError("连接超时");
            return false;
        }
        finished.wait();  // the completion claimed the attempt just in time; it is quick
    }
    return attempt->connected;
}

}  // namespace Zub
