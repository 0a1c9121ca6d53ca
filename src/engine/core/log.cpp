/*
 * Prints messages and passes them to two sets of handlers: threaded ones at once on the logging
 * thread, the others on the main thread, reached through a queue that Pump empties when another
 * thread logged. One mutex guards queue, captured messages and threaded handlers.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
Logger& Fallback() {
    // Built on first use, so its main thread is whichever thread first asks for it.
    static Logger logger;
    return logger;
}
Logger* current = nullptr;
}  // namespace

Logger& GetLogger() {
    return current ? *current : Fallback();
}
void SetLogger(Logger* logger) {
    current = logger;
}

Logger::Logger() : main_(std::this_thread::get_id()) {}

void Logger::Write(LogType type, std::string_view text, std::string_view stack) {
    if (!enabled_) return;
    std::string t(text), s(stack);
    {
        std::lock_guard lock(mutex_);
        if (echo_) {
            FILE* out = type == LogType::Log ? stdout : stderr;
            std::fwrite(t.data(), 1, t.size(), out);
            std::fputc('\n', out);
            if (!s.empty() && type != LogType::Log) {
                std::fwrite(s.data(), 1, s.size(), out);
                if (s.back() != '\n') std::fputc('\n', out);
            }
            std::fflush(out);
        }
        if (capture_) captured_.emplace_back(type, t);
        // Runs with mutex_ held: a handler that calls Write or RemoveThreadedHandler would lock a
        // non-recursive mutex twice.
        threaded_(t, s, type);
        if (std::this_thread::get_id() != main_) {
            pending_.push_back({std::move(t), std::move(s), type});
            return;
        }
    }
    // The lock is released by now, so these handlers may log themselves.
    messageReceived(t, s, type);
}

std::uint64_t Logger::AddThreadedHandler(Handler fn) {
    std::lock_guard lock(mutex_);
    return threaded_.Add(std::move(fn));
}

void Logger::RemoveThreadedHandler(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    threaded_.RemoveId(id);
}

void Logger::Pump() {
    std::vector<Pending> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short; messages queued during delivery wait for the next Pump.
        batch.swap(pending_);
    }
    for (auto& p : batch) messageReceived(p.text, p.stack, p.type);
}

void Logger::SetCapture(bool on) {
    std::lock_guard lock(mutex_);
    capture_ = on;
}

std::vector<std::pair<LogType, std::string>> Logger::Captured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

void Logger::ClearCaptured() {
    std::lock_guard lock(mutex_);
    captured_.clear();
}

}  // namespace engine
