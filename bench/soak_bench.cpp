// The packaged sample, 100,000 fixed-step frames of its busiest paths (bench/soak/Soak.lua): resident memory at the
// end against resident memory after the first thousand frames.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "bench.h"
#include "loopback.h"
#include "sample_copy.h"

namespace {

namespace fs = std::filesystem;

/// A game server that takes every connection and reads what it is sent until the peer goes.
class SilentServer {
  public:
    SilentServer() : thread_([this] { Serve(); }) {}
    ~SilentServer() {
        stop_ = true;
        thread_.join();
    }
    int port() const { return listener_.port; }

  private:
    void Serve() {
        std::vector<pollfd> fds{{listener_.fd, POLLIN, 0}};
        char buf[4096];
        while (!stop_) {
            if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
            for (std::size_t i = fds.size(); i-- > 1;) {
                if (!fds[i].revents) continue;
                if (::read(fds[i].fd, buf, sizeof buf) <= 0) {
                    ::close(fds[i].fd);
                    fds.erase(fds.begin() + static_cast<long>(i));
                }
            }
            if (fds[0].revents & POLLIN) fds.push_back({::accept(listener_.fd, nullptr, nullptr), POLLIN, 0});
        }
        for (std::size_t i = 1; i < fds.size(); ++i) ::close(fds[i].fd);
    }
    bench::Listener listener_;  // made before the thread that serves it
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::vector<bench::Result> Soak() {
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    bench::TempFolder tmp("vantor-bench-soak-");
    const fs::path root = tmp.path, app = root / "app";
    CopySample(app);
    SilentServer server;

    // A bundle with one object, the soak script after the game's, and no version check.
    fs::create_directories(app / "Assets/Soak");
    std::ofstream(app / "Assets/Soak/Crate.prefab") << R"({"objects": [{"name": "Crate"}]})";
    std::ifstream script(fs::path(VANTOR_SOURCE_DIR) / "bench/soak/Soak.lua");
    std::ofstream(app / "Vantor/Lua/Logic/Soak.lua")
        << "local SOAK_OUT, SOAK_PORT, SOAK_FIRST, SOAK_LAST = \"" << (root / "memory.txt").string() << "\", "
        << server.port() << ", 1000, 100000\n"
        << script.rdbuf();
    std::ofstream(app / "Vantor/Lua/Logic/Game.lua", std::ios::app) << "\nrequire(\"Logic.Soak\")\n";
    auto scene = nlohmann::json::parse(std::ifstream(app / "Scenes/Phone.json"));
    scene["objects"][0]["components"][0]["m_bUpdateMode"] = false;
    std::ofstream(app / "Scenes/Phone.json") << scene.dump(2);

    bench::RunChild({(bin / "vantor-tool").string(), "release", app.string(), "--version", "1.0.0"});
    // The start-up flow takes its own frames; the script quits at its last.
    bench::RunChild({(bin / "vantor").string(), app.string(), "--scene", "Scenes/Phone.json", "--platform", "android",
                     "--data", (root / "data").string(), "--headless", "--fixed-step", "--frames", "120000", "--sdk",
                     "isUseLocalConf=false"});
    double first = 0, last = 0;
    std::ifstream(root / "memory.txt") >> first >> last;
    if (first == 0 || last == 0) std::fprintf(stderr, "soak: the sample did not reach its last frame\n");
    return {{"100,000 frames of forms, bundles, reconnects: memory (floor: at frame 1,000)", last / 1024, first / 1024,
             1, "MiB", true}};
}

bench::Registrar reg("soak", Soak);

}  // namespace
