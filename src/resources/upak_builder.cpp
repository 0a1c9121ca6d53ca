// The pack builders: from a folder of built resources to one pack, or to one pack per folder.
#include <algorithm>
#include <set>

#include "resources/upak.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {

struct Listing {
    std::vector<fs::path> files, folders;
};

// Sorted, so that packs come out the same on every machine.
Listing ListFolder(const fs::path& dir) {
    if (!fs::is_directory(dir)) throw PakError(dir.string() + ": no such folder");
    Listing out;
    for (const auto& item : fs::directory_iterator(dir)) {
        if (item.is_directory()) {
            out.folders.push_back(item.path());
        } else if (item.is_regular_file()) {
            out.files.push_back(item.path());
        }
    }
    std::sort(out.files.begin(), out.files.end());
    std::sort(out.folders.begin(), out.folders.end());
    return out;
}

// Depth first: a folder, then each subfolder in listing order.
template <class F>
void Walk(const fs::path& dir, F&& visit) {
    visit(dir);
    for (const auto& sub : ListFolder(dir).folders) Walk(sub, visit);
}

std::string RelativeName(const fs::path& parent, const fs::path& file) {
    auto name = file.lexically_relative(parent).generic_string();
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string VersionKey(const std::string& name, bool manifestKeepsCase) {
    // Listed packs look the bundle manifest up with its capitals, as the version list holds it.
    if (manifestKeepsCase && name == "StreamingAssets") return "/StreamingAssets";
    std::string key = "/" + name;
    for (auto& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Listing rule A (every file, table or default version) when onlyListed is false; rule B (only the files the table
// names) when it is true.
void PackFolder(UPak& result, const fs::path& parent, const fs::path& dir, const PakBuildOptions& options,
                bool onlyListed) {
    for (const auto& file : ListFolder(dir).files) {
        auto name = RelativeName(parent, file);
        if (Contains(options.filterFiles, name)) continue;
        std::uint32_t version = options.defaultVersion;
        auto key = VersionKey(name, onlyListed);
        bool listed = false;
        if (options.versionFiles) {
            auto it = options.versionFiles->find(key);
            if (it != options.versionFiles->end()) {
                version = it->second;
                listed = true;
            }
        }
        if (onlyListed && !listed) continue;
        UPakEntry e;
        e.fullname = file.string();
        e.filename = name;
        e.version = version;
        e.isEncrypt = Contains(options.encryptFiles, name) ? 1 : 0;
        e.length = static_cast<std::int64_t>(fs::file_size(file));
        result.AddEntry(std::move(e));
    }
}

}  // namespace

void UPak::PackDirectoryFiles(UPak& result, const fs::path& parent, const fs::path& dirName,
                              const PakBuildOptions& options) {
    PackFolder(result, parent, dirName, options, false);
}

void UPak::PackDirectoryFiles2(UPak& result, const fs::path& parent, const fs::path& dirName,
                               const PakBuildOptions& options) {
    PackFolder(result, parent, dirName, options, true);
}

UPak UPak::CreateFromDirectoryFiles(const fs::path& parent, const fs::path& dirName, const PakBuildOptions& options) {
    UPak pak;
    PackDirectoryFiles(pak, parent, dirName, options);
    return pak;
}

void UPak::CreateSplitPakFromDirectory(const fs::path& dirName, const fs::path& savePath,
                                       const PakBuildOptions& options) {
    std::vector<std::pair<fs::path, std::string>> packs;
    std::set<std::string> names;
    Walk(dirName, [&](const fs::path& folder) {
        auto rel = folder.lexically_relative(dirName).generic_string();
        std::string name = rel == "." ? "base" : rel;
        std::replace(name.begin(), name.end(), '/', '_');
        std::replace(name.begin(), name.end(), '\\', '_');
        if (!names.insert(name).second)
            throw PakError(folder.string() + ": another folder is also packed as " + name + ".pak");
        packs.emplace_back(folder, name);
    });
    for (const auto& [folder, name] : packs)
        CreateFromDirectoryFiles(dirName, folder, options).SaveToPak(savePath / (name + ".pak"), options.key);
}

void UPak::CreatePakFromDirectory(const fs::path& dirName, const fs::path& savePath, const PakBuildOptions& options,
                                  bool splitDir, std::string_view ext) {
    if (splitDir) return CreateSplitPakFromDirectory(dirName, savePath, options);
    UPak pak;
    Walk(dirName, [&](const fs::path& folder) { PackDirectoryFiles(pak, dirName, folder, options); });
    pak.SaveToPak(savePath / (std::to_string(options.defaultVersion) + std::string(ext)), options.key);
}

void UPak::CreatePakFromDirectory2(const fs::path& dirName, const fs::path& savePath, const PakBuildOptions& options,
                                   std::string_view outFileName, bool splitDir, std::string_view ext) {
    if (splitDir) return CreateSplitPakFromDirectory(dirName, savePath, options);
    UPak pak;
    Walk(dirName, [&](const fs::path& folder) { PackDirectoryFiles2(pak, dirName, folder, options); });
    pak.SaveToPak(savePath / (std::string(outFileName) + std::string(ext)), options.key);
}

}  // namespace vantor
