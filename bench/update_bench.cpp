// A hot update of 256 MiB in four bundles, from a loopback file server to a started game: the time it adds to a start,
// against curl fetching the same files from the same server and md5sum reading them; and the longest frame while it
// downloads and is checked, beside the longest frame of a warm start with nothing new.
#include <fcntl.h>
#include <unistd.h>
#include "sample_copy.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench.h"
#include "common/app_const.h"
#include "common/settings.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_file.h"
#include "host/register.h"
#include "loopback.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::ReadFile;
using Clock = std::chrono::steady_clock;

constexpr int kBundles = 4;
constexpr std::size_t kBundleText = std::size_t{64} << 20;

/// Printable text of `n` bytes, different for each salt.
void WriteText(const fs::path& p, std::size_t n, char salt) {
    std::string block(1 << 20, ' ');
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    for (std::size_t done = 0; done < n; done += block.size()) {
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>('a' + (i * 7 + done / block.size() + static_cast<std::size_t>(salt)) % 26);
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), n - done)));
    }
}

/// One start of the game, run in this process so that each frame can be timed.
struct Start {
    bool handedOver = false;
    double seconds = 0;    // from the start scene's load to the hand-over
    double longestMs = 0;  // the longest frame, but the first (the scene's start) and the hand-over's own
    int frames = 0;
};

}  // namespace

/// One start of the application, in a process of its own, frames paced at the game's 30 a second as on a device;
/// how it went is written to `report`.
int bench::PlayUpdateChild(const char* appDir, const char* dataDir, const char* settings, const char* reportPath) {
    const fs::path app(appDir), data(dataDir), report(reportPath);
    {
        engine::Device d;
        d.platform = engine::Platform::Android;
        d.dataPath = app.string();
        d.persistentDataPath = data.string();
        d.temporaryCachePath = (data / "cache").string();
        d.sdk = {{"packageName", "com.mirt.sample"}};
        Start s;
        {
            engine::Engine e(std::move(d));
            vantor::RegisterAllClasses(e.classes());
            e.Get<vantor::Settings>().Load(settings);
            vantor::AppConst::PakEncryptKey = e.Get<vantor::Settings>().RequireText("PakEncryptKey");
            vantor::AppConst::AesCommonKey = e.Get<vantor::Settings>().RequireText("AesCommonKey");
            vantor::AppConst::EnablePakFile = false;
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
            const auto t0 = Clock::now();
            engine::LoadScene(e, "Scenes/Start.json");
            auto next = t0;
            while (!e.quitRequested() && Clock::now() - t0 < std::chrono::seconds(120)) {
                const auto f0 = Clock::now();
                e.Frame(1.0 / 30);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
                if (s.frames > 0 && !e.quitRequested()) s.longestMs = std::max(s.longestMs, ms);
                ++s.frames;
                next += period;
                std::this_thread::sleep_until(next);
            }
            s.handedOver = e.quitRequested();
            s.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            e.Shutdown();
        }
        std::ofstream(report) << s.handedOver << ' ' << s.seconds << ' ' << s.longestMs << ' ' << s.frames;
    }
    return 0;
}

