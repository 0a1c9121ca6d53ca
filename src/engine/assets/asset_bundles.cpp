/*
 * Opens asset bundles, at once on the caller's thread or through a worker of two threads, and
 * keeps the list of open ones. Both ways read the header and index with the same helper, refuse a
 * name that is already open and then append to the shared list. An asynchronous open does its file
 * work in a worker job and posts the rest to the engine, so that only the posted step touches the
 * list. Jobs refer to the shared state weakly, because that state owns the worker that holds them.
 */
#include "engine/assets/asset_bundles.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_shared.h"
#include "engine/core/log.h"

namespace engine {
namespace detail {

BundleFile::BundleFile(std::string path, std::uint64_t base) : path_(std::move(path)), base_(base) {
    // Opening at the end makes the first tellg the file's size.
    in_.open(path_, std::ios::binary | std::ios::ate);
    if (!in_) throw BundleFormatError(fmt::format("{}: cannot open the file", path_));
    auto end = in_.tellg();
    if (end < 0) throw BundleFormatError(fmt::format("{}: cannot read the file's size", path_));
    size_ = static_cast<std::uint64_t>(end);
}

std::vector<std::uint8_t> BundleFile::Read(std::uint64_t offset, std::uint64_t length) {
    // Compares by subtracting, since adding these unsigned values could wrap round. With size 100,
    // base 40 and offset 50, a length of 10 passes and 11 throws.
    if (base_ > size_ || offset > size_ - base_ || length > size_ - base_ - offset)
        throw BundleFormatError(fmt::format("{}: bundle at {} is cut short", path_, base_));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    // The threads share one stream position, so the seek and the read must happen under one lock.
    std::lock_guard lock(mutex_);
    // A failed earlier read leaves the stream in a failed state, in which the seek and read would
    // fail too.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(base_ + offset));
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(length));
    if (!in_) throw BundleFormatError(fmt::format("{}: read failed in the bundle at {}", path_, base_));
    return out;
}

BundleWorker::BundleWorker(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

// A job that is already running finishes before the join returns. The lock is released before
// joining because each thread needs it to see stop_.
BundleWorker::~BundleWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void BundleWorker::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BundleWorker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // The condition also covers spurious wake-ups and jobs queued before the thread began
            // to wait.
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so the other threads can take jobs meanwhile. An exception that
        // escaped a job would end the process.
        job();
    }
}

void BundleShared::Post(std::function<void()> fn) {
    // Once the engine pointer is cleared, the function is dropped without being run.
    if (engine) engine->Post(std::move(fn));
}

// Matches by address. This may release the last reference, so a caller that goes on using the
// bundle must hold its own.
void BundleShared::Forget(const AssetBundle* bundle) {
    std::erase_if(open, [bundle](const std::shared_ptr<AssetBundle>& b) { return b.get() == bundle; });
}

}  // namespace detail

namespace {

using detail::BundleShared;

// Reads the header and index of the bundle at `offset`; any thread.
std::pair<std::shared_ptr<detail::BundleFile>, BundleIndex> OpenIndex(const std::string& address,
                                                                      std::uint64_t offset) {
    auto file = std::make_shared<detail::BundleFile>(BundleFilePath(address), offset);
    try {
        // Must come before the subtraction, which would wrap to a huge size for an offset past the
        // end.
        if (offset > file->size())
            throw BundleFormatError(fmt::format("offset {} is past the end of the file", offset));
        const std::uint64_t available = file->size() - offset;
        if (available < kBundleHeaderSize) throw BundleFormatError("not an asset bundle: shorter than its header");
        auto head = file->Read(0, kBundleHeaderSize);
        auto header = ParseBundleHeader(head, available);
        auto index = file->Read(kBundleHeaderSize, header.indexSize);
        return {file, ParseBundleIndex(header, index)};
    } catch (const BundleFormatError& e) {
        throw BundleFormatError(fmt::format("{} (bundle at {}): {}", file->path(), offset, e.what()));
    }
}

}  // namespace

std::string BundleFilePath(const std::string& address) {
    constexpr std::string_view kScheme = "file://";
    if (address.compare(0, kScheme.size(), kScheme) == 0) return address.substr(kScheme.size());
    return address;
}

AssetBundles::AssetBundles(Engine& engine) : shared_(std::make_shared<BundleShared>()) {
    shared_->engine = &engine;
    shared_->worker = std::make_unique<detail::BundleWorker>(2);
    RegisterManifestKind(engine.Get<AssetTypes>());
}

AssetBundles::~AssetBundles() {
    shared_->worker.reset();  // joins: no job posts after this
    // Cleared only after the join, because a running job may still read it in Post.
    shared_->engine = nullptr;
}

std::shared_ptr<AssetBundle> AssetBundles::LoadFromFile(const std::string& address, std::uint64_t offset) {
    auto [file, index] = OpenIndex(address, offset);
    // The name is known only from the index, so a duplicate is found after the file has been read.
    if (Find(index.name))
        throw BundleFormatError(fmt::format("{}: a bundle named \"{}\" is already open", file->path(), index.name));
    auto bundle = std::make_shared<AssetBundle>(shared_, file, std::move(index));
    shared_->open.push_back(bundle);
    return bundle;
}

Future<std::shared_ptr<AssetBundle>> AssetBundles::LoadFromFileAsync(const std::string& address, std::uint64_t offset) {
    // Completed from a call that already runs on the main thread, so it needs no second hop.
    Promise<std::shared_ptr<AssetBundle>> promise([](const std::function<void()>& fn) { fn(); });
    auto future = promise.GetFuture();
    std::weak_ptr<BundleShared> weak = shared_;
    shared_->worker->Submit([weak, address, offset, promise]() mutable {
        std::shared_ptr<detail::BundleFile> file;
        BundleIndex index;
        std::string error;
        try {
            std::tie(file, index) = OpenIndex(address, offset);
        } catch (const std::exception& e) {
            error = e.what();
        }
        auto shared = weak.lock();
        if (!shared) return;
        shared->Post([weak, file, index = std::move(index), error, promise]() mutable {
            auto s = weak.lock();
            if (!s) return;
            if (error.empty()) {
                // Checked in this step rather than in the job, since another open of the same name
                // may have finished in between.
                for (auto& b : s->open) {
                    if (b->name() == index.name) {
                        error = fmt::format("{}: a bundle named \"{}\" is already open", file->path(), index.name);
                        break;
                    }
                }
            }
            if (!error.empty()) {
                LogError("{}", error);
                promise.Complete(nullptr);
                return;
            }
            auto bundle = std::make_shared<AssetBundle>(s, file, std::move(index));
            // Listed before the promise completes, so code run by the completion can already find
            // the bundle.
            s->open.push_back(bundle);
            promise.Complete(bundle);
        });
    });
    return future;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundles::GetAllLoadedAssetBundles() const {
    return shared_->open;
}

std::shared_ptr<AssetBundle> AssetBundles::Find(const std::string& name) const {
    for (auto& b : shared_->open)
        if (b->name() == name) return b;
    return nullptr;
}

// Splits at the first '#': "ui/common#icon" loads "icon" from "ui/common", and any later '#' stays
// in the asset name. Without a '#' the result is null.
std::shared_ptr<Object> AssetBundles::ResolveReference(const std::string& reference, const ClassInfo& cls) const {
    auto hash = reference.find('#');
    if (hash == std::string::npos) return nullptr;
    auto bundle = Find(reference.substr(0, hash));
    return bundle ? bundle->LoadAsset(reference.substr(hash + 1), cls) : nullptr;
}

}  // namespace engine
