/*
 * Turns an application folder into the resource files of a release, either packaged inside the
 * application or, with --out, as an update for a static web server. RunRelease loads the
 * configuration and checks the version numbers, then hands over to Release::Packaged or
 * Release::Update. Both build the bundles in memory from Assets/ and Vantor/Lua, write them as one
 * pack or as loose files, and then write lists of names, versions and MD5 digests. Data must be
 * written before its list, because the digests are taken from the files on disk.
 */
#include "release_command.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/aes_helper.h"
#include "common/app_const.h"
#include "common/data_encrypt_decrypt.h"
#include "common/md5.h"
#include "engine/assets/asset_bundle_format.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/asset_types.h"
#include "engine/core/engine.h"
#include "host/player.h"
#include "resources/upak.h"
#include "script/loader.h"

namespace vantor::tool {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr const char* kManifestBundle = "StreamingAssets";
// Serves as both the name and the type of the single entry in the manifest's bundle.
constexpr const char* kManifestEntry = "AssetBundleManifest";
// A folder's own list of the bundles its assets refer to; not an asset itself.
constexpr const char* kDependencyFile = "dependencies.json";

// Returns the error instead of throwing it, so that callers write "throw Fault(...)" and the end
// of the path is visible there.
std::runtime_error Fault(const fs::path& file, const std::string& what) {
    return std::runtime_error(file.string() + ": " + what);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return s;
}

std::string Slashed(const fs::path& p) {
    std::string s = p.generic_string();
    // Where the backslash is not a path separator, generic_string leaves it in place, so it is
    // replaced here to give the same names on each platform.
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Fault(file, "cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& file) {
    auto b = ReadBytes(file);
    return {b.begin(), b.end()};
}

json ReadJson(const fs::path& file) {
    try {
        return json::parse(ReadText(file));
    } catch (const json::exception& e) {
        throw Fault(file, e.what());
    }
}

void WriteBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // Bundle names contain slashes, so the parent folder of a file often does not exist yet.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test because buffered data may fail only when it is flushed, for instance
    // on a full disk. A failed open is caught by the same test.
    out.close();
    if (!out) throw Fault(file, "cannot be written");
}

void WriteText(const fs::path& file, const std::string& text) {
    WriteBytes(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Files of one folder, in name order, so that a release does not depend on the folder listing's order.
std::vector<fs::path> SortedFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// What the start scene's entry component says about loose resources.
struct EntrySettings {
    // The defaults hold when the start scene has no "Main" component or when that component lacks
    // the member.
    std::int64_t clientKey = AppConst::kDefaultClientKey;
    // Number of zero bytes that WriteLoose puts ahead of each bundle.
    std::int32_t assetBundleOffset = 10;
    bool scrambling = true;
};

// Searches depth first, an object's own components before its children, and returns the first
// match or null. The pointer leads into the given JSON and is valid only as long as that document
// lives.
const json* FindComponent(const json& objects, const std::string& type) {
    if (!objects.is_array()) return nullptr;
    for (auto& o : objects) {
        if (auto c = o.find("components"); c != o.end() && c->is_array()) {
            for (auto& comp : *c)
                if (comp.is_object() && comp.value("type", "") == type) return &comp;
        }
        if (auto ch = o.find("children"); ch != o.end())
            if (auto* found = FindComponent(*ch, type)) return found;
    }
    return nullptr;
}

EntrySettings ReadEntrySettings(const fs::path& scene) {
    auto doc = ReadJson(scene);
    EntrySettings s;
    const json* main = doc.is_object() && doc.contains("objects") ? FindComponent(doc["objects"], "Main") : nullptr;
    if (!main) return s;
    try {
        // value() falls back to the default only for an absent member; one of the wrong type
        // throws, which is turned into an error naming the scene.
        s.clientKey = main->value("m_ClientKey", s.clientKey);
        s.assetBundleOffset = main->value("m_AssetBundleOffset", s.assetBundleOffset);
        s.scrambling = main->value("m_bEnableResEncrypt", s.scrambling);
    } catch (const json::exception& e) {
        throw Fault(scene, std::string("Main: ") + e.what());
    }
    // WriteLoose uses the offset as a vector size, where a negative number would convert to an
    // enormous one.
    if (s.assetBundleOffset < 0) throw Fault(scene, "Main: m_AssetBundleOffset is negative");
    return s;
}

// Names the file list of loose mode. Pack mode takes its name from Release::FileListName instead.
std::string ScrambledFileListName(const EntrySettings& s) {
    if (!s.scrambling) return "files.txt";
    std::int32_t head = 0, length = 0, key = 0;
    // A key that does not decode leaves the parameters at 0, as the host's start does.
    DataEncryptDecrypt::DecryptClientKey(s.clientKey, head, length, key);
    // Only the key is used of the three decoded values.
    return DataEncryptDecrypt::EncodePathString("files.txt", key);
}

// A bundle as collected from the folders, before WriteBundle turns it into bytes. Dependencies are
// lower-cased bundle names.
struct Bundle {
    std::string name;
    std::vector<std::string> dependencies;
    std::vector<engine::BundleSource> assets;
};

// Every folder of Assets/ with files of its own is one bundle, named by its lower-cased path; each file is one
// asset, named by its file name without the extension, of the kind its extension names.
std::vector<Bundle> AssetBundlesOf(const fs::path& root, const engine::AssetTypes& types) {
    std::vector<Bundle> bundles;
    // A missing folder means no bundles and is not an error.
    if (!fs::is_directory(root)) return bundles;
    std::vector<fs::path> dirs{root};
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_directory()) dirs.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the bundle order, and with it the
    // lists, repeatable.
    std::sort(dirs.begin(), dirs.end());
    for (auto& dir : dirs) {
        auto files = SortedFiles(dir);
        // A folder that holds only other folders makes no bundle, though its subfolders may.
        if (files.empty()) continue;
        if (dir == root) throw Fault(files.front(), "an asset must lie in a bundle folder below Assets/");
        Bundle b;
        // Assets/UI/Login becomes "ui/login".
        b.name = Lower(Slashed(fs::relative(dir, root)));
        // Holds name and kind together: files with the same stem may share a bundle if their kinds
        // differ. Two files of unknown extensions, such as a.foo and a.bar, both count as
        // TextAsset and clash.
        std::set<std::pair<std::string, std::string>> seen;
        for (auto& file : files) {
            if (file.filename() == kDependencyFile) {
                auto deps = ReadJson(file);
                if (!deps.is_array()) throw Fault(file, "a JSON array of bundle names expected");
                for (auto& d : deps) {
                    if (!d.is_string()) throw Fault(file, "a JSON array of bundle names expected");
                    // Lower-cased like the bundle names, so the check further down compares like
                    // with like.
                    b.dependencies.push_back(Lower(d.get<std::string>()));
                }
                continue;
            }
            const auto* kind = types.ByExtension(Lower(file.extension().string()));
            std::string kindName = kind ? kind->name : "TextAsset";  // unknown files travel as raw bytes
            std::string name = file.stem().string();
            if (!seen.emplace(name, kindName).second)
                throw Fault(file, fmt::format("a second {} named {} in one bundle", kindName, name));
            b.assets.push_back({name, kindName, ReadBytes(file), engine::BundleEntry::kNoParent});
            if (kindName == "Texture") {
                // An image is also a sprite of the whole image, its sub-asset, read from the same bytes.
                auto image = static_cast<std::uint32_t>(b.assets.size() - 1);
                b.assets.push_back({name, "Sprite", {}, image, image});
            }
        }
        // A folder with nothing but dependencies.json yields no bundle, so another bundle that
        // names it fails the dependency check.
        if (!b.assets.empty()) bundles.push_back(std::move(b));
    }
    std::set<std::string> names;
    // Lower-casing can make two folders collide, for example UI and ui on a case-sensitive file
    // system.
    for (auto& b : bundles)
        if (!names.insert(b.name).second) throw Fault(root / b.name, "two folders give the bundle name " + b.name);
    // A separate pass, since a bundle may depend on one that comes later in the order.
    for (auto& b : bundles) {
        for (auto& d : b.dependencies)
            if (!names.count(d)) throw Fault(root / b.name / kDependencyFile, "no bundle named " + d);
    }
    return bundles;
}

// The scripts, grouped by the loader's own rule from chunk name to Lua bundle and entry.
std::vector<Bundle> LuaBundlesOf(const fs::path& root) {
    // Scripts from different folders can belong to one bundle, so bundles are collected by name;
    // the map also yields them in name order.
    std::map<std::string, Bundle> byName;
    if (!fs::is_directory(root)) return {};
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".lua") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        // The path relative to the Lua folder, with forward slashes, is the chunk name that the
        // loader's rule expects.
        auto where = script::BundleAddressOf(Slashed(fs::relative(file, root)));
        // The first script of a bundle creates it here; later ones find it and append.
        auto& b = byName["lua/" + where.bundle];
        b.name = "lua/" + where.bundle;
        for (auto& a : b.assets) {
            if (a.name == where.entry)
                throw Fault(file, "another script is also entry " + where.entry + " of " + b.name);
        }
        b.assets.push_back({where.entry, "TextAsset", ReadBytes(file), engine::BundleEntry::kNoParent});
    }
    std::vector<Bundle> out;
    out.reserve(byName.size());
    for (auto& [name, b] : byName) out.push_back(std::move(b));
    return out;
}

