// Headless fixed-step start to Game.OnInitOK, against an empty program linked to the same libraries.
#include "sample_copy.h"
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench.h"

namespace {

struct Run {
    double seconds;
    double maxRssMiB;
};

Run Spawn(std::vector<std::string> args) {
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int devnull = ::open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return {s, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

Run Best(const std::vector<std::string>& args) {
    Run best{1e9, 1e9};
    for (int i = 0; i < 7; ++i) {
        auto r = Spawn(args);
        best.seconds = std::min(best.seconds, r.seconds);
        best.maxRssMiB = std::min(best.maxRssMiB, r.maxRssMiB);
    }
    return best;
}

std::vector<bench::Result> Startup() {
    namespace fs = std::filesystem;
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path app = fs::temp_directory_path() / "vantor-bench-app";
    fs::remove_all(app);
    CopySample(app);
    std::ofstream(app / "Vantor/Lua/Logic/Game.lua") << "Game = {}\nfunction Game.OnInitOK() Engine.Quit(0) end\n";
    auto player = Best({(bin / "vantor").string(), app.string(), "--headless", "--fixed-step", "--platform",
                        "desktop", "--data", (app / "data").string(), "--frames", "100"});
    auto empty = Best({(bin / "vantor_empty").string()});
    fs::remove_all(app);
    return {{"headless start to Game.OnInitOK: time", player.seconds * 1000, empty.seconds * 1000, 20, "ms", true},
            {"headless start to Game.OnInitOK: memory", player.maxRssMiB, empty.maxRssMiB, 10, "MiB", true}};
}

bench::Registrar reg("startup", Startup);

}  // namespace
