/*
 * Drives WebClientEx against a real HTTP server on the loopback address and checks what it
 * reports, what it writes and when it restarts. A test registers its handlers, starts the server,
 * creates a Watched pair and begins a download; the client's events then fill the Recorder, whose
 * signal wakes the waiting test. Faults come from the server's side, as a stalled or cut body or a
 * 404, or from an address or target path that cannot work. Threads of the server and the client
 * run beside the test, so shared values are atomic, guarded by a signal's mutex or read after the
 * download ended.
 */
#include "resources/web_client_ex.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "loopback_server.h"
#include "temp_folder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 1,048,576 bytes, which divides evenly into the halves and eighths that the handlers send.
constexpr std::size_t kSize = 1 << 20;

// What a client reported, read under the signal's lock.
struct Recorder {
    // The handlers keep a pointer to this recorder, so it must neither move nor die while the
    // client can still raise events.
    void Attach(WebClientEx& client) {
        client.DownloadProgressChanged.Add([this](WebClientEx&, const DownloadProcessEvent& e) {
            {
                // The inner block gives the mutex back before Notify, so a woken waiter can take
                // it at once.
                std::lock_guard lock(signal.mutex);
                progress.push_back(e);
            }
            signal.Notify();
        });
        client.DownloadFileCompleted.Add([this](WebClientEx&, const DownloadOutcome& o) {
            {
                std::lock_guard lock(signal.mutex);
                outcomes.push_back(o);
                // Stored under the same lock as the outcome, so index i means the same attempt in
                // both vectors.
                progressAtOutcome.push_back(progress.size());
            }
            signal.Notify();
        });
        client.DownloadTimeoutCompleted.Add([this](WebClientEx& c) {
            {
                std::lock_guard lock(signal.mutex);
                // Read from the client while the event is being raised, so it shows whether the
                // restart has been counted by then.
                retriesAtTimeout.push_back(c.RetryTimes());
            }
            signal.Notify();
        });
    }
    // Looks at the latest outcome, so a failed attempt followed by a good one counts as success.
    // It takes no lock itself.
    bool Succeeded() const { return !outcomes.empty() && outcomes.back().succeeded; }
    bool WaitSuccess() {
        return signal.WaitFor([&] { return Succeeded(); });
    }

    test::Signal signal;
    std::vector<DownloadProcessEvent> progress;
    std::vector<DownloadOutcome> outcomes;
    std::vector<std::size_t> progressAtOutcome;  // reports made before each outcome
    std::vector<int> retriesAtTimeout;
};

// A client and what it reported; the recorder outlives the client, which may still report while it is destroyed.
struct Watched {
    // The handlers are attached before a download can start, so that no early event is missed.
    Watched(std::chrono::milliseconds timeout, bool retry) {
        rec.Attach(client);
        client.SetTimeoutSpan(timeout);
        client.SetNeedRetry(retry);
    }
    Recorder rec;
    WebClientEx client;
};

class WebClientExTest : public ::testing::Test {
  protected:
    // Serves the payload, or a piece of it followed by `then` on the request numbered `badRequest` (from 1).
    enum class Fault { None, Stall, Close };
    void ServePayload(const std::string& path, Fault fault, int badRequest = 1) {
        server_.http.Get(path, [this, fault, badRequest](const httplib::Request&, httplib::Response& res) {
            const int n = ++hits_;
            // Runs before any of the body is sent, so it shows what the previous attempt left
            // behind; -1 means that there was no file.
            sizeOnRequest_.push_back(fs::exists(file_) ? static_cast<std::int64_t>(fs::file_size(file_)) : -1);
            const bool bad = fault != Fault::None && n == badRequest;
            // The full size is announced up front. A bad request then delivers 524,288 of
            // 1,048,576 bytes, and the client can tell that the body is incomplete.
            res.set_content_provider(kSize, "application/octet-stream",
                                     [this, bad, fault](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (bad) {
                                             sink.write(payload_.data(), kSize / 2);
                                             // Keeps the response open with no further bytes
                                             // coming, so the client sees silence, not a closed
                                             // connection.
                                             if (fault == Fault::Stall) server_.Hold();
                                             return false;  // close with half the body sent
                                         }
                                         // The library asks again from a new offset if more is
                                         // due, so this sends whatever remains from there.
                                         return sink.write(payload_.data() + offset, kSize - offset);
                                     });
        });
    }

