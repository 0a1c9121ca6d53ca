#pragma once
// Streams every engine log message to a development log server over TCP and passes each command that the server
// sends back to the Lua function Game.OnProcCmd. The server is a literal IPv4 address and a port.
//
// Threads: Start, Disconnect and Shutdown on the main thread; the callbacks and the Lua call run there too. The
// socket's operations complete on the connection pool. The log handler runs on whichever thread logs, inside the
// logger: it only files the message and never logs itself.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "net/remote_log_frame.h"

namespace vantor {

class RemoteLog : public engine::Object {
    VANTOR_CLASS(RemoteLog, engine::Object, "RemoteLog")

  public:
    using OnConnectResult = std::function<void(bool)>;
    using OnDisconnect = std::function<void()>;

    /// Messages that wait for the connection beyond this many push out the oldest.
    static constexpr std::size_t kMaxPending = 2000;

    RemoteLog();
    ~RemoteLog() override;

    /// The running engine's instance, made on first use.
    static std::shared_ptr<RemoteLog> Instance();

    /// Closes any earlier connection and connects to host (a literal IPv4 address) and port.
    void Start(const std::string& host, int port);
    /// Closes the connection (the disconnect callback follows); messages go on waiting.
    void Disconnect();
    /// At the next frame: stops listening to the logger, closes the connection, calls the disconnect callback.
    void Shutdown();
    /// 0 not connected, 1 connected, 2 connecting.
    std::int32_t connectState() const { return m_connect.load(); }
    /// Messages waiting to be sent (tests read it).
    std::size_t pendingCount() const;

    /// Main thread. A Lua function that a script set reads back as itself (one that host code set reads as nil),
    /// so that a script can chain to the one before.
    void setConnectCallback(OnConnectResult fn) { m_connectCallback = std::move(fn); }
    void setDisconnectCallback(OnDisconnect fn) { m_disconnectCallback = std::move(fn); }
    const OnConnectResult& connectCallback() const { return m_connectCallback; }
    const OnDisconnect& disconnectCallback() const { return m_disconnectCallback; }

    /// Any thread, inside the logger: files the message and asks for a send; never logs.
    void OnLog(const std::string& text, const std::string& stack, engine::LogType type);

    /// A completed receive of the running engine's instance, as a script hands it over: the bytes received. Each
    /// command that they complete goes to Game.OnProcCmd at the next frame, as the socket's do; an empty receipt
    /// ends the chain and forgets a command begun, and an impossible length does the same with a warning line.
    static void ReadCallback(std::span<const std::uint8_t> received);

    struct Listeners;

  private:
    struct Link;
    /// Completions and main-thread work hold the instance weakly: one that is gone by then is left alone.
    std::weak_ptr<RemoteLog> Weak();
    template <class F>
    void ToMainSelf(F&& fn);
    void ConnectHost();
    /// Feeds received bytes to a cutter and hands each whole command to Game.OnProcCmd at the next frame; false
    /// when the stream broke.
    bool TakeCommands(RemoteLogCutter& cutter, std::span<const std::uint8_t> received);
    void OnConnected(const std::shared_ptr<Link>& link, bool ok, const std::string& error);
    void OnLost(const std::shared_ptr<Link>& link, const std::string& warning);
    /// Any thread: the current connection sends the oldest waiting message unless a send is in flight.
    void Kick();
    void Pump(const std::shared_ptr<Link>& link);
    /// The send of the oldest message completed; `error` is empty when it went.
    void OnSent(const std::shared_ptr<Link>& link, const std::string& error, std::size_t n);
    void Listen();
    /// Runs `fn` at the next frame, if this instance still lives then.
    void ToMain(std::function<void()> fn);
    std::shared_ptr<Link> CurrentLink() const;

    mutable std::mutex m_logList;  // guards the pending list and the current link
    std::deque<std::pair<std::uint64_t, LogItem>> pending_;
    std::uint64_t lastSeq_ = 0;
    std::shared_ptr<Link> link_;
    std::atomic<std::int32_t> m_connect{0};
    std::atomic<std::int32_t> m_sending{0};
    std::string m_host;
    std::int32_t m_port = 0;
    OnConnectResult m_connectCallback;
    OnDisconnect m_disconnectCallback;
    std::atomic<bool> m_isListener{false};
    std::weak_ptr<Listeners> listeners_;  // of the engine whose logger this instance listens to
    RemoteLogCutter handedOver_;          // the main thread's: receipts that scripts hand to ReadCallback
};

template <class C>
void RemoteLog::Describe(C& c) {
    c.template Constructor<>();
    c.Method("Start", &RemoteLog::Start);
    c.Method("Shutdown", &RemoteLog::Shutdown);
    c.Method("Disconnect", &RemoteLog::Disconnect);
    c.Static("ReadCallback", &RemoteLog::ReadCallback);
    c.Property("connectState", &RemoteLog::connectState);
    c.Property("connectCallback", &RemoteLog::connectCallback, &RemoteLog::setConnectCallback);
    c.Property("disconnectCallback", &RemoteLog::disconnectCallback, &RemoteLog::setDisconnectCallback);
    c.StaticProperty("Instance", &RemoteLog::Instance);
}

}  // namespace vantor
