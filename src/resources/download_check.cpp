#include "resources/download_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <openssl/evp.h>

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
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
    std::vector<unsigned char> buf(1 << 20);
    for (;;) {
        const auto n = std::fread(buf.data(), 1, buf.size(), f.get());
        if (n > 0 && EVP_DigestUpdate(ctx.get(), buf.data(), n) != 1) return std::nullopt;
        if (n < buf.size()) break;
    }
    if (std::ferror(f.get())) return std::nullopt;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1) return std::nullopt;
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

bool SameMd5(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::optional<std::filesystem::path> LocalPathOf(const std::filesystem::path& resourceDir, std::string_view file) {
    auto name = TrimBlanks(file);
    if (!IsSafeListName(name)) return std::nullopt;
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return resourceDir / std::filesystem::path(std::string(name));
}

VersionList SelectDownloads(const VersionList& changed, const std::filesystem::path& resourceDir) {
    VersionList wanted;
    for (const auto& vf : changed) {
        if (vf.file == "/version" || vf.file == "/fileversion.json") continue;
        const auto target = LocalPathOf(resourceDir, vf.file);
        if (!target) continue;  // the list reader refuses such names already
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
    if (static_cast<std::int64_t>(size) != record.length)
        return fmt::format("{}: {} bytes where {} were listed", path.string(), size, record.length);
    const auto md5 = FileMd5Hex(path);
    if (!md5) return fmt::format("{}: cannot be read", path.string());
    if (!SameMd5(*md5, record.md5))
        return fmt::format("{}: MD5 {} where {} was listed", path.string(), *md5, record.md5);
    return std::nullopt;
}

}  // namespace vantor
