/*
 * Downloads one address into one file with a libcurl multi handle driven by a dedicated thread.
 * The constructor opens the file, sets up the handles and starts Run, which pumps the transfer
 * until it ends or the cancel flag is raised. libcurl calls the write and progress callbacks from
 * inside that pump, so the byte counters belong to the transfer thread once it runs; Cancel
 * reaches it only through the atomic flag and a wake-up. Run then sorts the result into one
 * outcome, closes the file and calls the done callback last.
 */
#include "resources/download_transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/assets/curl_setup.h"

namespace vantor {
namespace {

// A write may take fewer bytes than offered, so the rest is offered again until nothing is left.
// On false, errno is still that of the failed write, and the write callback saves it.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const auto n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

struct DownloadTransfer::Curl {
    using Clock = std::chrono::steady_clock;

    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    int fd = -1;
    char errors[CURL_ERROR_SIZE] = {};
    std::int64_t written = 0;
    int writeErrno = 0;
    std::int64_t reportedBytes = 0;
    Clock::time_point reportedAt{};

    // Also cleans up after a constructor that throws midway, since curl_ is complete by then while
    // ~DownloadTransfer does not run. The easy handle leaves the multi handle before either is
    // freed, as libcurl requires.
    ~Curl() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
        if (fd >= 0) ::close(fd);
    }
};

DownloadTransfer::DownloadTransfer(Options options, ProgressFn progress, DoneFn done)
    : options_(std::move(options)), progress_(std::move(progress)), done_(std::move(done)), curl_(new Curl) {
    engine::CurlGlobalInit();
    auto& c = *curl_;
    c.fd = ::open(options_.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_LARGEFILE, 0644);
    if (c.fd < 0) throw std::runtime_error(fmt::format("cannot write {}: {}", options_.path, std::strerror(errno)));
    c.easy = curl_easy_init();
    c.multi = curl_multi_init();
    if (!c.easy || !c.multi) throw std::runtime_error("cannot make a transfer");

    const long timeoutMs = static_cast<long>(std::max<std::int64_t>(1, options_.timeout.count()));
    // libcurl takes this limit in whole seconds, so the time-out is rounded up: 1500 ms gives
    // (1500 + 999) / 1000 = 2.
    const long lowSpeedSeconds = std::max(1L, (timeoutMs + 999) / 1000);
    CURL* e = c.easy;
    engine::SetCurlTransferBasics(e, options_.address, 10L, c.errors);
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Less than one byte a second for that long ends the transfer, so this bounds silence rather
    // than total duration.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024L);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(
        e, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t, std::size_t n, void* self) -> std::size_t {
            auto& t = *static_cast<DownloadTransfer*>(self);
            // A count other than n makes libcurl stop with CURLE_WRITE_ERROR; writeErrno later
            // tells a disk failure from a cancel.
            if (t.cancel_.load()) return 0;
            if (!WriteAll(t.curl_->fd, data, n)) {
                t.curl_->writeErrno = errno;
                return 0;
            }
            t.curl_->written += static_cast<std::int64_t>(n);
            return n;
        });
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(
        e, CURLOPT_XFERINFOFUNCTION, +[](void* self, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) -> int {
            auto& t = *static_cast<DownloadTransfer*>(self);
            if (t.cancel_.load()) return 1;
            auto& k = *t.curl_;
            // libcurl also calls this while idle; only new bytes are progress.
            const auto now = Curl::Clock::now();
            if (k.written != k.reportedBytes && now - k.reportedAt >= t.options_.progressInterval) {
                k.reportedBytes = k.written;
                k.reportedAt = now;
                if (t.progress_) t.progress_(k.written, static_cast<std::int64_t>(total), false);
            }
            return 0;
        });
    if (curl_multi_add_handle(c.multi, e) != CURLM_OK) throw std::runtime_error("cannot make a transfer");
    // Started last, because Run uses the handles and the file at once, and a throw above leaves no
    // thread to join.
    thread_ = std::thread([this] { Run(); });
}

DownloadTransfer::~DownloadTransfer() {
    Cancel();
    Join();
}

void DownloadTransfer::Cancel() {
    // The flag must be up before the wake-up, or Run could look at it too early and go back to
    // waiting.
    cancel_.store(true);
    curl_multi_wakeup(curl_->multi);
}

void DownloadTransfer::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void DownloadTransfer::Run() {
    auto& c = *curl_;
    std::string failure;
    int running = 1;
    while (!cancel_.load()) {
        auto mc = curl_multi_perform(c.multi, &running);
        if (mc == CURLM_OK && running) mc = curl_multi_poll(c.multi, nullptr, 0, 1000, nullptr);
        if (mc != CURLM_OK) {
            failure = curl_multi_strerror(mc);
            break;
        }
        if (!running) break;
    }

    bool ended = false;
    CURLcode result = CURLE_OK;
    int queued = 0;
    // A transfer stopped by the flag leaves no message here, while one that finished just before
    // keeps its true result.
    while (CURLMsg* msg = curl_multi_info_read(c.multi, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            ended = true;
            result = msg->data.result;
        }
    }

    DownloadOutcome out;
    out.receivedBytes = c.written;
    // Stays -1 for an unannounced length, so that an announced 0 is still checked against the
    // bytes written.
    curl_off_t announced = -1;
    curl_easy_getinfo(c.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    out.totalBytes = announced > 0 ? static_cast<std::int64_t>(announced) : 0;
    long status = 0;
    curl_easy_getinfo(c.easy, CURLINFO_RESPONSE_CODE, &status);

    if (!failure.empty()) {
        out.error = failure;
    } else if (!ended) {
        out.cancelled = true;
        out.error = "cancelled";
    } else if (result != CURLE_OK) {
        out.cancelled = cancel_.load();
        if (out.cancelled) {
            out.error = "cancelled";
        } else if (result == CURLE_WRITE_ERROR && c.writeErrno != 0) {
            out.error = fmt::format("cannot write {}: {}", options_.path, std::strerror(c.writeErrno));
        } else {
            out.error = c.errors[0] ? std::string(c.errors) : std::string(curl_easy_strerror(result));
        }
    } else if (status < 200 || status > 299) {
        out.error = fmt::format("HTTP status {}", status);
    } else if (announced >= 0 && announced != c.written) {
        out.error = fmt::format("{} bytes of {} arrived", c.written, static_cast<std::int64_t>(announced));
    }

    // Closed before the done callback, so that it finds a finished file, and set to -1 so that
    // ~Curl does not close it twice. Closing may also bring up a late write error.
    const int fd = std::exchange(c.fd, -1);
    if (::close(fd) != 0 && out.error.empty())
        out.error = fmt::format("cannot write {}: {}", options_.path, std::strerror(errno));

    out.succeeded = out.error.empty();
    if (out.succeeded) {
        out.totalBytes = c.written;
        // The last report of a success always says "all of it", also for an empty or unannounced body.
        if (progress_) progress_(c.written, c.written, true);
    }
    if (done_) done_(out);
}

}  // namespace vantor
