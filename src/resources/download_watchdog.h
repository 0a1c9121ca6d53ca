#pragma once
// Calculagraph: the no-progress watchdog of a download. A watch runs on a background thread and raises TimeOver
// once, when the time since the last Reset reaches the time-out or when the watch is stopped.
#include <any>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/event.h"

namespace vantor {

class Calculagraph {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    /// Raised on the watch thread with the user data. Subscribe before the first Start.
    engine::Event<const std::any&> TimeOver;

    /// Time-out 10 seconds; `userdata` is passed to TimeOver.
    explicit Calculagraph(std::any userdata = {});
    /// Ends and joins the watch thread without raising TimeOver. Must not run on the watch thread.
    ~Calculagraph();
    Calculagraph(const Calculagraph&) = delete;
    Calculagraph& operator=(const Calculagraph&) = delete;

    /// The time-out in whole seconds.
    int Timeout() const;
    /// Sets the time-out; 0 or less is ignored.
    void SetTimeout(int seconds);
    /// Sets a time-out finer than a second; 0 or less is ignored.
    void SetTimeoutSpan(std::chrono::milliseconds span);
    /// Whether a watch is running.
    bool HasStarted() const;

    /// Resets and begins a watch. A watch already running is replaced, and ends without raising TimeOver.
    void Start();
    /// Ends the watch; TimeOver is still raised once for it, on the watch thread.
    void Stop();
    /// Restarts the count of the running watch from now.
    void Reset();

    /// Reads the time from `now` in place of the steady clock (a clock that a test moves by hand). The watch then
    /// looks at the time only when something changes: call Recheck after moving that clock.
    void SetClock(Now now);
    /// Makes a running watch look at the time again.
    void Recheck();

  private:
    Clock::time_point NowLocked() const { return now_ ? now_() : Clock::now(); }
    void OnTimeOver();
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::any userdata_;
    Now now_;  // none: the steady clock
    std::chrono::milliseconds timeout_{std::chrono::seconds(10)};
    Clock::time_point startTime_ = Clock::now();
    bool hasStarted_ = false;
    bool quit_ = false;
    std::uint64_t watch_ = 0;  // counts Starts, so a replaced watch knows it is no longer current
    std::thread thread_;
};

}  // namespace vantor
