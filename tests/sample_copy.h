#pragma once
// A copy of the sample application as the repository holds it: what a run of ./run packaged into its
// StreamingAssets/ is left out, so that tests and benches see the same folder on every machine.
#include <filesystem>

inline void CopySample(const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(VANTOR_SOURCE_DIR) / "sample", to, fs::copy_options::recursive);
    fs::remove_all(to / "StreamingAssets");
    fs::create_directories(to / "StreamingAssets");
}
