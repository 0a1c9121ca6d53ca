#pragma once
// The thread that runs every HTTP request of the engine. Each finished request is handed, with its outcome, to the
// main thread (the engine's posted work); requests still open when the engine shuts down end without a call.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "net/http_request.h"

namespace vantor {

/// What came back for one request.
struct HttpResult {
    /// False when no response arrived (no connection, a failed transfer, a time-out).
    bool responded = false;
    std::int32_t status = 0;
    /// The status line's reason text; empty where the protocol has none.
    std::string message;
    std::vector<std::uint8_t> body;
    /// The transfer's error, when no response arrived.
    std::string error;
};

class HttpWorker : public engine::Service {
  public:
    explicit HttpWorker(engine::Engine& engine);
    /// Stops the thread at once; open requests are dropped on the calling thread.
    ~HttpWorker() override;
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    /// The running engine's worker.
    static HttpWorker& Current();

    /// Any thread. `done` runs on the main thread, once, with the outcome; it is destroyed there too.
    void Submit(std::shared_ptr<const HttpRequest> request, std::function<void(HttpResult)> done);

    /// The reason text of a status line ("HTTP/1.1 404 Not Found" gives "Not Found"), or none when it is not one.
    static std::optional<std::string> ReasonOf(std::string_view headerLine);

  private:
    struct Transfer;
    void Run();
    void Finish(Transfer& t);

    engine::Engine& engine_;
    std::mutex lock_;
    bool stop_ = false;                                // under lock_
    std::vector<std::unique_ptr<Transfer>> incoming_;  // under lock_
    std::vector<std::unique_ptr<Transfer>> open_;      // the thread's alone
    void* multi_ = nullptr;
    std::thread thread_;
};

}  // namespace vantor
