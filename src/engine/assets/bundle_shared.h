#pragma once
// Internals shared by the open-bundle list, its bundles and the worker. Not for use outside engine/assets.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Engine;
class AssetBundle;

namespace detail {

/// One bundle's file, read at absolute positions from any thread.
class BundleFile {
  public:
    /// Throws BundleFormatError when the file cannot be opened.
    BundleFile(std::string path, std::uint64_t base);
    const std::string& path() const { return path_; }
    std::uint64_t base() const { return base_; }
    std::uint64_t size() const { return size_; }
    /// `length` bytes at `offset` from the bundle's start; throws BundleFormatError when the file is shorter.
    std::vector<std::uint8_t> Read(std::uint64_t offset, std::uint64_t length);

  private:
    std::string path_;
    std::uint64_t base_;
    std::uint64_t size_ = 0;
    std::mutex mutex_;
    std::ifstream in_;
};

/// Reads and decodes off the main thread. Jobs still queued when it stops are dropped.
class BundleWorker {
  public:
    explicit BundleWorker(int threads);
    ~BundleWorker();
    void Submit(std::function<void()> job);

  private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

struct BundleShared {
    Engine* engine = nullptr;
    std::unique_ptr<BundleWorker> worker;
    // Main thread only.
    std::vector<std::shared_ptr<AssetBundle>> open;  // held open until unloaded
    /// Runs `fn` on the main thread (through the engine's queue).
    void Post(std::function<void()> fn);
    void Forget(const AssetBundle* bundle);
};

}  // namespace detail
}  // namespace engine
