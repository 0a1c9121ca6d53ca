/*
 * Decides which records of a changed version list have to be fetched and, after a fetch, whether
 * the file on disk is the one its record names. Both halves hash the local file and compare
 * hexadecimal text, so a file that cannot be hashed is selected beforehand and reported as a
 * mismatch afterwards. Nothing is kept between calls, so the disk is looked at anew each time.
 */
#include "resources/download_check.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "common/md5.h"

namespace vantor {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<std::string> FileMd5Hex(const std::filesystem::path& path) {
    try {
        return md5file(path);
    } catch (const std::exception&) {
        return std::nullopt;  // unreadable: the caller fetches the file again
    }
}

bool SameMd5(std::string_view a, std::string_view b) {
    // With both end iterators given, texts of different length are unequal and neither is read
    // past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::optional<std::filesystem::path> LocalPathOf(const std::filesystem::path& resourceDir, std::string_view file) {
    auto name = TrimBlanks(file);
    if (!IsSafeListName(name)) return std::nullopt;
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    // Joining with an absolute path would discard resourceDir, so the leading slashes must be gone
    // by here: "/ui/a.bin" under "res" gives "res/ui/a.bin".
    return resourceDir / std::filesystem::path(std::string(name));
}

VersionList SelectDownloads(const VersionList& changed, const std::filesystem::path& resourceDir) {
    VersionList wanted;
    for (const auto& vf : changed) {
        if (vf.file == "/version" || vf.file == "/fileversion.json") continue;
        const auto target = LocalPathOf(resourceDir, vf.file);
        if (!target) continue;  // the list reader refuses such names already
        // A failing lookup yields false instead of throwing, so the record goes on the list.
        std::error_code ec;
        if (std::filesystem::is_regular_file(*target, ec)) {
            const auto md5 = FileMd5Hex(*target);
            if (md5 && SameMd5(*md5, vf.md5)) continue;
        }
        wanted.push_back(vf);
    }
    return wanted;
}

std::optional<std::string> CheckDownloaded(const std::filesystem::path& path, const VersionFile& record) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return fmt::format("{}: cannot be read ({})", path.string(), ec.message());
    // The length is compared first, which spares hashing a file that is plainly cut short.
    if (static_cast<std::int64_t>(size) != record.length)
        return fmt::format("{}: {} bytes where {} were listed", path.string(), size, record.length);
    const auto md5 = FileMd5Hex(path);
    if (!md5) return fmt::format("{}: cannot be read", path.string());
    if (!SameMd5(*md5, record.md5))
        return fmt::format("{}: MD5 {} where {} was listed", path.string(), *md5, record.md5);
    return std::nullopt;
}

}  // namespace vantor
