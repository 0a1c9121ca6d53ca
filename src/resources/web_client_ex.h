#pragma once
// WebClientEx: the download of one address into one local file, watched by a no-progress time-out. Each progress
// report restarts the time-out; when it runs out the transfer is cancelled and, with NeedRetry, the partial file
// is deleted and the download starts again, without a limit on the attempts.
//
// Threads: progress and completion events are raised on the transfer's thread, DownloadTimeoutCompleted on the
// watchdog's. Subscribers hand their work on (to the main-thread queue) themselves, and must not call
// DownloadFileAsyncWithTimeout or destroy the client from inside a handler.
#include <any>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/event.h"
#include "resources/download_process_event.h"
#include "resources/download_transfer.h"
#include "resources/download_watchdog.h"

namespace vantor {

class WebClientEx {
  public:
    /// Raised after every time-out of an unfinished download, also when a restart has just begun.
    engine::Event<WebClientEx&> DownloadTimeoutCompleted;
    /// Raised as bytes arrive; the last report of a finished download is 100 percent with equal byte counts.
    engine::Event<WebClientEx&, const DownloadProcessEvent&> DownloadProgressChanged;
    /// Raised when an attempt ends: finished, failed (it is retried after the time-out) or cancelled.
    engine::Event<WebClientEx&, const DownloadOutcome&> DownloadFileCompleted;

    /// Time-out 10 seconds, no retry.
    WebClientEx();
    /// Cancels the download and joins its threads.
    ~WebClientEx();
    WebClientEx(const WebClientEx&) = delete;
    WebClientEx& operator=(const WebClientEx&) = delete;

    /// The no-progress time-out in whole seconds.
    int Timeout() const;
    /// Sets the time-out; 0 or less gives 10 seconds.
    void SetTimeout(int seconds);
    /// Sets a time-out finer than a second; 0 or less gives 10 seconds.
    void SetTimeoutSpan(std::chrono::milliseconds span);
    /// Whether a time-out restarts the download.
    bool NeedRetry() const { return needRetry_.load(); }
    void SetNeedRetry(bool on) { needRetry_.store(on); }
    /// Restarts so far.
    int RetryTimes() const { return retryTimes_.load(); }
    /// The whole file has arrived and is closed.
    bool Finish() const { return finish_.load(); }
    /// The local file of the current download.
    std::string FileName() const;
    /// The address of the current download.
    std::string Address() const;
    /// The caller's token of the current download.
    std::any UserToken() const;

    /// The watchdog reads the time from `now` (see Calculagraph::SetClock). Set it before the first download.
    void SetWatchClock(Calculagraph::Now now);
    /// After moving that clock: the watchdog looks at the time again.
    void RecheckWatch();

    /// Starts the watched download of `address` into `fileName` and returns at once. Subscribe to the events first.
    void DownloadFileAsyncWithTimeout(std::string address, std::string fileName, std::any userToken = {});

  private:
    void StartAttempt();
    void OnProgress(std::int64_t received, std::int64_t total, bool complete);
    void OnDone(const DownloadOutcome& outcome);
    void OnWatchTimeOver();

    std::atomic<std::int64_t> timeoutMs_{10000};
    std::atomic<bool> needRetry_{false};
    std::atomic<bool> finish_{false};
    std::atomic<int> retryTimes_{0};

    mutable std::mutex infoMutex_;  // address, file name, token
    std::string uri_;
    std::string filename_;
    std::any usertoken_;

    Calculagraph::Now watchClock_;               // none: the steady clock
    std::atomic<std::int64_t> attemptStart_{0};  // steady-clock ticks of the current attempt's start, for the speed

    // Held while an attempt is started, cancelled or replaced; never taken on the transfer thread.
    std::mutex attemptMutex_;
    bool closing_ = false;
    std::unique_ptr<Calculagraph> timer_;
    std::unique_ptr<DownloadTransfer> transfer_;
};

}  // namespace vantor