// A file of the release, by its name under the resource directory, and its bytes.
struct Output {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Returns the asset bundles first, then the Lua bundles, then the manifest's own bundle. Callers
// write the files and list them in this order.
std::vector<Output> BuildBundles(const fs::path& app) {
    engine::Engine engine;  // for the asset kinds that the engine knows
    engine.logger().SetEcho(false);
    auto assets = AssetBundlesOf(app / "Assets", engine.Get<engine::AssetTypes>());
    // The manifest covers the asset bundles only; Lua bundles are written without dependencies and
    // are not listed in it.
    std::vector<engine::AssetBundleManifest::Bundle> listed;
    listed.reserve(assets.size());
    for (auto& b : assets) listed.push_back({b.name, b.dependencies});
    auto manifestJson = engine::AssetBundleManifest(listed).ToJson();

    std::vector<Output> out;
    out.reserve(assets.size());
    for (auto& b : assets) out.push_back({b.name, engine::WriteBundle(b.name, b.dependencies, b.assets)});
    for (auto& b : LuaBundlesOf(app / "Vantor" / "Lua"))
        out.push_back({b.name, engine::WriteBundle(b.name, {}, b.assets)});
    out.push_back(
        {kManifestBundle, engine::WriteBundle(kManifestBundle, {},
                                              {{kManifestEntry, kManifestEntry,
                                                std::vector<std::uint8_t>(manifestJson.begin(), manifestJson.end()),
                                                engine::BundleEntry::kNoParent}})});
    return out;
}

// --- version lists ---------------------------------------------------------------------------------------------

struct ListRecord {
    std::string file;  // "/" + the name under the resource directory
    // The release that last changed the file. In a loose update an unchanged file keeps its older
    // version here.
    std::string version;
    // Digest of the file on disk, including any zero bytes in front of a loose bundle.
    std::string md5;
    std::int64_t length = 0;
};

std::string ListJson(const std::vector<ListRecord>& records) {
    // The ordered JSON type keeps members in the order written here, so equal records give equal
    // text.
    json files = json::array();
    for (auto& r : records)
        files.push_back({{"file", r.file}, {"version", r.version}, {"md5", r.md5}, {"length", r.length}});
    return json{{"files", files}}.dump(1, '\t');
}

std::vector<ListRecord> ReadList(const fs::path& file) {
    std::vector<ListRecord> out;
    // No list yet means no records, so a loose update then treats each file as changed. A list
    // that exists but is malformed throws.
    if (!fs::exists(file)) return out;
    auto doc = ReadJson(file);
    try {
        for (auto& r : doc.at("files")) {
            out.push_back({r.at("file").get<std::string>(), r.at("version").get<std::string>(),
                           r.at("md5").get<std::string>(), r.at("length").get<std::int64_t>()});
        }
    } catch (const json::exception& e) {
        throw Fault(file, e.what());
    }
    return out;
}

ListRecord RecordOf(const std::string& name, const fs::path& file, const std::string& version) {
    // Digest and length are read from disk, so the file must be completely written before this
    // call.
    return {"/" + name, version, md5file(file), static_cast<std::int64_t>(fs::file_size(file))};
}

// --- the served update -----------------------------------------------------------------------------------------

struct Address {
    std::string origin;  // "http://host:port"
    std::string path;    // "/version.json", no query
};

// Splits the address into origin and path and drops the query: for host:port/res/version.json?x=1
// after the scheme, the origin ends at the port and the path is "/res/version.json". Throws when
// there is no scheme or no file name.
Address SplitUrl(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) throw std::runtime_error("versionUrl " + url + " is not an address");
    // Starting behind "://" skips the slashes of the scheme, so the first one found ends the host.
    auto slash = url.find('/', scheme + 3);
    Address a;
    a.origin = url.substr(0, slash);
    a.path = slash == std::string::npos ? "/" : url.substr(slash);
    if (auto q = a.path.find_first_of("?#"); q != std::string::npos) a.path.resize(q);
    if (a.path.empty() || a.path.back() == '/') throw std::runtime_error("versionUrl " + url + " names no file");
    // At the start of each round p stands on a slash, and the part after it is compared with "."
    // and "..". "/a/../b" yields "a", then "..", and throws there.
    for (std::size_t p = 0; p < a.path.size();) {
        auto next = a.path.find('/', p + 1);
        auto part = a.path.substr(p + 1, next == std::string::npos ? std::string::npos : next - p - 1);
        if (part == ".." || part == ".") throw std::runtime_error("versionUrl " + url + " leaves its folder");
        p = next == std::string::npos ? a.path.size() : next;
    }
    return a;
}

