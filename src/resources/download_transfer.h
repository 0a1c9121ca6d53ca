#pragma once
// One attempt at fetching one address into one local file, on a thread of its own. Only http and https are
// fetched, certificates are verified, and only a 2xx reply whose whole body arrived counts as success.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace vantor {

/// How one attempt ended.
struct DownloadOutcome {
    bool succeeded = false;  ///< the whole body is in the file and the file is closed
    bool cancelled = false;  ///< ended by Cancel
    std::string error;       ///< why it failed; empty on success
    std::int64_t receivedBytes = 0;
    std::int64_t totalBytes = 0;  ///< the announced size, or on success the size written
};

class DownloadTransfer {
  public:
    struct Options {
        std::string address;
        std::string path;
        /// Connection and no-data limits of the transfer itself.
        std::chrono::milliseconds timeout{std::chrono::seconds(10)};
        /// Least time between two progress reports; the last report of a success is always made.
        std::chrono::milliseconds progressInterval{50};
    };
    /// Bytes received so far and the announced total (0 when unknown); `complete` on the last report of a success,
    /// whose total is then the size written. On the transfer thread.
    using ProgressFn = std::function<void(std::int64_t received, std::int64_t total, bool complete)>;
    /// Called once, last, on the transfer thread.
    using DoneFn = std::function<void(const DownloadOutcome&)>;

    /// Opens (truncates) the file and starts the transfer. Throws std::runtime_error when it cannot start.
    DownloadTransfer(Options options, ProgressFn progress, DoneFn done);
    /// Cancels and joins.
    ~DownloadTransfer();
    DownloadTransfer(const DownloadTransfer&) = delete;
    DownloadTransfer& operator=(const DownloadTransfer&) = delete;

    /// Asks the transfer to end; it does so at once, reporting a cancelled outcome unless it had already ended.
    void Cancel();
    /// Waits for the transfer thread. Must not be called from the callbacks.
    void Join();

  private:
    struct Curl;
    void Run();

    Options options_;
    ProgressFn progress_;
    DoneFn done_;
    std::unique_ptr<Curl> curl_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace vantor
