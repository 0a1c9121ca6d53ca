/*
 * Turns raw byte counts and times into the speed text and whole percentage that a progress display
 * shows.
 */
#include "resources/download_process_event.h"

#include <algorithm>

#include <fmt/format.h>

namespace vantor {

std::string DownloadProcessEvent::ToString() const {
    return fmt::format("{} {}%", speed, percent);
}

std::string FormatDownloadSpeed(std::int64_t bytes, double seconds) {
    const double kb = static_cast<double>(bytes) / 1024.0 / std::max(seconds, 0.001);
    // The switch comes at 1000 but divides by 1024, so 1001 KB/s prints as "0.98 MB/s".
    if (kb <= 1000.0) return fmt::format("{:.2f} KB/s", kb);
    return fmt::format("{:.2f} MB/s", kb / 1024.0);
}

std::int64_t DownloadPercent(std::int64_t received, std::int64_t total) {
    if (total <= 0 || received <= 0) return 0;
    // received * 100 could overflow for sizes near the 64-bit limit; divide first there.
    const auto p = received <= INT64_MAX / 100 ? received * 100 / total : received / (total / 100 + 1);
    // More bytes than announced still read as 100.
    return std::clamp<std::int64_t>(p, 0, 100);
}

}  // namespace vantor