// The application's gameconf.json wins over the sdk settings. A key that is absent there, or whose
// value is not a string, falls through to them.
std::optional<std::string> GameConfigText(const fs::path& app, const AppConfig& config, const std::string& key) {
    auto conf = app / "gameconf.json";
    if (fs::exists(conf)) {
        auto doc = ReadJson(conf);
        if (doc.is_object() && doc.contains(key) && doc[key].is_string()) return doc[key].get<std::string>();
    }
    if (auto it = config.sdk.find(key); it != config.sdk.end()) return it->second;
    return std::nullopt;
}

// The state of one run. RunRelease fills the fields before it calls Packaged or Update, and the
// methods only read them.
struct Release {
    ReleaseOptions o;
    fs::path app;
    AppConfig config;
    json settings;
    std::uint32_t number = 0;

    // Looked up at the point of use, so a release that does not need a setting does not fail for
    // lack of it: loose mode asks for neither key.
    std::string Setting(const char* name) const {
        if (!settings.contains(name) || !settings[name].is_string())
            throw Fault(app / "app.json", std::string("settings: ") + name + " is missing");
        return settings[name].get<std::string>();
    }
    std::string FileListName() const {
        auto it = config.sdk.find("FILE_LIST_NAME");
        // An empty value and a literal "{}" both count as not set.
        return it == config.sdk.end() || it->second.empty() || it->second == "{}" ? "files.txt" : it->second;
    }
    EntrySettings Entry() const { return ReadEntrySettings(app / config.startScene); }

