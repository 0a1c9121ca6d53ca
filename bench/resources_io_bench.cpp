// A large download over loopback against curl fetching the same file from the same server, with the memory it
// holds; and the longest frame's loader work while 200 bundles load, against the longest idle frame.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench.h"
#include "engine/assets/asset_bundle_format.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "loopback.h"
#include "resources/resource_manager.h"
#include "resources/web_client_ex.h"

namespace {

namespace fs = std::filesystem;
using bench::CurlDownload;
using bench::FileServer;
using bench::TempFolder;
using bench::WriteFile;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // The second field of statm counts resident pages, not bytes, hence the multiplication by the
    // page size.
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// One WebClientEx download: its seconds and the most resident memory it added, or seconds -1 on failure.
struct Fetch {
    // Stays negative unless the download reports success, so callers test for a value below zero.
    double seconds = -1;
    double grownMiB = 0;
};
// Turns the asynchronous download into a blocking call: the completion handler sets the flags
// under the mutex and wakes this thread, while a sampler thread records the memory peak. The
// mutex, condition variable and flags are declared before the client and so are destroyed after
// it; a handler running during the client's destruction would still find them.
Fetch Download(const std::string& url, const fs::path& to) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false, succeeded = false;
    vantor::WebClientEx client;
    client.SetTimeout(10);
    client.DownloadFileCompleted.Add([&](vantor::WebClientEx&, const vantor::DownloadOutcome& o) {
        std::lock_guard lock(m);
        done = true;
        succeeded = o.succeeded;
        cv.notify_all();
    });
    std::atomic<bool> sampling{true};
    const long before = ResidentBytes();
    // Starting from the level before the download keeps the growth from ever being negative.
    std::atomic<long> peak{before};
    std::thread sampler([&] {
        while (sampling.load()) {
            // Load, compare and store are separate operations, which loses no update because only
            // this thread writes the peak. A rise and fall between two samples, about 2 ms apart,
            // goes unseen.
            peak.store(std::max(peak.load(), ResidentBytes()));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto t0 = Clock::now();
    client.DownloadFileAsyncWithTimeout(url, to.string());
    Fetch f;
    {
        std::unique_lock lock(m);
        // The predicate covers a completion that arrives before the wait begins, as well as
        // spurious wake-ups. After 20 seconds without one the wait gives up, and seconds keeps its
        // -1.
        cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; });
        if (succeeded) f.seconds = Since(t0);
    }
    sampling.store(false);
    // The sampler refers to locals of this function and must end before they do; joining first
    // also makes the peak final when it is read.
    sampler.join();
    f.grownMiB = static_cast<double>(peak.load() - before) / (1 << 20);
    return f;
}

std::vector<bench::Result> LoopbackDownload() {
    constexpr std::size_t kLarge = std::size_t{256} << 20, kSmall = std::size_t{16} << 20;
    TempFolder tmp("vantor_download_");
    const fs::path served = tmp.path / "served", fetched = tmp.path / "fetched";
    fs::create_directories(served);
    fs::create_directories(fetched);
    WriteFile(served / "large.bin", kLarge);
    WriteFile(served / "small.bin", kSmall);
    FileServer server(served);
    if (!server.ok()) return {{"256 MiB download over loopback: file server did not start", -1, 1, 1.3, "s"}};

    Download(server.Url("small.bin"), fetched / "warm.bin");  // the transfer library's first use is not measured
    double ours = 1e300, curl = 1e300, grownLarge = 0, grownSmall = 1e300;
    for (int r = 0; r < 3; ++r) {
        // The two clients take turns within each round, so a slow spell on the machine is likelier
        // to touch both than to favour one.
        const Fetch f = Download(server.Url("large.bin"), fetched / "ours.bin");
        const double c = CurlDownload(server.Url("large.bin"), fetched / "curl.bin");
        // The size is compared as well, so a truncated file is not taken for a fast download.
        if (f.seconds < 0 || c < 0 || fs::file_size(fetched / "ours.bin") != kLarge)
            return {{"256 MiB download over loopback: a download failed", -1, 1, 1.3, "s"}};
        ours = std::min(ours, f.seconds);
        curl = std::min(curl, c);
        // The harshest pairing is kept: the most memory any large download added against the least
        // any small one did. A client that held the whole body would add about 256 MiB against 16.
        grownLarge = std::max(grownLarge, f.grownMiB);
        grownSmall = std::min(grownSmall, Download(server.Url("small.bin"), fetched / "small.bin").grownMiB);
    }
    return {{"256 MiB download over loopback with WebClientEx (curl -o)", ours, curl, 1.3, "s"},
            {"resident memory added by a 256 MiB download (by a 16 MiB one)", grownLarge, grownSmall, 4, "MiB", true}};
}

std::vector<std::uint8_t> Pattern(std::size_t n, std::size_t seed) {
    std::vector<std::uint8_t> b(n);
    // Letters run from a to z and wrap round, starting at the seed: seed 25 gives z, a, b and so
    // on.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>('a' + (seed + i) % 26);
    return b;
}

// A loose bundle file as the loader reads it: ten bytes of prefix, then the bundle.
void WriteBundleFile(const fs::path& dir, const std::string& path, const std::vector<engine::BundleSource>& assets,
                     const std::vector<std::string>& deps) {
    auto bytes = engine::WriteBundle(path, deps, assets);
    fs::create_directories((dir / path).parent_path());
    std::ofstream out(dir / path, std::ios::binary);
    // These ten characters must match the assetBundleOffset of 10 set below; change one and the
    // other has to follow.
    out << "0123456789";
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<bench::Result> BundleLoadFrames() {
    constexpr int kBundles = 200, kShared = 10, kAssets = 8;
    constexpr std::size_t kAssetBytes = 8 << 10;
    TempFolder tmp("vantor_bundles_");
    std::vector<engine::AssetBundleManifest::Bundle> graph;
    std::vector<std::string> paths;
    auto textBundle = [&](const std::string& path, const std::vector<std::string>& deps) {
        std::vector<engine::BundleSource> assets;
        // Eight texts of 8 KiB make 64 KiB a bundle. The seed moves on with the number of paths so
        // far, so neighbouring ui bundles differ, while the shared ones, written while that list
        // is empty, hold the same texts.
        for (int a = 0; a < kAssets; ++a)
            assets.push_back({"t" + std::to_string(a), "TextAsset", Pattern(kAssetBytes, paths.size() + a)});
        WriteBundleFile(tmp.path, path, assets, deps);
        graph.push_back({path, deps});
    };
    // Ten shared bundles, each the dependency of a twentieth of the others.
    for (int s = 0; s < kShared; ++s) textBundle("shared/s" + std::to_string(s), {});
    // Bundle 37, for example, becomes ui/b037 and depends on shared/s7, as do 7, 17 and so on up
    // to 197: twenty bundles for each shared one.
    for (int b = 0; b < kBundles; ++b) {
        char name[32];
        std::snprintf(name, sizeof name, "ui/b%03d", b);
        paths.push_back(name);
        textBundle(name, {"shared/s" + std::to_string(b % kShared)});
    }
    // The manifest is built only now because the graph gains an entry with each textBundle call; a
    // bundle added later would be missing from it.
    const std::string json = engine::AssetBundleManifest(graph).ToJson();
    WriteBundleFile(tmp.path, vantor::ResourceManager::kManifestBundle,
                    {{"AssetBundleManifest", "AssetBundleManifest", {json.begin(), json.end()}}}, {});

    engine::Engine e;
    e.logger().SetEcho(false);
    auto* rm = e.scene().Create("GameManager")->AddComponent<vantor::ResourceManager>();
    vantor::ResourceSettings s;
    s.enablePakFile = false;
    s.editorMode = false;
    s.assetBundleOffset = 10;
    s.relativePath = [&] { return "file://" + tmp.path.string() + "/"; };
    s.redirect = [](const std::string& p) { return p; };
    rm->Configure(s);

    // A frame as the game steps it: the frame's own work, then the rest of a 60 Hz frame's time for others.
    auto step = [&] {
        // The clock covers e.Frame alone. The sleep comes after the reading, so it gives other
        // threads time to run without counting as frame time.
        const auto t0 = Clock::now();
        e.Frame(1.0 / 60);
        const double ms = Since(t0) * 1e3;
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
        return ms;
    };
    bool ready = false;
    rm->Initialize([&] { ready = true; });
    // Frames must keep running while the manifest loads. Each step sleeps at least a millisecond,
    // so the limit allows three seconds or more.
    for (int i = 0; i < 3000 && !ready; ++i) step();
    if (!ready) return {{"longest frame while 200 bundles load: the manifest did not load", -1, 0, 4, "ms", true}};

    double idle = 0;
    // The longest of 120 idle frames is kept, not the mean, because the figure it is set against
    // is a longest frame too.
    for (int i = 0; i < 120; ++i) idle = std::max(idle, step());

    int served = 0;
    double longest = 0;
    int frames = 0;
    const auto t0 = Clock::now();
    {
        // The requests are made inside the first frame, as a script would make them.
        const auto r0 = Clock::now();
        for (auto& p : paths)
            rm->LoadTextAsset(
                p, {"t0", "t7"},
                [&](const vantor::ResourceManager::AssetList& l) {
                    // Asks for the first and last of the eight texts, and counts a bundle only
                    // when both came back non-null.
                    if (l.size() == 2 && l[0] && l[1]) ++served;
                },
                false);
        longest = Since(r0) * 1e3 + step();
        frames = 1;
    }
    while (served < kBundles && Since(t0) < 10) {
        longest = std::max(longest, step());
        ++frames;
    }
    // An incomplete load is reported as -1, since its longest frame would describe less work than
    // the 200 bundles.
    if (served < kBundles)
        return {{"longest frame while 200 bundles load: not all were served", -1, idle, 4, "ms", true}};
    std::fprintf(stderr, "  (200 bundles served in %d frames, %.0f ms)\n", frames, Since(t0) * 1e3);
    return {{"longest frame's loader work while 200 bundles load (idle frame)", longest, idle, 4, "ms", true}};
}

bench::Registrar reg1("resources", LoopbackDownload);
bench::Registrar reg2("resources", BundleLoadFrames);

}  // namespace
