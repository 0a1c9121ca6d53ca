#include "resources/download_watchdog.h"

#include <cassert>

#include "engine/core/log.h"

namespace vantor {

Calculagraph::Calculagraph(std::any userdata) : userdata_(std::move(userdata)) {
    TimeOver.Add([this](const std::any&) { OnTimeOver(); });
}

Calculagraph::~Calculagraph() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        assert(thread_.get_id() != std::this_thread::get_id());
        thread_.join();
    }
}

int Calculagraph::Timeout() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(timeout_).count());
}

void Calculagraph::SetTimeout(int seconds) {
    if (seconds > 0) SetTimeoutSpan(std::chrono::seconds(seconds));
}

void Calculagraph::SetTimeoutSpan(std::chrono::milliseconds span) {
    if (span.count() <= 0) return;
    {
        std::lock_guard lock(mutex_);
        timeout_ = span;
    }
    wake_.notify_all();  // a shorter time-out may already have passed
}

bool Calculagraph::HasStarted() const {
    std::lock_guard lock(mutex_);
    return hasStarted_;
}

void Calculagraph::Start() {
    {
        std::lock_guard lock(mutex_);
        startTime_ = NowLocked();
        hasStarted_ = true;
        ++watch_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
}

void Calculagraph::Stop() {
    {
        std::lock_guard lock(mutex_);
        hasStarted_ = false;
    }
    wake_.notify_all();
}

void Calculagraph::Reset() {
    std::lock_guard lock(mutex_);
    startTime_ = NowLocked();
}

void Calculagraph::SetClock(Now now) {
    std::lock_guard lock(mutex_);
    now_ = std::move(now);
    startTime_ = NowLocked();
}

void Calculagraph::Recheck() {
    // Taken and let go so that a watch between its look at the time and its wait cannot miss the wake-up.
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
}

void Calculagraph::OnTimeOver() {
    std::lock_guard lock(mutex_);
    hasStarted_ = false;
}

// One thread serves every watch of this watchdog in turn. A handler of TimeOver may Start again (a retry); the
// new watch then begins when the handler returns.
void Calculagraph::Run() {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = 0;
    for (;;) {
        // A watch started and stopped before this thread woke is still a watch that ended: it raises too.
        wake_.wait(lock, [&] { return quit_ || watch_ != seen; });
        if (quit_) return;
        const auto watch = seen = watch_;
        while (!quit_ && watch_ == watch && hasStarted_) {
            const auto deadline = startTime_ + timeout_;
            if (NowLocked() >= deadline) break;
            if (now_) {
                wake_.wait(lock);  // a hand-moved clock says when to look again
            } else {
                wake_.wait_until(lock, deadline);
            }
        }
        if (quit_) return;
        if (watch_ != watch) continue;  // replaced by a newer Start

        lock.unlock();
        bool failed = false;
        try {
            TimeOver(userdata_);
        } catch (const std::exception& e) {
            failed = true;
            engine::LogWarning("watchdog handler failed: {}", e.what());
        } catch (...) {
            failed = true;
        }
        lock.lock();
        // After a failing handler the watch counts as ended, unless the handler had already begun a new one.
        if (failed && watch_ == watch) hasStarted_ = false;
    }
}

}  // namespace vantor