    test::TempFolder temp_{"vantor_dl_"};
    // Refers into temp_, and file_ is built from it, so these three must stay in this order.
    const fs::path& dir_ = temp_.path();
    const std::string file_ = (dir_ / "data.bin.download").string();
    const std::string payload_ = test::Payload(kSize);
    std::atomic<int> hits_{0};
    std::vector<std::int64_t> sizeOnRequest_;  // written on the server's thread, read after the download ended
    test::Signal gate_;                        // pieces that a handler may send: released_, under gate_'s lock
    int released_ = 0;
    // Declared last and so destroyed first, while the payload, counters and gate that its handlers
    // use still exist.
    test::LoopbackServer server_;
};

TEST_F(WebClientExTest, TimeoutPropertyFallsBackToTenSeconds) {
    WebClientEx client;
    EXPECT_EQ(client.Timeout(), 10);
    EXPECT_FALSE(client.NeedRetry());
    for (int bad : {0, -5}) {
        client.SetTimeout(bad);
        EXPECT_EQ(client.Timeout(), 10);
    }
    client.SetTimeout(5);
    EXPECT_EQ(client.Timeout(), 5);
}

TEST_F(WebClientExTest, WholeDownloadsFinishWithAFullReport) {
    server_.http.Get("/sized", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(payload_, "application/octet-stream");
    });
    server_.http.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                // A chunked body has no length announced, so the handler itself must say when it
                // ends. Pieces of 64 KiB make 16 calls with data, and the call at offset 1,048,576
                // finishes.
                if (offset >= kSize) {
                    sink.done();
                    return true;
                }
                return sink.write(payload_.data() + offset, std::min<std::size_t>(64 * 1024, kSize - offset));
            });
    });
    server_.http.Get("/empty",
                     [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server_.Start();

    struct Case {
        const char* path;
        std::size_t size;
    };
    for (const Case c : {Case{"/sized", kSize}, Case{"/chunked", kSize}, Case{"/empty", 0}}) {
        SCOPED_TRACE(c.path);
        Watched w(5s, true);
        auto& [rec, client] = w;
        client.DownloadFileAsyncWithTimeout(server_.Url(c.path), file_, std::string("token"));
        EXPECT_EQ(client.Address(), server_.Url(c.path));
        EXPECT_EQ(std::any_cast<std::string>(client.UserToken()), "token");
        ASSERT_TRUE(rec.WaitSuccess());
        EXPECT_TRUE(client.Finish());
        EXPECT_EQ(test::ReadFile(file_), payload_.substr(0, c.size));

        std::lock_guard lock(rec.signal.mutex);
        ASSERT_EQ(rec.outcomes.size(), 1u);
        ASSERT_FALSE(rec.progress.empty());
        // The chunked reply never stated its size and the empty one has nothing to divide by, yet
        // the last report must still give 100 percent and a total equal to what was received.
        const auto& last = rec.progress.back();
        EXPECT_EQ(last.percent, 100);
        EXPECT_EQ(last.receivedBytes, static_cast<std::int64_t>(c.size));
        EXPECT_EQ(last.totalBytesToReceive, static_cast<std::int64_t>(c.size));
        EXPECT_EQ(last.filename, file_);
        for (std::size_t i = 1; i < rec.progress.size(); ++i)
            EXPECT_LE(rec.progress[i - 1].receivedBytes, rec.progress[i].receivedBytes);
        EXPECT_TRUE(rec.retriesAtTimeout.empty());
        EXPECT_EQ(client.RetryTimes(), 0);
    }
}

TEST_F(WebClientExTest, SteadyProgressKeepsTheWatchdogQuiet) {
    // Eight pieces, one each 150 ms of the watchdog's time, against a time-out of 600 ms: 1.2 s in all. The
    // watchdog's clock moves by hand and each piece leaves only once the one before was reported, so that neither
    // a slow machine nor two pieces read together can change what happens.
    constexpr int kPieces = 8;
    server_.http.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            kSize, "application/octet-stream", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // A piece is 131,072 bytes, so offset 262,144 is piece 2 and waits until released_
                // is at least 3.
                const int piece = static_cast<int>(offset / (kSize / kPieces));
                // If the gate does not open in time the transfer is broken off, so the test fails
                // and does not hang.
                if (!gate_.WaitFor([&] { return released_ > piece; })) return false;
                return sink.write(payload_.data() + offset, std::min<std::size_t>(kSize / kPieces, kSize - offset));
            });
    });
    server_.Start();
    // Declared before the client, whose clock reads it, so it is still there while the client is
    // destroyed.
    std::atomic<std::int64_t> watchMs{0};
    Watched w(600ms, true);
    auto& [rec, client] = w;
    client.SetWatchClock([&] { return Calculagraph::Clock::time_point(std::chrono::milliseconds(watchMs.load())); });
    client.DownloadFileAsyncWithTimeout(server_.Url("/drip"), file_);
    for (int piece = 0; piece < kPieces; ++piece) {
        // The piece before has been reported by now, so the watchdog should see 150 ms of silence.
        // If reports did not restart its count, the fourth step would reach 4 x 150 = 600 ms and
        // cancel the download.
        watchMs += 150;
        client.RecheckWatch();
        {
            // The handler's condition reads released_ on the server's thread, so it changes under
            // the gate's lock.
            std::lock_guard lock(gate_.mutex);
            released_ = piece + 1;
        }
        gate_.Notify();
        ASSERT_TRUE(rec.signal.WaitFor([&] { return rec.progress.size() > static_cast<std::size_t>(piece); }));
    }
    ASSERT_TRUE(rec.WaitSuccess());
    std::lock_guard lock(rec.signal.mutex);
    EXPECT_TRUE(rec.retriesAtTimeout.empty());
    EXPECT_GE(rec.progress.size(), 8u);
    EXPECT_EQ(test::ReadFile(file_), payload_);
}

