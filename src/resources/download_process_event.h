#pragma once
// The progress of one download, as the update flow and its panel see it.
#include <cstdint>
#include <string>

namespace vantor {

/// Progress of one download.
struct DownloadProcessEvent {
    std::int64_t totalBytesToReceive = 0;  ///< announced size; 0 while the server has not announced one
    std::int64_t receivedBytes = 0;        ///< bytes written so far
    std::int64_t percent = 0;              ///< 0 to 100
    std::string speed;                     ///< for example "12.50 KB/s"
    std::string filename;                  ///< the local file being written

    /// `speed` + " " + `percent` + "%".
    std::string ToString() const;
};

/// "12.50 KB/s" up to 1000 KB/s, "1.25 MB/s" above; `seconds` of 0 or less counts as a millisecond.
std::string FormatDownloadSpeed(std::int64_t bytes, double seconds);

/// Whole percent of `received` in `total`, in 0..100; 0 when the total is unknown.
std::int64_t DownloadPercent(std::int64_t received, std::int64_t total);

}  // namespace vantor