    // Pack mode: one pack of every bundle; the version list names it. Returns the pack's name.
    std::string WritePack(const std::vector<Output>& bundles, const fs::path& target, const std::string& ext) const {
        // The packer reads a folder, so the bundles held in memory are first written to a
        // temporary one inside the target.
        fs::path staging = target / ".release-staging";
        fs::remove_all(staging);
        for (auto& b : bundles) WriteBytes(staging / b.name, b.bytes);
        PakBuildOptions options;
        options.key = Setting("PakEncryptKey");
        options.defaultVersion = number;
        try {
            UPak::CreatePakFromDirectory(staging, target, options, false, ext);
        } catch (...) {
            // The staging folder must not stay among the release files when packing fails; the
            // error then travels on unchanged.
            fs::remove_all(staging);
            throw;
        }
        fs::remove_all(staging);
        // Version 1.2.3 gives "1002003" plus the extension. This must match the file that the
        // packer produced, since callers take its digest under this name.
        return std::to_string(number) + ext;
    }

    // Loose mode: each bundle is a file at its own path behind the entry component's offset of zero bytes.
    void WriteLoose(const std::vector<Output>& bundles, const fs::path& target, std::int32_t offset) const {
        for (auto& b : bundles) {
            // With an offset of 10 the bundle starts at byte 10 and the file is 10 bytes longer
            // than the bundle.
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(offset), 0);
            bytes.insert(bytes.end(), b.bytes.begin(), b.bytes.end());
            WriteBytes(target / b.name, bytes);
        }
    }

    void Packaged() const {
        fs::path target = app / "StreamingAssets";
        // The whole folder is replaced, so files of an earlier release do not linger; anything
        // else kept there is lost as well.
        fs::remove_all(target);
        fs::create_directories(target);
        auto bundles = BuildBundles(app);
        WriteText(target / "version", o.version);
        bool conf = fs::exists(app / "gameconf.json");
        if (conf) fs::copy_file(app / "gameconf.json", target / "gameconf.json");
        std::vector<std::string> listed;  // names of the file list, in order
        if (!o.loose) {
            auto pack = WritePack(bundles, target, AppConst::PakExt);
            // The order matters: the pack exists before its record is made, and pakversion.json
            // exists before the file list takes its digest.
            WriteText(target / "pakversion.json", ListJson({RecordOf(pack, target / pack, o.version)}));
            listed = {pack, "version", "pakversion.json"};
            std::string text;
            // Entries are separated by CR LF with none after the last, whereas the loose list ends
            // each line with LF.
            for (auto& n : listed) text += (text.empty() ? "" : "\r\n") + n + "|" + md5file(target / n);
            WriteText(target / FileListName(), AesHelper::Encrypt(text, Setting("AesCommonKey")));
            return;
        }
        auto entry = Entry();
        WriteLoose(bundles, target, entry.assetBundleOffset);
        auto fileList = ScrambledFileListName(entry);
        std::vector<ListRecord> records;
        std::string text;
        // Adds one written file to both the text list and the version records, so the two stay in
        // step.
        auto line = [&](const std::string& name) {
            text += name + "|" + md5file(target / name) + "\n";
            records.push_back(RecordOf(name, target / name, o.version));
        };
        for (auto& b : bundles) line(b.name);
        line("version");
        if (conf) line("gameconf.json");
        // The list names its own version list, whose digest it cannot hold.
        text += "fileversion.json\n";
        // The file list is written before its own record is made, and fileversion.json comes last
        // because it holds the digest of the file list.
        WriteText(target / fileList, text);
        records.push_back(RecordOf(fileList, target / fileList, o.version));
        WriteText(target / "fileversion.json", ListJson(records));
    }

    void Update() const {
        // RunRelease calls this method only when --out was given, so the optional holds a value.
        fs::path root = *o.out;
        auto versionUrl = GameConfigText(app, config, "versionUrl");
        if (!versionUrl) throw Fault(app / "gameconf.json", "no versionUrl to serve the version reply at");
        auto address = SplitUrl(*versionUrl);
        // The leading slash is dropped because joining an absolute path would discard root.
        fs::path replyFile = root / address.path.substr(1);
        // A first update has no reply to read; the empty object makes the later lookups return
        // their defaults.
        json previous = json::object();
        if (fs::exists(replyFile)) previous = ReadJson(replyFile);
        std::string prevVersion = previous.is_object() ? previous.value("CurrentVersion", "") : "";
        // Numbers are compared, not text, so 1.2.10 (1002010) counts as newer than 1.2.9
        // (1002009). An equal version is refused too, and this happens before any folder is
        // touched.
        if (!prevVersion.empty() && ReleaseVersionNumber(prevVersion) >= number)
            throw Fault(replyFile, "serves " + prevVersion + ", which is not older than " + o.version);

        fs::path target = root / o.version;
        fs::remove_all(target);
        fs::create_directories(target);
        auto bundles = BuildBundles(app);
        const char* listName = o.loose ? "fileversion.json" : "pakversion.json";
        // The last served list is the starting point. It lies in the folder of the version that
        // the reply names, under the name for the chosen mode.
        auto records = prevVersion.empty() ? std::vector<ListRecord>{} : ReadList(root / prevVersion / listName);
        if (!o.loose) {
            auto pack = WritePack(bundles, target, AppConst::PakUpdateExt);
            // The packs of earlier updates stay listed, and the new one is appended after them.
            records.push_back(RecordOf(pack, target / pack, o.version));
        } else {
            // Only what changed is served under the new version; the rest stays where the list already points.
            auto entry = Entry();
            // Each file is first written here to get its digest; only those that differ from the
            // last list are moved to the target.
            fs::path staging = target / ".release-staging";
            WriteLoose(bundles, staging, entry.assetBundleOffset);
            std::vector<std::string> names;
            names.reserve(bundles.size());
            for (auto& b : bundles) names.push_back(b.name);
            std::string text;
            // The text list names each bundle, changed or not, since it describes the full set of
            // files.
            for (auto& n : names) text += n + "|" + md5file(staging / n) + "\n";
            WriteText(staging / "version", o.version);
            text += "version|" + md5file(staging / "version") + "\n";
            names.push_back("version");
            if (fs::exists(app / "gameconf.json")) {
                fs::copy_file(app / "gameconf.json", staging / "gameconf.json");
                text += "gameconf.json|" + md5file(staging / "gameconf.json") + "\n";
                names.push_back("gameconf.json");
            }
            text += "fileversion.json\n";
            auto fileList = ScrambledFileListName(entry);
            WriteText(staging / fileList, text);
            names.push_back(fileList);
            std::map<std::string, ListRecord> old;
            for (auto& r : records) old[r.file] = r;
            // The records are rebuilt from the current names, so a file that no longer exists
            // drops out of the list.
            records.clear();
            for (auto& n : names) {
                auto rec = RecordOf(n, staging / n, o.version);
                // If ui/login was last changed in 1.0.0 and its digest is the same in 1.0.1, the
                // old record is kept with version 1.0.0. The staged copy is not moved and goes
                // away with the staging folder.
                if (auto it = old.find(rec.file); it != old.end() && it->second.md5 == rec.md5) {
                    records.push_back(it->second);
                    continue;
                }
                fs::create_directories((target / n).parent_path());
                // Staging lies inside the target, so this is a move within one folder tree and not
                // a copy. The parent folder is made first because names such as ui/login have one.
                fs::rename(staging / n, target / n);
                records.push_back(rec);
            }
            fs::remove_all(staging);
        }
        WriteText(target / listName, ListJson(records));

        json reply;
        reply["CurrentVersion"] = o.version;
        // Without the option the earlier reply's value is carried over, or "0.0.0" for a first
        // update.
        reply["LastForceVersion"] = o.forceVersion ? *o.forceVersion : previous.value("LastForceVersion", "0.0.0");
        // Not carried over from the earlier reply: without the option it goes back to the root of
        // the versionUrl's host.
        reply["UpdateUrl"] = o.updateUrl ? *o.updateUrl : address.origin + "/";
        // This and the tip have no option here, so values already in the reply file survive an
        // update.
        reply["DownloadUrl"] = previous.value("DownloadUrl", "");
        reply["DownloadTip"] = previous.value("DownloadTip", "");
        reply["Verify"] = false;
        // Written last, so the served reply names the new version only once its files and list are
        // in place.
        WriteText(replyFile, reply.dump(1, '\t'));
    }
};

}  // namespace

