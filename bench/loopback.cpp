/*
 * Provides scratch folders, test files, helper processes and an HTTP server with curl as its
 * client, for benches that measure transfers over loopback. FileServer and CurlDownload both start
 * their program through Spawn and collect it through Wait. A failed start or fetch comes back as a
 * value, such as a pid of -1, ok() being false or a negative time, so a bench has to check before
 * it uses a figure.
 */
#include "loopback.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

// POSIX leaves this declaration to the program; Spawn passes it on so that children inherit the
// environment, PATH included.
extern char** environ;

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

TempFolder::TempFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the X's in place and creates the folder. On failure `path` stays empty,
    // which the destructor takes as nothing to remove.
    if (::mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, as a destructor must not
    // let an exception out.
    if (!path.empty()) fs::remove_all(path, ec);
}

void WriteFile(const fs::path& p, std::size_t bytes) {
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + (i >> 10));
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    // The same 1 MiB block is written again and again, and the last write is cut to fit: 1.5 MiB
    // is one whole block and half of another. Zero bytes leave an empty file.
    for (std::size_t done = 0; done < bytes; done += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - done)));
}

pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp looks the program up in PATH. POSIX also allows a failed exec to appear as a
    // child that exits with 127, which then shows up in Wait.
    const int failed = ::posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    return failed ? -1 : pid;
}

int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FileServer::FileServer(const fs::path& dir) {
    port = vantor::test::ClosedPort();
    pid = Spawn(
        {"python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory", dir.string(), std::to_string(port)});
    const auto t0 = Clock::now();
    // The server needs a moment before it listens, so its port is tried every 20 ms for up to 5
    // seconds. Running out of time raises nothing; ok() tells the caller.
    while (pid > 0 && !vantor::test::Listening(port) && Since(t0) < 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

FileServer::~FileServer() {
    // The test matters beyond tidiness: kill with a pid of -1 would signal every process the user
    // may signal. Waiting afterwards reaps the child.
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        Wait(pid);
    }
}

bool FileServer::ok() const {
    return pid > 0 && vantor::test::Listening(port);
}

std::string FileServer::Url(const std::string& file) const {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + file;
}

double CurlDownload(const std::vector<std::pair<std::string, fs::path>>& fetches) {
    // With -f an HTTP error counts as a failed transfer, where curl would otherwise save the error
    // page as the file. The proxy option keeps loopback requests away from a proxy set in the
    // environment.
    std::vector<std::string> args = {"curl", "-s", "-f", "--noproxy", "*"};
    for (auto& [url, to] : fetches) {
        args.push_back("-o");
        args.push_back(to.string());
        args.push_back(url);
    }
    // The time covers curl's start and exit as well as the transfers; fetching all files in one
    // process pays for that once.
    const auto t0 = Clock::now();
    pid_t pid = Spawn(args);
    if (pid < 0 || Wait(pid) != 0) return -1;
    return Since(t0);
}

}  // namespace bench
