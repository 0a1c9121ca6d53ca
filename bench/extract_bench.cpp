// First start of a released sample carrying 512 MiB in 50 extra files, against `cp -r` of the same folder and `sync`;
// then a warm start on the extracted directory, counted in frames to Game.OnInitOK.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "sample_copy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench.h"
#include "common/aes_helper.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::ReadFile;

struct Outcome {
    double seconds;
    double maxRssMiB;
    std::string output;
};

/// Runs the player to its end, its output kept, then syncs as the floor does.
/// With `paced`, frames keep to the clock as on a device, so work done on other threads costs real time, not
/// free frames.
Outcome Play(const fs::path& bin, const fs::path& app, const fs::path& data, long frames, bool paced = false) {
    fs::path out = app.parent_path() / "player.out";
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> args = {(bin / "vantor").string(),
                                         app.string(),
                                         "--data",
                                         data.string(),
                                         "--platform",
                                         "android",
                                         "--headless",
                                         paced ? "--headless" : "--fixed-step",
                                         "--sdk",
                                         "isUseLocalConf=false",
                                         "--frames",
                                         std::to_string(frames)};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    ::sync();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {s, static_cast<double>(usage.ru_maxrss) / 1024.0, text.str()};
}

std::vector<bench::Result> Extraction() {
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path root = fs::temp_directory_path() / "vantor-bench-extract";
    fs::path app = root / "app", data = root / "data";
    fs::remove_all(root);
    fs::create_directories(root);
    CopySample(app);
    std::ofstream(app / "Scenes/Start.json") << R"({ "objects": [ { "name": "GameManager", "components": [
        { "type": "Main", "m_bEditorMode": false, "m_bDebugMode": false, "m_bLuaBundleMode": true } ] } ] })";
    std::ofstream(app / "Vantor/Lua/Logic/Game.lua") << "Game = {}\nfunction Game.OnInitOK() print('Game.OnInitOK') "
                                                        "Engine.Quit(0) end\n";
    std::string tool = "'" + (bin / "vantor-tool").string() + "' release '" + app.string() + "' --version 1.0.0";
    if (std::system(tool.c_str()) != 0) throw std::runtime_error("the release of the bench's sample failed");

    // Fifty more files in the packaged folder, each named by the file list.
    const std::string key = "a1c3e5g7b2d4f6h8";  // the sample's AesCommonKey
    fs::path packaged = app / "StreamingAssets";
    auto list = vantor::AesHelper::Decrypt(ReadFile(packaged / "files.txt"), key);
    if (!list) throw std::runtime_error("the bench's file list does not decipher");
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + i / 4093);
    const std::size_t perFile = (512u << 20) / 50;
    for (int f = 0; f < 50; ++f) {
        std::string name = "blob" + std::to_string(f) + ".bin";
        std::ofstream out(packaged / name, std::ios::binary);
        for (std::size_t left = perFile; left > 0;) {
            auto n = std::min(left, block.size());
            block[0] = static_cast<char>(f);
            out.write(block.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        *list += "\r\n" + name + "|0";
    }
    std::ofstream(packaged / "files.txt", std::ios::binary) << vantor::AesHelper::Encrypt(*list, key);

    Outcome first{1e9, 0, {}};
    double copy = 1e9;
    for (int round = 0; round < 3; ++round) {
        fs::remove_all(data);
        auto r = Play(bin, app, data, 100000000);
        if (r.output.find("Game.OnInitOK") == std::string::npos)
            throw std::runtime_error("the first start did not reach Game.OnInitOK:\n" + r.output);
        if (r.seconds < first.seconds) first.seconds = r.seconds;
        first.maxRssMiB = std::max(first.maxRssMiB, r.maxRssMiB);

        fs::remove_all(root / "copy");
        auto t0 = std::chrono::steady_clock::now();
        std::string cp = "cp -r '" + packaged.string() + "' '" + (root / "copy").string() + "' && sync";
        if (std::system(cp.c_str()) != 0) throw std::runtime_error("cp failed");
        copy = std::min(copy, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }

    // A warm start: the fewest frames, at the game's frame rate, after which the scripts have been handed over.
    int frames = 1;
    for (; frames <= 30; ++frames)
        if (Play(bin, app, data, frames, true).output.find("Game.OnInitOK") != std::string::npos) break;
    fs::remove_all(root);
    return {{"first start extracting 512 MiB in 50 files: time", first.seconds * 1000, copy * 1000, 2, "ms"},
            {"first start extracting 512 MiB in 50 files: peak memory", first.maxRssMiB, 0, 64, "MiB", true},
            {"warm start to Game.OnInitOK", static_cast<double>(frames), 0, 10, "frames", true}};
}

bench::Registrar reg("extract", Extraction);

}  // namespace