// Gives each part three decimal digits: 1.2.3 becomes 1002003. The largest, 999.999.999, gives
// 999999999 and fits into 32 bits. Throws on any other form.
std::uint32_t ReleaseVersionNumber(const std::string& version) {
    std::uint32_t parts[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        auto end = version.find('.', at);
        if ((i < 2) != (end != std::string::npos)) throw std::invalid_argument("version " + version + " is not A.B.C");
        auto part = version.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The length limit keeps stoul within range. Leading zeros are accepted, so "007" counts
        // as 7.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            throw std::invalid_argument("version " + version + " is not A.B.C with numbers up to 999");
        parts[i] = static_cast<std::uint32_t>(std::stoul(part));
        at = end + 1;
    }
    return parts[0] * 1000000u + parts[1] * 1000u + parts[2];
}

void RunRelease(const ReleaseOptions& options) {
    Release r;
    r.o = options;
    r.app = fs::absolute(options.app);
    r.config = LoadAppConfig(r.app.string());
    r.settings = json::parse(r.config.settings);
    r.number = ReleaseVersionNumber(options.version);
    // Called only for its check; a malformed value throws here, before anything is written.
    if (options.forceVersion) ReleaseVersionNumber(*options.forceVersion);
    // The presence of --out alone decides between an update and the packaged resources.
    if (options.out) {
        r.Update();
    } else {
        r.Packaged();
    }
}

void AddReleaseCommand(CLI::App& app) {
    auto o = std::make_shared<ReleaseOptions>();
    auto* c = app.add_subcommand("release", "Make the packaged resources, or with --out an update to serve");
    c->add_option("APP", o->app, "Application folder")->required()->check(CLI::ExistingDirectory);
    c->add_option("--version", o->version, "Resource version A.B.C")->required();
    c->add_flag("--loose", o->loose, "Loose files instead of packs");
    c->add_option("--out", o->out, "Folder that a static web server serves: write an update there");
    c->add_option("--update-url", o->updateUrl, "With --out: base address of the update files");
    c->add_option("--force-version", o->forceVersion, "With --out: oldest resource version allowed to update");
    c->callback([o] { RunRelease(*o); });
}

}  // namespace vantor::tool
