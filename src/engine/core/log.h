#pragma once
// The engine logger: three levels for callers, the message events that the remote log and the console listen to,
// and a switch that silences everything (verify mode).
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/event.h"

namespace engine {

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Logger {
  public:
    using Handler = std::function<void(const std::string& text, const std::string& stack, LogType type)>;
    /// Raised on the main thread for every message (messages from other threads arrive at the next frame).
    Event<const std::string&, const std::string&, LogType> messageReceived;
    /// Adds a handler called on the thread that logged, under the logger's lock, for every message. Any thread.
    std::uint64_t AddThreadedHandler(Handler fn);
    void RemoveThreadedHandler(std::uint64_t id);

    Logger();
    void Write(LogType type, std::string_view text, std::string_view stack = {});
    /// Switched off, nothing is printed and no event is raised.
    void SetEnabled(bool on) { enabled_ = on; }
    bool Enabled() const { return enabled_; }
    /// When set, messages are also kept in memory (tests read them).
    void SetCapture(bool on);
    std::vector<std::pair<LogType, std::string>> Captured() const;
    void ClearCaptured();
    /// Delivers messages logged on other threads; called by the engine once a frame on the main thread.
    void Pump();
    void SetMainThread(std::thread::id id) { main_ = id; }
    /// Whether messages are printed to standard output and error.
    void SetEcho(bool on) { echo_ = on; }

  private:
    struct Pending {
        std::string text, stack;
        LogType type;
    };
    std::atomic<bool> enabled_{true};
    std::atomic<bool> echo_{true};
    bool capture_ = false;
    std::thread::id main_;
    mutable std::mutex mutex_;
    std::vector<Pending> pending_;
    std::vector<std::pair<LogType, std::string>> captured_;
    Event<const std::string&, const std::string&, LogType> threaded_;  // guarded by mutex_
};

/// The logger of the running engine (a process-wide fallback when none runs).
Logger& GetLogger();
void SetLogger(Logger* logger);

template <class... A>
void LogInfo(fmt::format_string<A...> f, A&&... a) {
    GetLogger().Write(LogType::Log, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogWarning(fmt::format_string<A...> f, A&&... a) {
    GetLogger().Write(LogType::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogError(fmt::format_string<A...> f, A&&... a) {
    GetLogger().Write(LogType::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine
