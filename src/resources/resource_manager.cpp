/*
 * Loads assets out of bundles for host and script callers, opening a bundle's dependencies before
 * the bundle itself and counting references on all of them. A request is resolved to a bundle path
 * and queued; the first one for a path starts a routine that opens the bundle and serves the
 * queue, and later ones join it. m_LoadRequests therefore doubles as the mark of a path being
 * worked on, m_LoadedAssetBundles holds the records with their counts, and m_Dependencies the
 * lists that Release walks. Initialize has to finish before requests by bare name, which need the
 * manifest's paths.
 */
#include "resources/resource_manager.h"

#include <algorithm>
#include <stdexcept>

#include "common/app_const.h"
#include "common/util.h"
#include "engine/assets/asset_bundles.h"
#include "engine/assets/asset_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "resources/bundle_path_redirect.h"
#include "resources/upak_manager.h"

namespace vantor {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return s;
}

// A reference walk deeper than this can only come from a cycle that slipped past the manifest check.
constexpr int kMaxDepth = 256;

// A failing host callback must not stop the rest of its queue.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::LogError("ResourceManager: {} callback failed: {}", what, e.what());
    }
}

}  // namespace

void ResourceManager::Awake() {
    // Configure leaves pakEntry filled, so settings given before Awake are not overwritten.
    if (!settings_.pakEntry) Configure(HostSettings());
}

ResourceSettings ResourceManager::HostSettings() {
    ResourceSettings s;
    s.enablePakFile = AppConst::EnablePakFile;
    s.pakOffset = static_cast<std::int64_t>(AppConst::PakOffset);
    s.assetBundleOffset = AppConst::AssetBundleOffset;
    s.editorMode = AppConst::EditorMode;
    s.relativePath = [] { return Util::GetRelativePath(); };
    return s;
}

void ResourceManager::Configure(ResourceSettings settings) {
    settings_ = std::move(settings);
    m_bEditorMode = settings_.editorMode;
    if (!settings_.pakEntry)
        settings_.pakEntry = [](const std::string& path) { return UPakManager::Instance().GetFileEntry(path); };
    if (!settings_.redirect)
        settings_.redirect = [](const std::string& path) { return BundlePathRedirect::instance().GetPath(path); };
    if (!settings_.relativePath) settings_.relativePath = [] { return std::string(); };
}

void ResourceManager::Initialize(std::function<void()> initOK) {
    if (m_bEditorMode) {
        if (initOK) initOK();
        return;
    }
    m_BaseDownloadingURL = settings_.relativePath();
    LoadAsset(
        engine::AssetBundleManifest::StaticClass(), kManifestBundle, {"AssetBundleManifest"},
        [this, initOK = std::move(initOK)](const AssetList& result) {
            // A result without a manifest leaves the path list as it was and still calls initOK.
            // When the bundle does not open, the request is dropped and initOK is not called.
            if (!result.empty()) {
                if (auto m = std::dynamic_pointer_cast<engine::AssetBundleManifest>(result.front())) {
                    m_AssetBundleManifest = m;
                    m_AllManifest = m->GetAllAssetBundles();
                }
            }
            if (initOK) initOK();
        },
        {}, true);
}

// Resolves a name to the path used as key in the maps. A name with a slash is lowered and taken as
// it is, even if the manifest does not list it; a bare one is matched against the last segment of
// the listed paths, first hit winning: "Login.ab" finds "ui/login.ab".
std::optional<std::string> ResourceManager::GetRealAssetPath(const std::string& abName) const {
    if (abName == kManifestBundle) return abName;
    auto name = Lower(abName);
    if (name.find('/') != std::string::npos) return name;
    for (auto& path : m_AllManifest) {
        auto slash = path.rfind('/');
        if ((slash == std::string::npos ? path : path.substr(slash + 1)) == name) return path;
    }
    return std::nullopt;
}

void ResourceManager::LoadAsset(const engine::ClassInfo& type, const std::string& abName,
                                std::vector<std::string> names, HostCallback hostFunc, script::LuaFunction luaFunc,
                                bool sync) {
    if (m_bEditorMode) return;  // the editor loader delivers nothing in this host
    auto path = GetRealAssetPath(abName);
    if (!path) throw std::invalid_argument("ResourceManager: no bundle is named \"" + abName + "\"");
    LoadAssetRequest r;
    r.assetType = &type;
    r.assetNames = std::move(names);
    r.hostFunc = std::move(hostFunc);
    r.luaFunc = std::move(luaFunc);
    r.sync = sync;
    Queue(*path, std::move(r), false);
}

