// Headless fixed-step start to Game.OnInitOK, against an empty program linked to the same libraries.
#include <filesystem>
#include <fstream>

#include "bench.h"
#include "sample_copy.h"

namespace {

// Takes the lowest time and the lowest memory of seven runs separately: runs of 0.30 s with 80 MiB
// and 0.28 s with 82 MiB give 0.28 and 80.
bench::ChildRun Best(const std::vector<std::string>& args) {
    bench::ChildRun best{1e9, 1e9};
    for (int i = 0; i < 7; ++i) {
        auto r = bench::RunChild(args);
        best.seconds = std::min(best.seconds, r.seconds);
        best.maxRssMiB = std::min(best.maxRssMiB, r.maxRssMiB);
    }
    return best;
}

std::vector<bench::Result> Startup() {
    namespace fs = std::filesystem;
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path app = fs::temp_directory_path() / "vantor-bench-app";
    // A folder left by a run that stopped early would otherwise mix with the new copy.
    fs::remove_all(app);
    CopySample(app);
    // Replaces the script with one that quits on reaching OnInitOK. The temporary stream closes at
    // the end of the statement, so the file is written out before the child starts.
    std::ofstream(app / "Vantor/Lua/Logic/Game.lua") << "Game = {}\nfunction Game.OnInitOK() Engine.Quit(0) end\n";
    auto player = Best({(bin / "vantor").string(), app.string(), "--headless", "--fixed-step", "--platform", "desktop",
                        "--data", (app / "data").string(), "--frames", "100"});
    auto empty = Best({(bin / "vantor_empty").string()});
    fs::remove_all(app);
    return {{"headless start to Game.OnInitOK: time", player.seconds * 1000, empty.seconds * 1000, 20, "ms", true},
            {"headless start to Game.OnInitOK: memory", player.maxRssMiB, empty.maxRssMiB, 10, "MiB", true}};
}

bench::Registrar reg("startup", Startup);

}  // namespace
