/*
 * Runs one download at a time on a transfer thread while a watchdog thread waits for silence. A
 * start stores the address, file name and token, arms the watchdog and creates the transfer;
 * progress re-arms the watchdog and success stops it. On a time-out the watchdog thread cancels
 * and joins the transfer, then begins again if retries are on. attemptMutex_ guards replacing the
 * transfer and is taken before infoMutex_; the transfer's callbacks take only infoMutex_, so the
 * transfer can be joined under attemptMutex_.
 */
#include "resources/web_client_ex.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace vantor {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kDefaultTimeoutMs = 10000;

}  // namespace

WebClientEx::WebClientEx() = default;

WebClientEx::~WebClientEx() {
    {
        // The transfer goes first because its callbacks use timer_. The timer is destroyed outside
        // this lock: its handler takes the same mutex, so joining it here could deadlock.
        std::lock_guard lock(attemptMutex_);
        closing_ = true;
        transfer_.reset();
    }
    // Joins the watch thread; a time-out handler running there sees `closing_` and does nothing.
    timer_.reset();
}

// Whole seconds only: a span of 1500 ms reads as 1, one of 500 ms as 0.
int WebClientEx::Timeout() const {
    return static_cast<int>(timeoutMs_.load() / 1000);
}

void WebClientEx::SetTimeout(int seconds) {
    // A running watch keeps its span; the new one is read at the next start or retry.
    timeoutMs_.store(seconds > 0 ? std::int64_t{seconds} * 1000 : kDefaultTimeoutMs);
}

void WebClientEx::SetTimeoutSpan(std::chrono::milliseconds span) {
    timeoutMs_.store(span.count() > 0 ? static_cast<std::int64_t>(span.count()) : kDefaultTimeoutMs);
}

std::string WebClientEx::FileName() const {
    std::lock_guard lock(infoMutex_);
    return filename_;
}

std::string WebClientEx::Address() const {
    std::lock_guard lock(infoMutex_);
    return uri_;
}

std::any WebClientEx::UserToken() const {
    std::lock_guard lock(infoMutex_);
    return usertoken_;
}

void WebClientEx::SetWatchClock(Calculagraph::Now now) {
    std::lock_guard lock(attemptMutex_);
    watchClock_ = std::move(now);
    if (timer_) timer_->SetClock(watchClock_);
}

void WebClientEx::RecheckWatch() {
    std::lock_guard lock(attemptMutex_);
    if (timer_) timer_->Recheck();
}

void WebClientEx::DownloadFileAsyncWithTimeout(std::string address, std::string fileName, std::any userToken) {
    std::lock_guard lock(attemptMutex_);
    if (closing_) return;
    {
        std::lock_guard info(infoMutex_);
        uri_ = std::move(address);
        filename_ = std::move(fileName);
        usertoken_ = std::move(userToken);
    }
    if (!timer_) {
        timer_ = std::make_unique<Calculagraph>(std::any(this));
        if (watchClock_) timer_->SetClock(watchClock_);
        timer_->TimeOver.Add([this](const std::any&) { OnWatchTimeOver(); });
    }
    transfer_.reset();  // a client asked for a second file drops the first
    // Cleared only once the old transfer is gone, since a late success there could set it again.
    finish_.store(false);
    timer_->SetTimeoutSpan(std::chrono::milliseconds(timeoutMs_.load()));
    timer_->Start();
    StartAttempt();
}

void WebClientEx::StartAttempt() {
    transfer_.reset();
    // Set before the transfer exists, because its first progress report may read it at once.
    attemptStart_.store(Clock::now().time_since_epoch().count());
    DownloadTransfer::Options options;
    options.address = Address();
    options.path = FileName();
    options.timeout = std::chrono::milliseconds(timeoutMs_.load());
    try {
        transfer_ = std::make_unique<DownloadTransfer>(
            std::move(options),
            [this](std::int64_t received, std::int64_t total, bool complete) { OnProgress(received, total, complete); },
            [this](const DownloadOutcome& outcome) { OnDone(outcome); });
    } catch (const std::exception& e) {
        // The watchdog keeps running: its time-out tries again when retries are on.
        engine::LogInfo("download file exception : {}", e.what());
    }
}

void WebClientEx::OnProgress(std::int64_t received, std::int64_t total, bool complete) {
    timer_->Reset();
    const auto started = Clock::time_point(Clock::duration(attemptStart_.load()));
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    DownloadProcessEvent ev;
    ev.totalBytesToReceive = total;
    ev.receivedBytes = received;
    ev.percent = complete ? 100 : DownloadPercent(received, total);
    ev.speed = FormatDownloadSpeed(received, seconds);
    ev.filename = FileName();
    DownloadProgressChanged(*this, ev);
}

void WebClientEx::OnDone(const DownloadOutcome& outcome) {
    if (outcome.succeeded) {
        // Set before the event is raised, so subscribers already see Finish() as true.
        finish_.store(true);
        timer_->Stop();
    } else if (!outcome.cancelled) {
        engine::LogInfo("download of {} failed: {}", Address(), outcome.error);
    }
    DownloadFileCompleted(*this, outcome);
}

void WebClientEx::OnWatchTimeOver() {
    {
        std::lock_guard lock(attemptMutex_);
        if (closing_) return;
        if (transfer_) {
            transfer_->Cancel();
            transfer_->Join();
        }
        // Checked after the join, so a transfer that completed just before the cancel counts as
        // finished and keeps its file.
        if (finish_.load()) return;  // the stop after a finished download: nothing to do
        if (needRetry_.load()) {
            retryTimes_.fetch_add(1);
            timer_->SetTimeoutSpan(std::chrono::milliseconds(timeoutMs_.load()));
            // Armed before the attempt starts: otherwise a quick success could call Stop first and
            // leave the watch running.
            timer_->Start();
            std::error_code ec;
            std::filesystem::remove(FileName(), ec);
            StartAttempt();
        }
    }
    // Raised outside the lock, so a handler may call RecheckWatch, which takes the same mutex.
    DownloadTimeoutCompleted(*this);
}

}  // namespace vantor