void ResourceManager::LoadSubAsset(const engine::ClassInfo& type, const std::string& abName,
                                   std::vector<std::string> names, HostSubCallback hostFuncs,
                                   script::LuaFunction luaFunc, bool sync) {
    auto path = GetRealAssetPath(abName);
    if (!path) throw std::invalid_argument("ResourceManager: no bundle is named \"" + abName + "\"");
    LoadAssetRequest r;
    r.assetType = &type;
    r.assetNames = std::move(names);
    r.hostFuncs = std::move(hostFuncs);
    r.luaFunc = std::move(luaFunc);
    r.sync = sync;
    Queue(*path, std::move(r), true);
}

void ResourceManager::Queue(const std::string& path, LoadAssetRequest request, bool sub) {
    const auto* type = request.assetType;
    if (auto it = m_LoadRequests.find(path); it != m_LoadRequests.end()) {
        it->second.push_back(std::move(request));  // the routine already running serves it
        return;
    }
    // Entered before the routine starts, because ServeQueue returns at once when it finds no entry
    // for the path.
    m_LoadRequests[path].push_back(std::move(request));
    StartRoutine(sub ? OnLoadSubAsset(path, type) : OnLoadAsset(path, type));
}

// True when the path and the dependencies listed for it have records. Whether the bundle object is
// still usable is a separate question, which BundleAlive answers.
bool ResourceManager::IsOpen(const std::string& path) const {
    if (!m_LoadedAssetBundles.count(path)) return false;
    if (auto it = m_Dependencies.find(path); it != m_Dependencies.end()) {
        for (auto& d : it->second)
            if (!m_LoadedAssetBundles.count(d)) return false;
    }
    return true;
}

bool ResourceManager::BundleAlive(const std::string& path) const {
    auto it = m_LoadedAssetBundles.find(path);
    return it != m_LoadedAssetBundles.end() && it->second.m_AssetBundle && it->second.m_AssetBundle->loaded();
}

// Does not unload, even when the count falls to 0; that is left to Release.
void ResourceManager::AddCount(const std::string& path, int delta) {
    if (auto it = m_LoadedAssetBundles.find(path); it != m_LoadedAssetBundles.end())
        it->second.m_ReferencedCount += delta;
}

std::optional<std::int32_t> ResourceManager::ReferenceCount(const std::string& path) const {
    auto it = m_LoadedAssetBundles.find(path);
    if (it == m_LoadedAssetBundles.end()) return std::nullopt;
    return it->second.m_ReferencedCount;
}

std::string ResourceManager::BundleAddress(const std::string& path) const {
    return m_BaseDownloadingURL + settings_.redirect(path);
}

engine::Routine ResourceManager::OnLoadAsset(std::string path, const engine::ClassInfo* type) {
    if (IsOpen(path) && BundleAlive(path)) {
        co_await ServeQueue(path);
        co_return;
    }
    // A record whose bundle is gone is dropped with its count, so the reopened bundle gets a new
    // one.
    if (auto it = m_LoadedAssetBundles.find(path); it != m_LoadedAssetBundles.end() && !BundleAlive(path))
        m_LoadedAssetBundles.erase(it);
    bool ok = false;
    co_await OpenBundle(path, type, false, ok);
    if (!ok || !IsOpen(path)) {
        m_LoadRequests.erase(path);  // dropped: no callback is called
        co_return;
    }
    co_await ServeQueue(path);
    // Balances the references that the opening step took on the dependencies.
    if (auto it = m_Dependencies.find(path); it != m_Dependencies.end()) {
        // Copied because Release may erase entries of m_Dependencies while this loop runs.
        auto deps = it->second;
        for (auto& d : deps) Release(d, false);
    }
}

