/*
 * Checks a name segment by segment while building the path, so one bad segment rejects the whole
 * name.
 */
#include "common/safe_path.h"

namespace vantor {

std::optional<std::filesystem::path> JoinUnder(const std::filesystem::path& folder, std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path out = folder;
    std::size_t start = 0;
    while (true) {
        auto slash = name.find('/', start);
        auto segment = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // A leading, trailing or doubled slash shows up as an empty segment: "a/b" passes, "/a",
        // "a/" and "a//b" do not.
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        out /= std::filesystem::path(segment);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace vantor
