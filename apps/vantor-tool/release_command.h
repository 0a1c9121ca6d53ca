#pragma once
// `vantor-tool release APP --version A.B.C [--loose] [--out DIR]`: turns APP/Assets/ and APP/Vantor/Lua/ into the
// packaged resources the host extracts at first start (APP/StreamingAssets/), or, with --out, into an update that a
// static web server serves as it stands, version reply included.
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace vantor::tool {

struct ReleaseOptions {
    std::string app;
    std::string version;
    bool loose = false;
    std::optional<std::string> out;
    /// Base address of the update files; by default the origin of the game configuration's "versionUrl" + "/".
    std::optional<std::string> updateUrl;
    /// The reply's "LastForceVersion"; by default the previous reply's, else "0.0.0".
    std::optional<std::string> forceVersion;
};

/// Runs the release; throws std::runtime_error naming the file and the fault.
void RunRelease(const ReleaseOptions& options);

/// a × 1000000 + b × 1000 + c for "a.b.c"; throws std::invalid_argument for any other text or a part over 999.
std::uint32_t ReleaseVersionNumber(const std::string& version);

/// Adds the "release" subcommand to the tool.
void AddReleaseCommand(CLI::App& app);

}  // namespace vantor::tool