namespace {

/// Plays the application once in a fresh process of this program (a forked copy would inherit its worker threads'
/// state without the threads), and reports how it went. The child's output goes to player.out.
Start Play(const fs::path& app, const fs::path& data, const std::string& settings) {
    fs::path report = app.parent_path() / "start.txt";
    fs::remove(report);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open((app.parent_path() / "player.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execl("/proc/self/exe", "vantor_bench", "--update-child", app.c_str(), data.c_str(), settings.c_str(),
              report.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bench::Wait(pid);
    Start s;
    std::ifstream in(report);
    in >> s.handedOver >> s.seconds >> s.longestMs >> s.frames;
    return s;
}

int Release(const fs::path& app, const std::string& args) {
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    std::string cmd =
        "'" + (bin / "vantor-tool").string() + "' release '" + app.string() + "' --loose " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

/// The records of `after`'s list whose digest differs from those of `before`'s.
std::vector<nlohmann::json> Changed(const fs::path& before, const fs::path& after) {
    const auto was = nlohmann::json::parse(ReadFile(before)), is = nlohmann::json::parse(ReadFile(after));
    std::map<std::string, std::string> old;
    for (auto& r : was["files"]) old[r["file"].get<std::string>()] = r["md5"].get<std::string>();
    std::vector<nlohmann::json> changed;
    for (auto& r : is["files"])
        if (old[r["file"].get<std::string>()] != r["md5"].get<std::string>()) changed.push_back(r);
    return changed;
}

std::vector<bench::Result> Update() {
    auto failed = [](const std::string& why) {
        return std::vector<bench::Result>{{"256 MiB update: " + why, std::nan(""), 1, 1.5, "s"}};
    };
    bench::TempFolder tmp("vantor_update_");
    const fs::path app = tmp.path / "app", data = tmp.path / "data", site = tmp.path / "site";
    fs::create_directories(site);
    bench::FileServer server(site);
    if (!server.ok()) return failed("the file server did not start");

    CopySample(app);
    std::ofstream(app / "Scenes/Start.json") << R"({ "objects": [ { "name": "GameManager", "components": [
        { "type": "Main", "m_bEditorMode": false, "m_bDebugMode": false, "m_bUpdateMode": true,
          "m_bLuaBundleMode": true } ] } ] })";
    std::ofstream(app / "Vantor/Lua/Logic/Game.lua") << "Game = {}\nfunction Game.OnInitOK() Engine.Quit(0) end\n";
    std::ofstream(app / "gameconf.json") << nlohmann::json{{"versionUrl", server.Url("version.json")}}.dump();
    auto conf = nlohmann::json::parse(ReadFile(app / "app.json"));
    const std::string settings = conf["settings"].dump();
    // Four bundles, small in the packaged version and 64 MiB each in the update.
    auto bundles = [&](std::size_t size, char salt) {
        for (int b = 0; b < kBundles; ++b)
            WriteText(app / ("Assets/Big" + std::to_string(b) + "/Text.txt"), size, static_cast<char>(salt + b));
    };
    bundles(1024, 'a');
    if (Release(app, "--version 1.0.0") != 0 || Release(app, "--version 1.0.0 --out '" + site.string() + "'") != 0)
        return failed("the release of 1.0.0 failed");

    // The first start extracts; the warm one after it finds nothing new, and its longest frame is the floor.
    if (!Play(app, data, settings).handedOver) return failed("the first start did not hand over");
    Start idle = Play(app, data, settings);
    if (!idle.handedOver) return failed("the warm start did not hand over");

    bundles(kBundleText, 'n');
    if (Release(app, "--version 1.0.1 --out '" + site.string() + "'") != 0)
        return failed("the release of 1.0.1 failed");
    auto changed = Changed(site / "1.0.0/fileversion.json", site / "1.0.1/fileversion.json");
    std::size_t bytes = 0;
    for (auto& r : changed) bytes += r["length"].get<std::size_t>();
    if (bytes < (std::size_t{kBundles} * kBundleText))
        return failed("the update carries " + std::to_string(bytes) + " bytes, less than 256 MiB");

    // The floor: the same files fetched by curl in one run, then read by md5sum.
    fs::path fetched = tmp.path / "curl";
    fs::create_directories(fetched);
    std::vector<std::pair<std::string, fs::path>> fetches;
    std::vector<std::string> sum = {"md5sum"};
    for (std::size_t i = 0; i < changed.size(); ++i) {
        auto name = changed[i]["file"].get<std::string>();
        fetches.emplace_back(server.Url("1.0.1" + name), fetched / std::to_string(i));
        sum.push_back((fetched / std::to_string(i)).string());
    }
    double floor = 1e300;
    for (int round = 0; round < 3; ++round) {
        auto t0 = Clock::now();
        if (bench::CurlDownload(fetches) < 0 || bench::Wait(bench::Spawn(sum)) != 0) return failed("curl failed");
        floor = std::min(floor, std::chrono::duration<double>(Clock::now() - t0).count());
    }

    // The update itself, three times from the same packaged state.
    Start best{false, 1e300, 0, 0};
    double longest = 0;
    fs::path extracted = tmp.path / "extracted";
    fs::remove_all(extracted);
    fs::copy(data, extracted, fs::copy_options::recursive);
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(data);
        fs::copy(extracted, data, fs::copy_options::recursive);
        Start s = Play(app, data, settings);
        if (!s.handedOver || ReadFile(data / "mirt/version") != "1.0.1")
            return failed("the update did not arrive:\n" + ReadFile(tmp.path / "player.out"));
        if (s.seconds < best.seconds) best = s;
        longest = std::max(longest, s.longestMs);
    }
    std::fprintf(stderr, "  (the update took %d frames; the warm start %d)\n", best.frames, idle.frames);
    // What the update adds to a start: the same start with nothing new takes the warm start's time.
    return {
        {"256 MiB update: what it adds to a start (curl -o and md5sum)", best.seconds - idle.seconds, floor, 1.5, "s"},
        {"longest frame during that update (of a warm start)", longest, idle.longestMs, 50, "ms", false, true}};
}

bench::Registrar reg("update", Update);

}  // namespace
