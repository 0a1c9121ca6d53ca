#pragma once
// Joining a name that came from outside (a pack, a list, a server) under a folder, so that it cannot leave it.
#include <filesystem>
#include <optional>
#include <string_view>

namespace vantor {

/// Joins a "/"-separated relative name under a folder. None when the name is empty or absolute, or holds an empty,
/// "." or ".." segment, a backslash or a NUL: such a name could land outside the folder.
std::optional<std::filesystem::path> JoinUnder(const std::filesystem::path& folder, std::string_view name);

}  // namespace vantor
