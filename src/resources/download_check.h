#pragma once
// What the resource update must fetch, and whether a fetched file is the one its version-list record names.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "resources/version_file.h"

namespace vantor {

/// MD5 of a file's bytes as 32 lower-case hexadecimal digits; nothing when the file cannot be read.
std::optional<std::string> FileMd5Hex(const std::filesystem::path& path);

/// Whether two MD5 texts name the same digest (letter case aside).
bool SameMd5(std::string_view a, std::string_view b);

/// The local file of a record: `resourceDir` joined with the record's name (its leading "/" dropped), surrounding
/// blanks removed. Nothing for a name that would leave the folder.
std::optional<std::filesystem::path> LocalPathOf(const std::filesystem::path& resourceDir, std::string_view file);

/// The changed records that must be downloaded: those whose local copy is missing or has another MD5. The version
/// files themselves ("/version", "/fileversion.json") are never fetched; the update writes them.
VersionList SelectDownloads(const VersionList& changed, const std::filesystem::path& resourceDir);

/// Why a downloaded file does not match its record (length or MD5), or nothing when it does.
std::optional<std::string> CheckDownloaded(const std::filesystem::path& path, const VersionFile& record);

}  // namespace vantor
