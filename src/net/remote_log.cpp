#include "net/remote_log.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "common/util.h"
#include "engine/core/engine.h"
#include "net/io_pool.h"
#include "net/io_pool_impl.h"

namespace vantor {

using Zub::IoPool;

namespace {
constexpr const char* kBrokenCommand = "RemoteLog: a command frame with an impossible length";
}  // namespace

/// One connection: its socket and receive state, on a strand of the connection pool.
struct RemoteLog::Link : Zub::PoolUser, std::enable_shared_from_this<Link> {
    explicit Link(std::shared_ptr<IoPool::Impl> p)
        : pool(std::move(p)), strand(pool->context.get_executor()), socket(pool->context) {}
    std::shared_ptr<IoPool::Impl> pool;  // first: the socket goes before the asio objects
    asio::strand<asio::io_context::executor_type> strand;
    asio::ip::tcp::socket socket;
    std::array<std::uint8_t, 65536> buffer{};
    RemoteLogCutter cutter;
    std::vector<std::uint8_t> frame;  // the send in flight
    std::uint64_t sendingSeq = 0;     // and the number of its message
    bool closed = false;              // the strand's alone

    /// On the strand: ends the connection; its completions that are still due do nothing.
    void Close() {
        closed = true;
        asio::error_code ignored;
        socket.shutdown(asio::socket_base::shutdown_both, ignored);
        socket.close(ignored);
    }
    /// Any thread. Once the pool has shut down nothing runs on it, and a queued step would keep the link (and
    /// the pool's asio objects) alive for ever: with no pool thread left, the link is closed here.
    void CloseLater() {
        if (pool->context.stopped()) {
            Close();
            return;
        }
        asio::post(strand, [self = shared_from_this()] { self->Close(); });
    }
    void CloseForShutdown() override { CloseLater(); }
};

/// The instances that listen to one engine's logger; its handler hands every message to each.
struct RemoteLog::Listeners {
    std::mutex lock;
    std::vector<RemoteLog*> all;
};

namespace {

/// One handler on the engine's logger, added when its first remote log starts, and the list it serves. The
/// handler shares the list, so that it stays sound for as long as the logger may call it.
struct LogTap : engine::Service {
    std::shared_ptr<RemoteLog::Listeners> listeners = std::make_shared<RemoteLog::Listeners>();
    explicit LogTap(engine::Engine& e) {
        e.logger().AddThreadedHandler(
            [l = listeners](const std::string& text, const std::string& stack, engine::LogType type) {
                std::lock_guard lock(l->lock);
                for (auto* log : l->all) log->OnLog(text, stack, type);
            });
    }
};

/// The engine's own instance.
struct InstanceSlot : engine::Service {
    explicit InstanceSlot(engine::Engine&) {}
    std::shared_ptr<RemoteLog> log = std::make_shared<RemoteLog>();
};

}  // namespace

RemoteLog::RemoteLog() = default;

RemoteLog::~RemoteLog() {
    if (auto l = listeners_.lock()) {
        std::lock_guard lock(l->lock);
        std::erase(l->all, this);
    }
    if (link_) link_->CloseLater();
}

std::shared_ptr<RemoteLog> RemoteLog::Instance() {
    auto* e = engine::Engine::Current();
    if (!e) throw std::logic_error("RemoteLog.Instance: no engine is running");
    return e->Get<InstanceSlot>().log;
}

std::weak_ptr<RemoteLog> RemoteLog::Weak() {
    return std::static_pointer_cast<RemoteLog>(weak_from_this().lock());
}

template <class F>
void RemoteLog::ToMainSelf(F&& fn) {
    ToMain([weak = Weak(), fn = std::forward<F>(fn)] {
        if (auto self = weak.lock()) fn(*self);
    });
}

std::size_t RemoteLog::pendingCount() const {
    std::lock_guard lock(m_logList);
    return pending_.size();
}

std::shared_ptr<RemoteLog::Link> RemoteLog::CurrentLink() const {
    std::lock_guard lock(m_logList);
    return link_;
}

void RemoteLog::ToMain(std::function<void()> fn) {
    // The instance may be gone by the next frame.
    auto* e = engine::Engine::Current();
    if (!e) return;
    e->Post([self = weak_from_this(), fn = std::move(fn)] {
        if (auto alive = self.lock()) fn();
    });
}

void RemoteLog::Start(const std::string& host, int port) {
    engine::LogWarning(">>>>>>>>>>>>>>22222222222222>>>>>>>>>>>>>>>reconnect the log server");
    // Commands come from one socket only: an earlier connection is closed first, without its callback.
    std::shared_ptr<Link> old;
    {
        std::lock_guard lock(m_logList);
        old.swap(link_);
    }
    if (old) old->CloseLater();
    m_connect = 0;
    m_sending = 0;
    m_host = host;
    m_port = port;
    Listen();
    engine::LogWarning("start connect");
    ConnectHost();
}

void RemoteLog::Listen() {
    m_isListener = true;
    if (listeners_.lock()) return;
    auto* e = engine::Engine::Current();
    if (!e) return;
    auto l = e->Get<LogTap>().listeners;
    listeners_ = l;
    std::lock_guard lock(l->lock);
    l->all.push_back(this);
}

void RemoteLog::ConnectHost() {
    if (m_connect.load() != 0) {
        engine::LogWarning("now log server is connecting");
        return;
    }
    m_connect = 2;
    asio::error_code ec;
    const auto address = asio::ip::make_address_v4(m_host, ec);
    if (ec || m_port < 0 || m_port > 65535) {
        engine::LogWarning("RemoteLog网络错误：{}", ec ? ec.message() : "port out of range");
        m_connect = 0;
        ToMainSelf([](RemoteLog& self) {
            if (self.m_connectCallback) self.m_connectCallback(false);
        });
        return;
    }
    auto link = std::make_shared<Link>(IoPool::Shared()->impl());
    link->pool->Register(std::static_pointer_cast<Zub::PoolUser>(link));
    link->socket.open(asio::ip::tcp::v4(), ec);
    if (!ec) link->socket.set_option(asio::ip::tcp::no_delay(true), ec);
    if (ec) {
        engine::LogWarning("RemoteLog网络错误：{}", ec.message());
        m_connect = 0;
        ToMainSelf([](RemoteLog& self) {
            if (self.m_connectCallback) self.m_connectCallback(false);
        });
        return;
    }
    {
        std::lock_guard lock(m_logList);
        link_ = link;
    }
    const asio::ip::tcp::endpoint endpoint(address, static_cast<std::uint16_t>(m_port));
    link->socket.async_connect(endpoint,
                               asio::bind_executor(link->strand, [weak = Weak(), link](const asio::error_code& e) {
                                   if (auto self = weak.lock())
                                       self->OnConnected(link, !e, e ? e.message() : std::string());
                               }));
}

void RemoteLog::OnConnected(const std::shared_ptr<Link>& link, bool ok, const std::string& error) {
    engine::LogWarning("connect callback");
    if (link->closed || CurrentLink() != link) return;
    if (!ok) {
        engine::LogWarning("connect exception :{}", error);
        m_connect = 0;
        ToMainSelf([](RemoteLog& self) {
            if (self.m_connectCallback) self.m_connectCallback(false);
        });
        return;
    }
    m_connect = 1;
    ToMainSelf([](RemoteLog& self) {
        self.m_isListener = true;
        if (self.m_connectCallback) self.m_connectCallback(true);
    });
    // Receive commands, and let the backlog start to leave.
    struct Reader {
        std::weak_ptr<RemoteLog> weak;
        std::shared_ptr<Link> link;
        void operator()(const asio::error_code& e, std::size_t n) const {
            auto self = weak.lock();
            if (link->closed || !self) return;
            if (e || n == 0) return self->OnLost(link, "");
            if (!self->TakeCommands(link->cutter, std::span(link->buffer.data(), n)))
                return self->OnLost(link, kBrokenCommand);
            (*this)();
        }
        void operator()() const {
            link->socket.async_read_some(asio::buffer(link->buffer), asio::bind_executor(link->strand, *this));
        }
    };
    Reader{Weak(), link}();
    Pump(link);
}

bool RemoteLog::TakeCommands(RemoteLogCutter& cutter, std::span<const std::uint8_t> received) {
    cutter.Feed(received);
    while (auto command = cutter.Next()) {
        engine::LogInfo("recv cmd : {}", *command);
        ToMain([command = std::move(*command)] {
            const script::Value args[] = {script::Value(command)};
            Util::CallMethod("Game", "OnProcCmd", args);
        });
    }
    return !cutter.broken();
}

void RemoteLog::ReadCallback(std::span<const std::uint8_t> received) {
    auto log = Instance();
    if (received.empty() || !log->TakeCommands(log->handedOver_, received)) {
        if (!received.empty()) engine::LogWarning("{}", kBrokenCommand);
        log->handedOver_ = {};
    }
}

void RemoteLog::OnLost(const std::shared_ptr<Link>& link, const std::string& warning) {
    // On the link's strand.
    if (link->closed) return;
    link->Close();
    if (CurrentLink() != link) return;
    m_sending = 0;
    if (!warning.empty()) engine::LogWarning("{}", warning);
    if (m_connect.exchange(0) == 0) return;
    ToMainSelf([](RemoteLog& self) {
        if (self.m_disconnectCallback) self.m_disconnectCallback();
    });
}

void RemoteLog::Disconnect() {
    if (m_connect.load() == 0) return;
    auto link = CurrentLink();
    m_connect = 0;
    if (link) link->CloseLater();
    ToMainSelf([](RemoteLog& self) {
        if (self.m_disconnectCallback) self.m_disconnectCallback();
    });
}

void RemoteLog::Shutdown() {
    ToMainSelf([](RemoteLog& self) {
        self.m_isListener = false;
        auto link = self.CurrentLink();
        if (self.m_connect.load() != 0 && link) link->CloseLater();
        if (self.m_disconnectCallback) self.m_disconnectCallback();
        self.m_connect = 0;
    });
}

void RemoteLog::OnLog(const std::string& text, const std::string& stack, engine::LogType type) {
    // Inside the logger, on any thread: file the message and ask for a send; never log here.
    if (!m_isListener.load()) return;
    {
        std::lock_guard lock(m_logList);
        if (pending_.size() >= kMaxPending) pending_.pop_front();
        pending_.push_back({++lastSeq_, {text, stack, type}});
    }
    Kick();
}

void RemoteLog::Kick() {
    if (m_connect.load() != 1) return;
    auto link = CurrentLink();
    if (!link) return;
    asio::post(link->strand, [weak = Weak(), link] {
        if (auto self = weak.lock()) self->Pump(link);
    });
}

void RemoteLog::Pump(const std::shared_ptr<Link>& link) {
    // On the link's strand. The oldest message stays in the list until its send completes.
    if (link->closed || m_connect.load() != 1 || m_sending.load() != 0) return;
    {
        std::lock_guard lock(m_logList);
        if (link_ != link || pending_.empty()) return;
        const auto& [seq, item] = pending_.front();
        link->sendingSeq = seq;
        link->frame = BuildRemoteLogFrame(item.ToJsonString() + "\r\n");
    }
    m_sending = 1;
    asio::async_write(
        link->socket, asio::buffer(link->frame),
        asio::bind_executor(link->strand, [weak = Weak(), link](const asio::error_code& e, std::size_t n) {
            auto self = weak.lock();
            if (!self) return;
            self->OnSent(link, e ? e.message() : std::string(), n);
        }));
}

void RemoteLog::OnSent(const std::shared_ptr<Link>& link, const std::string& error, std::size_t n) {
    m_sending = 0;
    if (link->closed) return;
    if (!error.empty()) return OnLost(link, "RemoteLog网络错误：" + error);
    if (n < 1) return OnLost(link, "RemoteLog网络连接已经断开。");
    {
        std::lock_guard lock(m_logList);
        // Unless the bound pushed it out meanwhile.
        if (!pending_.empty() && pending_.front().first == link->sendingSeq) pending_.pop_front();
    }
    Pump(link);
}

}  // namespace vantor
