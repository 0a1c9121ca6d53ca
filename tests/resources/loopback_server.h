#pragma once
// A loopback HTTP server for download tests: routes are added before Start, handlers may hold a reply open until
// the test ends, and every wait has a deadline.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "support/files.h"

namespace vantor::test {

/// Bytes that differ at every offset of a small window, so a shifted or repeated piece shows.
inline std::string Payload(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return s;
}

/// Waits on a condition with a deadline; `Notify` after every change of what the condition reads.
class Signal {
  public:
    template <class Pred>
    bool WaitFor(Pred pred, std::chrono::milliseconds deadline = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex);
        return cv.wait_for(lock, deadline, pred);
    }
    void Notify() { cv.notify_all(); }
    std::mutex mutex;

  private:
    std::condition_variable cv;
};

class LoopbackServer {
  public:
    httplib::Server http;

    ~LoopbackServer() {
        {
            std::lock_guard lock(holdMutex_);
            released_ = true;
        }
        holdCv_.notify_all();
        http.stop();
        if (thread_.joinable()) thread_.join();
    }

    /// Binds a free loopback port and serves on a thread. Connections are accepted from the moment it returns.
    void Start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    /// Keeps a handler from returning until the server is torn down.
    void Hold() {
        std::unique_lock lock(holdMutex_);
        holdCv_.wait(lock, [this] { return released_; });
    }

  private:
    int port_ = 0;
    std::thread thread_;
    std::mutex holdMutex_;
    std::condition_variable holdCv_;
    bool released_ = false;
};

}  // namespace vantor::test