TEST_F(WebClientExTest, AStallIsCancelledAndRestartedFromAnEmptyFile) {
    ServePayload("/stall", Fault::Stall, 1);
    server_.Start();
    Watched w(500ms, true);
    auto& [rec, client] = w;
    client.DownloadFileAsyncWithTimeout(server_.Url("/stall"), file_);
    ASSERT_TRUE(rec.WaitSuccess());
    EXPECT_EQ(client.RetryTimes(), 1);
    EXPECT_EQ(test::ReadFile(file_), payload_);
    std::lock_guard lock(rec.signal.mutex);
    // The restart is already counted when the time-out is reported: the handler saw 1, not 0.
    EXPECT_EQ(rec.retriesAtTimeout, (std::vector<int>{1}));
    ASSERT_EQ(rec.outcomes.size(), 2u);
    EXPECT_TRUE(rec.outcomes[0].cancelled);
    EXPECT_EQ(hits_.load(), 2);
    // The half that arrived first was gone when the restart asked again.
    EXPECT_LE(sizeOnRequest_.at(1), 0);
}

TEST_F(WebClientExTest, AFailedAttemptIsRetriedAfterTheTimeout) {
    ServePayload("/cut", Fault::Close, 1);
    std::atomic<int> missingHits{0};
    server_.http.Get("/missing-once", [&](const httplib::Request&, httplib::Response& res) {
        if (++missingHits == 1) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        } else {
            res.set_content(payload_, "application/octet-stream");
        }
    });
    server_.Start();
    for (const char* path : {"/cut", "/missing-once"}) {
        SCOPED_TRACE(path);
        Watched w(500ms, true);
        auto& [rec, client] = w;
        client.DownloadFileAsyncWithTimeout(server_.Url(path), file_);
        ASSERT_TRUE(rec.WaitSuccess());
        EXPECT_EQ(test::ReadFile(file_), payload_);
        EXPECT_EQ(client.RetryTimes(), 1);
        std::lock_guard lock(rec.signal.mutex);
        ASSERT_EQ(rec.outcomes.size(), 2u);
        EXPECT_FALSE(rec.outcomes[0].succeeded);
        EXPECT_FALSE(rec.outcomes[0].cancelled);
        EXPECT_FALSE(rec.outcomes[0].error.empty());
        // The bound leaves out the reports of the second attempt, which do reach 100 percent.
        for (std::size_t i = 0; i < rec.progressAtOutcome[0]; ++i) {  // a failed attempt never looks finished
            const auto& p = rec.progress[i];
            EXPECT_FALSE(p.percent == 100 && p.receivedBytes == p.totalBytesToReceive);
        }
    }
}

