#include "net/remote_log.h"

#include <algorithm>
#include <array>

#include "common/util.h"
#include "engine/core/engine.h"
#include "net/io_pool.h"
#include "net/io_pool_impl.h"

namespace vantor {

using Zub::IoPool;

/// One connection: its socket and receive state, on a strand of the connection pool.
struct RemoteLog::Link : std::enable_shared_from_this<Link> {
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
    /// Any thread.
    void CloseLater() {
        asio::post(strand, [self = shared_from_this()] { self->Close(); });
    }
};

namespace {

/// The instances that listen to the logger; the logger's handler hands every message to each.
struct Listeners {
    std::mutex lock;
    std::vector<RemoteLog*> all;
    static Listeners& Get() {
        static auto* l = new Listeners;  // outlives every instance, the process-wide one included
        return *l;
    }
};

/// One handler on each engine's logger, added when the engine's first remote log starts.
struct LogTap : engine::Service {
    explicit LogTap(engine::Engine& e) {
        e.logger().AddThreadedHandler([](const std::string& text, const std::string& stack, engine::LogType type) {
            auto& l = Listeners::Get();
            std::lock_guard lock(l.lock);
            for (auto* log : l.all) log->OnLog(text, stack, type);
        });
    }
};

}  // namespace

RemoteLog::RemoteLog() = default;

RemoteLog::~RemoteLog() {
    {
        auto& l = Listeners::Get();
        std::lock_guard lock(l.lock);
        std::erase(l.all, this);
    }
    // A script's own instance may go while connected: its socket closes, and its completions find it gone.
    if (link_ && m_connect.load() != 0) link_->CloseLater();
}

std::shared_ptr<RemoteLog> RemoteLog::Alive(const std::weak_ptr<engine::Object>& self) {
    return std::static_pointer_cast<RemoteLog>(self.lock());
}

const std::shared_ptr<RemoteLog>& RemoteLog::Instance() {
    static const auto instance = std::make_shared<RemoteLog>();
    return instance;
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
    if (auto* e = engine::Engine::Current())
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
    if (auto* e = engine::Engine::Current()) e->Get<LogTap>();
    auto& l = Listeners::Get();
    std::lock_guard lock(l.lock);
    if (std::find(l.all.begin(), l.all.end(), this) == l.all.end()) l.all.push_back(this);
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
        ToMain([this] {
            if (m_connectCallback) m_connectCallback(false);
        });
        return;
    }
    auto link = std::make_shared<Link>(IoPool::Shared()->impl());
    link->socket.open(asio::ip::tcp::v4(), ec);
    if (!ec) link->socket.set_option(asio::ip::tcp::no_delay(true), ec);
    if (ec) {
        engine::LogWarning("RemoteLog网络错误：{}", ec.message());
        m_connect = 0;
        ToMain([this] {
            if (m_connectCallback) m_connectCallback(false);
        });
        return;
    }
    {
        std::lock_guard lock(m_logList);
        link_ = link;
    }
    const asio::ip::tcp::endpoint endpoint(address, static_cast<std::uint16_t>(m_port));
    link->socket.async_connect(
        endpoint, asio::bind_executor(link->strand, [self = weak_from_this(), link](const asio::error_code& e) {
            if (auto alive = Alive(self)) alive->OnConnected(link, !e, e ? e.message() : "");
        }));
}

void RemoteLog::OnConnected(const std::shared_ptr<Link>& link, bool ok, const std::string& error) {
    engine::LogWarning("connect callback");
    if (link->closed || CurrentLink() != link) return;
    if (!ok) {
        engine::LogWarning("connect exception :{}", error);
        m_connect = 0;
        ToMain([this] {
            if (m_connectCallback) m_connectCallback(false);
        });
        return;
    }
    m_connect = 1;
    ToMain([this] {
        m_isListener = true;
        if (m_connectCallback) m_connectCallback(true);
    });
    // Receive commands, and let the backlog start to leave.
    struct Reader {
        std::weak_ptr<engine::Object> owner;
        std::shared_ptr<Link> link;
        void operator()(const asio::error_code& e, std::size_t n) const {
            auto self = Alive(owner);
            if (!self) return link->Close();
            if (link->closed) return;
            if (e || n == 0) return self->OnLost(link, "");
            link->cutter.Feed(std::span(link->buffer.data(), n));
            while (auto command = link->cutter.Next()) {
                engine::LogInfo("recv cmd : {}", *command);
                self->ToMain([command = std::move(*command)] {
                    const script::Value args[] = {script::Value(command)};
                    Util::CallMethod("Game", "OnProcCmd", args);
                });
            }
            if (link->cutter.broken())
                return self->OnLost(link, "RemoteLog: a command frame with an impossible length");
            (*this)();
        }
        void operator()() const {
            link->socket.async_read_some(asio::buffer(link->buffer), asio::bind_executor(link->strand, *this));
        }
    };
    Reader{weak_from_this(), link}();
    Pump(link);
}

void RemoteLog::OnLost(const std::shared_ptr<Link>& link, const std::string& warning) {
    // On the link's strand.
    if (link->closed) return;
    link->Close();
    if (CurrentLink() != link) return;
    m_sending = 0;
    if (!warning.empty()) engine::LogWarning("{}", warning);
    if (m_connect.exchange(0) == 0) return;
    ToMain([this] {
        if (m_disconnectCallback) m_disconnectCallback();
    });
}

void RemoteLog::Disconnect() {
    if (m_connect.load() == 0) return;
    auto link = CurrentLink();
    m_connect = 0;
    if (link) link->CloseLater();
    ToMain([this] {
        if (m_disconnectCallback) m_disconnectCallback();
    });
}

void RemoteLog::Shutdown() {
    ToMain([this] {
        m_isListener = false;
        auto link = CurrentLink();
        if (m_connect.load() != 0 && link) link->CloseLater();
        if (m_disconnectCallback) m_disconnectCallback();
        m_connect = 0;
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
    if (link)
        asio::post(link->strand, [self = weak_from_this(), link] {
            if (auto alive = Alive(self)) alive->Pump(link);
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
        asio::bind_executor(link->strand, [owner = weak_from_this(), link](const asio::error_code& e, std::size_t n) {
            auto self = Alive(owner);
            if (!self) return;
            self->m_sending = 0;
            if (link->closed) return;
            if (e) return self->OnLost(link, "RemoteLog网络错误：" + e.message());
            if (n < 1) return self->OnLost(link, "RemoteLog网络连接已经断开。");
            {
                std::lock_guard lock(self->m_logList);
                // Unless the bound pushed it out meanwhile.
                auto& pending = self->pending_;
                if (!pending.empty() && pending.front().first == link->sendingSeq) pending.pop_front();
            }
            self->Pump(link);
        }));
}

}  // namespace vantor