// Opens one bundle after its dependencies, calling itself for those nobody has begun. ok stays
// false until the bundle is recorded, so an early return means failure, with the references taken
// so far given back through fail. The caller must keep the bool alive until the routine ends.
engine::Routine ResourceManager::OpenBundle(std::string path, const engine::ClassInfo* type, bool asDependency,
                                            bool& ok) {
    ok = false;
    auto& bundles = engine().Get<engine::AssetBundles>();
    if (auto stale = bundles.Find(Lower(path))) stale->Unload(false);

    const bool isManifest = type == &engine::AssetBundleManifest::StaticClass();
    std::vector<std::string> taken;  // dependencies on which this step left references
    // For a dependency, erasing the queue entry is also the signal that tells a routine waiting
    // for it below to give up; for a top-level bundle the caller erases it.
    auto fail = [&] {
        for (auto& d : taken) Release(d, false);
        if (asDependency) m_LoadRequests.erase(path);  // a later request tries afresh
    };
    if (!isManifest && m_AssetBundleManifest) {
        // Tested before a dependency is opened: in a cycle the recursion would come back to a path
        // still being opened and wait for it forever.
        if (m_AssetBundleManifest->ReachesCycle(path)) {
            engine::LogError("ResourceManager: the dependencies of \"{}\" run in a cycle", path);
            fail();
            co_return;
        }
        auto deps = m_AssetBundleManifest->GetAllDependencies(path);
        if (!deps.empty()) {
            m_Dependencies[path] = deps;
            for (auto& d : deps) {
                // Three cases: an open dependency gets a reference now, one that another routine
                // is opening is awaited frame by frame, and one not yet begun is opened here. Each
                // ends with a reference on it, which fail gives back if a later step goes wrong.
                if (m_LoadedAssetBundles.count(d)) {
                    AddCount(d, 1);
                    TakeDependencyRefs(d);
                } else if (m_LoadRequests.count(d)) {
                    while (!m_LoadedAssetBundles.count(d)) {
                        if (!m_LoadRequests.count(d)) {  // its open failed
                            engine::LogError("ResourceManager: \"{}\" needs \"{}\", which did not open", path, d);
                            fail();
                            co_return;
                        }
                        co_await engine::NextFrame();
                    }
                    AddCount(d, 1);
                    TakeDependencyRefs(d);
                } else {
                    LoadAssetRequest dep;
                    dep.assetType = type;
                    dep.isDepAsset = true;
                    // The entry shows other routines that d is being opened, and ServeQueue turns
                    // it into the reference on d.
                    m_LoadRequests[d].push_back(std::move(dep));
                    bool depOk = false;
                    co_await OpenBundle(d, type, true, depOk);
                    if (!depOk) {
                        engine::LogError("ResourceManager: \"{}\" needs \"{}\", which did not open", path, d);
                        fail();
                        co_return;
                    }
                }
                taken.push_back(d);
            }
        }
    }

    std::string address;
    std::uint64_t offset = 0;
    // In a pack the bundle lies at the entry's offset shifted by pakOffset: 4096 and 16 give 4112.
    // Otherwise it is a file of its own, read from assetBundleOffset on.
    if (settings_.enablePakFile) {
        auto entry = settings_.pakEntry(path);
        if (!entry) {
            engine::LogError("can not get the file entry {}", path);
            fail();
            co_return;
        }
        address = entry->fullname;
        offset = static_cast<std::uint64_t>(entry->offset + settings_.pakOffset);
    } else {
        address = BundleAddress(path);
        offset = static_cast<std::uint64_t>(settings_.assetBundleOffset);
    }
    auto bundle = co_await bundles.LoadFromFileAsync(address, offset);
    if (!bundle) {
        fail();
        co_return;
    }
    // A reopened bundle replaces the destroyed object of its record.
    m_LoadedAssetBundles[path].m_AssetBundle = bundle;
    ok = true;
    // Ordinary requests may have joined this dependency's queue meanwhile, and no other routine
    // would serve them. A top-level bundle is served by its caller.
    if (asDependency) co_await ServeQueue(path);
}

engine::Routine ResourceManager::ServeQueue(std::string path) {
    if (!IsOpen(path)) co_return;
    // Taken out of the map as a whole, so a request made from a callback finds no entry and starts
    // a routine of its own instead of growing the vector under this loop.
    auto node = m_LoadRequests.extract(path);
    if (!node) co_return;
    auto queue = std::move(node.mapped());
    const bool hold = !queue.empty();
    // An extra reference for the length of the loop, so a callback that gives back its own
    // reference does not close the bundle under the requests after it. The Release at the end
    // undoes it.
    if (hold) {
        AddCount(path, 1);
        TakeDependencyRefs(path);
    }
    bool remove = false;
    const engine::ClassInfo* spriteType = nullptr;
    if (auto* kind = engine().Get<engine::AssetTypes>().ByName("Sprite")) spriteType = kind->cls;
    for (auto& req : queue) {
        // A placeholder for a dependency keeps just this reference. A real request gets a second
        // one that lasts only while loading, so it also ends with one, plus a round on the
        // dependencies, until UnloadAsset gives them back.
        AddCount(path, 1);
        if (req.isDepAsset) continue;
        AddCount(path, 1);
        TakeDependencyRefs(path);
        AssetList result;
        if (req.assetType != spriteType) {
            if (!BundleAlive(path)) {
                remove = true;
            } else {
                auto bundle = m_LoadedAssetBundles[path].m_AssetBundle;
                for (auto& name : req.assetNames) {
                    if (name == kMainAsset) {
                        auto all = co_await bundle->LoadAllAssetsAsync(*req.assetType);
                        if (!all.empty()) result.push_back(all.front());
                    } else {
                        auto asset = co_await bundle->LoadAssetAsync(name, *req.assetType);
                        // Among several names a missing asset keeps its place as null: {"a", "b"}
                        // without "a" gives {null, b}. A single missing name gives an empty list.
                        if (req.assetNames.size() > 1 || asset) result.push_back(asset);
                    }
                }
            }
        }
        AddCount(path, -1);
        if (req.hostFunc) Guarded("host", [&] { req.hostFunc(result); });
        req.hostFunc = nullptr;
        if (req.luaFunc) req.luaFunc.Call(result);  // an error is logged by the call
        req.luaFunc.Reset();
    }
    if (hold) {
        Release(path, false);
        if (remove) m_LoadedAssetBundles.erase(path);
    }
}

