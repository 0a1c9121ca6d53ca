/*
 * Runs a count-down as plain state and reports through Effects what the caller should show or
 * signal. Set fixes the times, Frame advances them, and Resume catches up from the device clock by
 * way of offsetTime.
 */
#include "ui/text/count_down.h"

#include <fmt/format.h>

namespace vantor {

std::string SecondToData(std::int64_t second, int showMode) {
    // 90061 seconds split into 1, 1, 1, 1 and read "1d 01:01:01".
    const std::int64_t d = second / 86400, h = (second % 86400) / 3600, m = (second % 3600) / 60, s = second % 60;
    std::string t = fmt::format("{:02d}:{:02d}", m, s);
    bool hour = h > 0 || showMode == 1;
    if (hour) t = fmt::format("{:02d}:{}", h, t);
    if (d < 1 && showMode != 2) return t;
    if (hour) return fmt::format("{}d {}", d, t);
    // Reached when the hour is 0 and not yet in the text: 86400 gives "1d 00:00:00", and 59 in
    // mode 2 gives "0d 00:00:59".
    return fmt::format("{}d {:02d}:{}", d, h, t);
}

std::int64_t CountDown::Remaining() const {
    return endTime - static_cast<std::int64_t>(currentTime);
}

CountDown::Effects CountDown::Set(std::int64_t start, std::int64_t target, double step, int mode, bool refresh,
                                  double now) {
    Effects fx;
    // Mode, refresh and interval take effect even when the times below are rejected.
    showMode = mode < 0 ? 0 : mode;
    isRefreshText = refresh;
    interval = step > 0 ? step : 1;
    if (start < 0 || target < 0 || target <= start) return fx;
    endTime = target;
    startTime = start;
    currentTime = static_cast<double>(start);
    // Maps the device clock to the count-down: start 100 at clock 5000 gives 4900, so Resume at
    // 5030 yields 130.
    offsetTime = now - static_cast<double>(startTime);
    if (isRefreshText) fx.text = SecondToData(endTime - startTime, showMode);
    stop = false;
    return fx;
}

CountDown::Effects CountDown::Frame(double dt) {
    Effects fx;
    if (stop) return fx;
    const double end = static_cast<double>(endTime);
    // True only in the frame that crosses the end, so completion is not repeated.
    if (static_cast<double>(static_cast<std::int64_t>(currentTime)) < end &&
        static_cast<double>(static_cast<std::int64_t>(currentTime + dt)) >= end)
        fx.complete = true;
    currentTime += dt;
    if (currentTime >= end) {
        if (isRefreshText) fx.text = SecondToData(0, showMode);
        return fx;
    }
    runningTime += dt;
    if (runningTime >= interval) {
        // Time beyond the interval is dropped: with interval 1 and frames of 0.4, an update comes
        // at 1.2.
        runningTime = 0;
        if (isRefreshText) fx.text = SecondToData(Remaining(), showMode);
        fx.update = true;
    }
    return fx;
}

CountDown::Effects CountDown::First() const {
    Effects fx;
    std::int64_t remaining = Remaining();
    if (remaining <= 0) {
        fx.complete = true;
        remaining = 0;
    }
    if (isRefreshText) fx.text = SecondToData(remaining, showMode);
    return fx;
}

CountDown::Effects CountDown::Restart(double now, bool withText) {
    Effects fx;
    currentTime = static_cast<double>(startTime);
    offsetTime = now - static_cast<double>(startTime);
    std::int64_t shown = endTime - startTime;
    if (shown <= 0) {
        fx.complete = true;
        shown = 0;
    }
    if (withText) fx.text = SecondToData(shown, showMode);
    return fx;
}

void CountDown::Resume(double now) {
    double caught = now - offsetTime;
    if (currentTime < caught) currentTime = caught;
}

}  // namespace vantor