TEST_F(WebClientExTest, WithoutRetryATimeoutIsReportedOnceAndNothingRestarts) {
    server_.http.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such file", "text/plain");
    });
    std::atomic<int> goneHits{0};
    // Counts the request and returns Unhandled, so routing goes on to the handler that answers
    // 404.
    server_.http.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response&) {
        if (req.path == "/gone") ++goneHits;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Start();
    // The second address has a scheme other than HTTP. It must fail in the same way, and without a
    // request to the server, so the final count of 1 belongs to the first address.
    for (const std::string& address : {server_.Url("/gone"), std::string("file:///etc/hostname")}) {
        SCOPED_TRACE(address);
        Watched w(200ms, false);
        auto& [rec, client] = w;
        client.DownloadFileAsyncWithTimeout(address, file_);
        ASSERT_TRUE(rec.signal.WaitFor([&] { return !rec.retriesAtTimeout.empty(); }));
        std::this_thread::sleep_for(500ms);  // more than two time-outs: none follows
        EXPECT_FALSE(client.Finish());
        EXPECT_EQ(client.RetryTimes(), 0);
        std::lock_guard lock(rec.signal.mutex);
        EXPECT_EQ(rec.retriesAtTimeout, (std::vector<int>{0}));
        ASSERT_EQ(rec.outcomes.size(), 1u);
        EXPECT_FALSE(rec.outcomes[0].succeeded);
        EXPECT_FALSE(rec.outcomes[0].error.empty());
        // The text sent with the 404 must not end up in the target; a missing file and an empty
        // one are both accepted.
        EXPECT_EQ(fs::exists(file_) ? fs::file_size(file_) : 0u, 0u);
    }
    EXPECT_EQ(goneHits.load(), 1);
}

TEST_F(WebClientExTest, AFileThatCannotBeWrittenIsLoggedAndRetried) {
    server_.http.Get("/x", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(payload_, "application/octet-stream");
    });
    server_.Start();
    Watched w(200ms, true);
    auto& [rec, client] = w;
    const auto blocked = dir_ / "later";
    // The parent folder does not exist yet, so the target cannot be opened. Waiting for a time-out
    // before creating it makes sure that at least one attempt has failed.
    client.DownloadFileAsyncWithTimeout(server_.Url("/x"), (blocked / "data.bin").string());
    ASSERT_TRUE(rec.signal.WaitFor([&] { return !rec.retriesAtTimeout.empty(); }));
    fs::create_directories(blocked);  // the folder appears; a later restart gets through
    ASSERT_TRUE(rec.WaitSuccess());
    EXPECT_EQ(test::ReadFile(blocked / "data.bin"), payload_);
    // Several time-outs may pass before the folder is there, so the exact count is left open.
    EXPECT_GE(client.RetryTimes(), 1);
}

TEST_F(WebClientExTest, DestroyingAStalledClientEndsAtOnce) {
    ServePayload("/stall", Fault::Stall, 1);
    server_.Start();
    // Held by pointer so that the test can choose the moment of destruction and time it.
    auto w = std::make_unique<Watched>(10s, true);
    w->client.DownloadFileAsyncWithTimeout(server_.Url("/stall"), file_);
    // A report proves that the transfer is under way; without this wait the client might be
    // destroyed before it had connected.
    ASSERT_TRUE(w->rec.signal.WaitFor([&] { return !w->rec.progress.empty(); }));
    const auto start = std::chrono::steady_clock::now();
    w.reset();
    // Far below the 10 s time-out, so a destructor that waited for the watchdog would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
}  // namespace vantor