engine::Routine ResourceManager::OnLoadSubAsset(std::string path, const engine::ClassInfo* type) {
    if (!IsOpen(path) || !BundleAlive(path)) {
        bool ok = false;
        co_await OpenBundle(path, type, false, ok);
        if (!ok || !IsOpen(path)) {
            m_LoadRequests.erase(path);
            co_return;
        }
    }
    auto node = m_LoadRequests.extract(path);
    if (!node) co_return;
    for (auto& req : node.mapped()) {
        std::vector<AssetList> lists;
        if (BundleAlive(path)) {
            auto bundle = m_LoadedAssetBundles[path].m_AssetBundle;
            for (auto& name : req.assetNames)
                lists.push_back(co_await bundle->LoadAssetWithSubAssetsAsync(name, *req.assetType));
        }
        // Counted before the callbacks, so one that unloads straight away gives back its own
        // reference.
        AddCount(path, 1);
        if (req.hostFuncs) Guarded("host", [&] { req.hostFuncs(lists); });
        if (req.luaFunc) req.luaFunc.Call(lists);
        req.luaFunc.Reset();
    }
}

// Adds one reference to each loaded dependency, all the way down, and records the lists. A bundle
// reached by two routes is counted twice, which balances because Release descends through the same
// lists; change both walks together.
void ResourceManager::TakeDependencyRefs(const std::string& path, int depth) {
    if (!m_AssetBundleManifest || depth > kMaxDepth) return;
    auto deps = m_AssetBundleManifest->GetAllDependencies(path);
    if (deps.empty()) return;
    m_Dependencies[path] = deps;
    for (auto& d : deps) {
        if (d != path && m_LoadedAssetBundles.count(d)) AddCount(d, 1);
        if (d != path) TakeDependencyRefs(d, depth + 1);
    }
}

// Takes one reference from the bundle and, through the recorded lists, from its dependencies, even
// when the bundle itself stays open. A count of 2 goes to 1 and the bundle stays; a count of 1
// goes to 0, and it is unloaded and its record erased. A bundle that is not open is left alone.
void ResourceManager::Release(const std::string& path, bool thorough, int depth) {
    if (depth > kMaxDepth || !IsOpen(path)) return;
    auto it = m_LoadedAssetBundles.find(path);
    if (--it->second.m_ReferencedCount <= 0) {
        if (m_LoadRequests.count(path)) return;  // pending requests keep it, and its dependencies
        if (it->second.m_AssetBundle) it->second.m_AssetBundle->Unload(thorough);
        m_LoadedAssetBundles.erase(it);
    }
    if (auto d = m_Dependencies.find(path); d != m_Dependencies.end()) {
        auto deps = d->second;
        for (auto& dep : deps)
            if (dep != path) Release(dep, thorough, depth + 1);
    }
    if (!IsOpen(path)) m_Dependencies.erase(path);
}

void ResourceManager::UnloadAsset(const std::string& abName, bool thorough) {
    if (m_bEditorMode) return;
    UnloadAssetBundle(abName, thorough);
}

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool thorough) {
    // A name that resolves to nothing is ignored here, whereas LoadAsset throws for it.
    if (auto path = GetRealAssetPath(abName)) Release(*path, thorough);
}

std::shared_ptr<engine::AssetBundle> ResourceManager::GetLoadedAssetBundleInMemory(const std::string& abName) const {
    // Asks the engine's own table with the name as given, and adds no reference to the record's
    // count.
    return engine().Get<engine::AssetBundles>().Find(abName);
}

void ResourceManager::GetLoadedAssetBundles(std::map<std::string, int>& out) const {
    // Adds to what out already holds; paths without a record here keep their old entries.
    for (auto& [path, info] : m_LoadedAssetBundles) out[path] = info.m_ReferencedCount;
}

}  // namespace vantor
