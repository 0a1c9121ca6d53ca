#pragma once
// The count-down that the count-down text shows: whole seconds on the caller's clock, advanced by frame time and
// caught up with the device clock when shown again.
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

/// The text for a number of seconds: "mm:ss", with the hour when there is one or in mode 1, and the days when
/// there are any or in mode 2.
std::string SecondToData(std::int64_t second, int showMode);

struct CountDown {
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    double interval = 0;
    int showMode = 0;
    bool stop = false;
    bool isRefreshText = false;
    double currentTime = 0;
    double runningTime = 0;
    double offsetTime = 0;

    /// What a step asks of its component.
    struct Effects {
        bool complete = false;
        bool update = false;
        std::optional<std::string> text;
    };
    /// Sets up a count-down; invalid times keep the old ones. `now` is the device clock in seconds.
    Effects Set(std::int64_t start, std::int64_t target, double step, int mode, bool refresh, double now);
    /// One frame of dt seconds.
    Effects Frame(double dt);
    /// The first frame: an end already passed completes at once.
    Effects First() const;
    /// Restarts from startTime; `withText` shows the value whatever isRefreshText says.
    Effects Restart(double now, bool withText);
    /// Catches up the time spent hidden (never moves backwards).
    void Resume(double now);
    /// endTime − currentTime truncated to whole seconds.
    std::int64_t Remaining() const;
};

}  // namespace vantor
