#pragma once
// The version server's reply and the "a.b.c" version texts that the version check compares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

/// What the version server answered.
struct VersionReply {
    std::string CurrentVersion, LastForceVersion, UpdateUrl, DownloadUrl, DownloadTip;
    bool Verify = false;
};

/// The number of dot-separated parts of a version text.
int VersionPartCount(std::string_view version);

/// "a.b.c" as a * 1000000 + b * 1000 + c; 0 for a text of another number of parts. A part that is empty, not
/// decimal or longer than nine digits throws std::invalid_argument.
std::int64_t ParseVersionNumber(std::string_view version);

/// Nothing for a reply that is not an object with these members and types (a login page of a hotel's network,
/// say), or whose versions are not three numbers.
std::optional<VersionReply> ParseVersionReply(std::string_view text);

}  // namespace vantor
