#include "resources/version_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vantor {
namespace {

using Json = nlohmann::json;

// The text form of a member: strings as they are, numbers as written. Anything else is a malformed list.
std::string TextOf(const Json& record, const char* key, std::size_t index) {
    if (!record.contains(key)) throw VersionListError(fmt::format("record {}: member \"{}\" is missing", index, key));
    const Json& value = record[key];
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return value.dump();
    throw VersionListError(fmt::format("record {}: member \"{}\" is not text", index, key));
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A negative length is refused too: the update adds the lengths up for its progress and checks each download
// against its record, which a negative length could never pass.
std::int64_t LengthOf(const Json& record, std::size_t index) {
    if (!record.contains("length"))
        throw VersionListError(fmt::format("record {}: member \"length\" is missing", index));
    const Json* it = &record["length"];
    std::optional<std::int64_t> value;
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            const auto u = it->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT64_MAX)) value = static_cast<std::int64_t>(u);
        } else {
            value = it->get<std::int64_t>();
        }
    } else if (it->is_string()) {
        const auto text = Trim(it->get_ref<const std::string&>());
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) value = v;
    }
    if (!value || *value < 0)
        throw VersionListError(fmt::format("record {}: \"length\" is not a byte count: {}", index, it->dump()));
    return *value;
}

std::optional<std::array<std::uint64_t, 3>> ThreeNumbers(std::string_view text) {
    std::array<std::uint64_t, 3> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto dot = i < 2 ? text.find('.') : std::string_view::npos;
        if (i < 2 && dot == std::string_view::npos) return std::nullopt;
        const auto part = text.substr(0, dot);
        if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[i]);
        if (ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
        text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    }
    return parts;
}

}  // namespace

bool IsSafeListName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    bool any = false;
    for (std::size_t pos = 0; pos <= name.size();) {
        auto next = name.find('/', pos);
        if (next == std::string_view::npos) next = name.size();
        const auto part = name.substr(pos, next - pos);
        if (part == "..") return false;
        if (!part.empty() && part != ".") any = true;
        pos = next + 1;
    }
    return any;
}

bool IsNewerVersionText(std::string_view version, std::string_view local) {
    const auto a = ThreeNumbers(version);
    const auto b = ThreeNumbers(local);
    if (a && b) return *a > *b;
    return version > local;
}

VersionList VersionFileCompare::LoadVersionContent(std::string_view content) {
    Json doc = Json::parse(content.begin(), content.end(), nullptr, false);
    if (doc.is_discarded()) throw VersionListError("version list is not JSON");
    if (!doc.is_object()) throw VersionListError("version list is not a JSON object");
    if (!doc.contains("files") || !doc["files"].is_array())
        throw VersionListError("version list has no \"files\" array");
    const auto& files = doc["files"].get_ref<const Json::array_t&>();

    VersionList list;
    list.reserve(files.size());
    std::unordered_set<std::string> seen;
    std::size_t index = 0;
    for (const auto& record : files) {
        if (!record.is_object()) throw VersionListError(fmt::format("record {} is not an object", index));
        VersionFile vf;
        vf.file = TextOf(record, "file", index);
        vf.version = TextOf(record, "version", index);
        vf.md5 = TextOf(record, "md5", index);
        vf.length = LengthOf(record, index);
        if (!IsSafeListName(vf.file)) {
            throw VersionListError(
                fmt::format("record {}: file name \"{}\" leaves the resource folder", index, vf.file));
        }
        if (!seen.insert(vf.file).second)
            throw VersionListError(fmt::format("record {}: file \"{}\" is listed twice", index, vf.file));
        list.push_back(std::move(vf));
        ++index;
    }
    return list;
}

VersionList VersionFileCompare::Compare(std::string_view local, std::string_view latest) {
    const auto localList = LoadVersionContent(local);
    auto latestList = LoadVersionContent(latest);
    std::unordered_map<std::string_view, std::string_view> installed;
    for (const auto& vf : localList) installed.emplace(vf.file, vf.version);

    VersionList changed;
    for (auto& vf : latestList) {
        auto it = installed.find(vf.file);
        // Equal version texts count as the same file whatever their MD5 or length.
        if (it == installed.end() || it->second != vf.version) changed.push_back(std::move(vf));
    }
    return changed;
}

VersionList VersionFileCompare::ComparePakVersion(std::string_view localPakVersion, std::string_view latest) {
    auto latestList = LoadVersionContent(latest);
    VersionList changed;
    for (auto& vf : latestList)
        if (IsNewerVersionText(vf.version, localPakVersion)) changed.push_back(std::move(vf));
    return changed;
}

}  // namespace vantor
