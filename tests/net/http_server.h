#pragma once
// An HTTP server on 127.0.0.1 for the request tests; routes are added before Start.
#include <string>
#include <thread>

#include <httplib.h>

namespace nettest {

class HttpServer {
  public:
    httplib::Server http;

    ~HttpServer() {
        http.stop();
        if (thread_.joinable()) thread_.join();
    }
    void Start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::yield();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  private:
    int port_ = 0;
    std::thread thread_;
};

}  // namespace nettest
