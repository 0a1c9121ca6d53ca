#pragma once
// What the benches that cross loopback share: a scratch folder, a static file server, curl as the floor of a
// transfer, and starting and waiting for helper programs.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/loopback_socket.h"

namespace bench {

/// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const char* prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

/// A file of `bytes` that differ at every offset of a small window.
void WriteFile(const std::filesystem::path& p, std::size_t bytes);

/// Starts a program with its output and error output thrown away; its process id, or -1.
pid_t Spawn(std::vector<std::string> args);
/// The exit status of a started program, or -1 when it did not exit by itself.
int Wait(pid_t pid);

/// A listening socket on 127.0.0.1 with an ephemeral port, closed with the object.
using Listener = vantor::test::LoopbackListener;

/// A static file server on 127.0.0.1 for one folder, stopped with the object.
struct FileServer {
    pid_t pid = -1;
    int port = 0;
    explicit FileServer(const std::filesystem::path& dir);
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;
    bool ok() const;
    std::string Url(const std::string& file) const;
};

/// Seconds that curl took to fetch each url to its file in one run, or -1 when one failed.
double CurlDownload(const std::vector<std::pair<std::string, std::filesystem::path>>& fetches);
inline double CurlDownload(const std::string& url, const std::filesystem::path& to) {
    return CurlDownload({{url, to}});
}

}  // namespace bench
