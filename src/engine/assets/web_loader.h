#pragma once
// The engine's web loader: one address read on a thread of its own, the result delivered on the main thread as a
// Future that a routine awaits. Addresses: "http://" and "https://" (certificates verified), "file://" + path,
// "jar:file://" + APP + "!/assets/" + name (the packaged resources, read from APP/StreamingAssets/name), and bare
// paths.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"

namespace engine {

/// What a load gave.
struct WebResult {
    bool ok = false;         ///< the whole body arrived (status 2xx for http)
    long status = 0;         ///< the HTTP status; 0 for files
    std::string error;       ///< why it failed; empty when ok
    std::string text;        ///< the body (empty for a load into a file)
    std::int64_t bytes = 0;  ///< bytes received
};

/// Where an address points when it names a local file; nothing for http and https.
std::optional<std::string> LocalPathOfAddress(const std::string& address);

class WebLoader : public Service {
  public:
    explicit WebLoader(Engine& engine) : engine_(engine) {}
    /// Ends the running loads (a transfer is cancelled) and joins their threads.
    ~WebLoader() override;

    /// Reads the whole address into memory.
    Future<WebResult> Load(std::string address);
    /// Streams the address into `path` (created or truncated), so a large file never sits in memory.
    Future<WebResult> LoadToFile(std::string address, std::string path);

    /// Seconds without a received byte before an http load fails; 0 means 30.
    int stallSeconds = 30;

  private:
    Future<WebResult> Run(std::string address, std::string path, bool toFile);
    WebResult Fetch(const std::string& address, const std::string& path, bool toFile);
    void Reap();

    Engine& engine_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Job> jobs_;
};

}  // namespace engine
