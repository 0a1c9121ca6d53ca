/*
 * Turns the version server's JSON text into a checked VersionReply, and dotted version texts into
 * comparable numbers. ParseVersionReply gives up at the first absent or mistyped member, so
 * callers get a complete record or nothing. Both version texts must also pass the part count and
 * the number parse.
 */
#include "resources/version_reply.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vantor {

int VersionPartCount(std::string_view version) {
    int n = 1;
    for (char c : version) n += c == '.';
    return n;
}

std::int64_t ParseVersionNumber(std::string_view version) {
    // This 0 is also the value of "0.0.0", so a caller that must tell them apart counts the parts
    // first.
    if (VersionPartCount(version) != 3) return 0;
    std::int64_t parts[3] = {};
    std::size_t at = 0;
    for (auto& part : parts) {
        const auto end = version.find('.', at);
        const auto piece = version.substr(at, end - at);
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string_view::npos || piece.size() > 9)
            throw std::invalid_argument("not a version number: " + std::string(version));
        for (char c : piece) part = part * 10 + (c - '0');
        // After the last part `end` is npos and this wraps to 0, which is not read again. "1.2.3"
        // gives 1002003.
        at = end + 1;
    }
    return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

std::optional<VersionReply> ParseVersionReply(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, which fails the object test.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    VersionReply r;
    auto str = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!str("CurrentVersion", r.CurrentVersion) || !str("LastForceVersion", r.LastForceVersion) ||
        !str("UpdateUrl", r.UpdateUrl) || !str("DownloadUrl", r.DownloadUrl) || !str("DownloadTip", r.DownloadTip))
        return std::nullopt;
    auto v = j.find("Verify");
    if (v == j.end() || !v->is_boolean()) return std::nullopt;
    r.Verify = v->get<bool>();
    try {
        // "0.0.0" is a version (no forced update); only a text that is not three numbers is refused.
        if (VersionPartCount(r.CurrentVersion) != 3 || VersionPartCount(r.LastForceVersion) != 3) return std::nullopt;
        // Called only for its exception: "1.x.0" has three parts but throws here.
        ParseVersionNumber(r.CurrentVersion);
        ParseVersionNumber(r.LastForceVersion);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    return r;
}

}  // namespace vantor
