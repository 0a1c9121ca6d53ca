/*
 * Turns entries of an open bundle into live objects. Select picks entry numbers from the index
 * without touching the data; Decode then reads each entry's bytes, runs its kind's decoder and
 * remembers the object weakly in cache_. The direct loads do this on the calling thread, while the
 * asynchronous ones run Decode on the worker and post the result back. References inside an asset
 * return through Links to LoadLinked, which may move on to another open bundle. After Unload,
 * Select finds nothing.
 */
#include "engine/assets/asset_bundle.h"

#include <map>

#include <fmt/format.h>

#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_shared.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite_atlas.h"

namespace engine {
namespace {

// How many assets deep references may lead before they count as a loop.
constexpr int kMaxLinkDepth = 16;

}  // namespace

// What an asset of this bundle refers to as {"asset": NAME}.
class AssetBundle::Links final : public LoadContext {
  public:
    // Lives on the stack of one DecodeOrThrow call, so the references it holds need to last no
    // longer than that decode.
    Links(AssetBundle& bundle, const Others& others, int depth) : bundle_(bundle), others_(others), depth_(depth) {}
    SceneObject* FindObject(const std::string&) override { return nullptr; }
    std::shared_ptr<Object> LoadAsset(const std::string& reference, const ClassInfo& cls) override {
        // Passing depth_ + 1 is what lets DecodeOrThrow notice a loop of references.
        return bundle_.LoadLinked(reference, cls, others_, depth_ + 1);
    }

  private:
    AssetBundle& bundle_;
    const Others& others_;
    int depth_;
};

AssetBundle::AssetBundle(std::weak_ptr<detail::BundleShared> shared, std::shared_ptr<detail::BundleFile> file,
                         BundleIndex index)
    : shared_(std::move(shared)), file_(std::move(file)), index_(std::move(index)) {
    // kinds_ runs parallel to index_.entries; with the engine gone it stays full of nulls and no
    // entry can be selected.
    kinds_.resize(index_.entries.size());
    auto s = shared_.lock();
    if (!s || !s->engine) return;
    auto& types = s->engine->Get<AssetTypes>();
    std::map<std::string, std::shared_ptr<const AssetKind>> copies;
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        // Entries of the same kind share one copy. An unknown kind leaves its slot null, which
        // Select skips and DecodeOrThrow reports.
        auto& slot = copies[index_.entries[i].kind];
        if (!slot)
            if (auto* k = types.ByName(index_.entries[i].kind)) slot = std::make_shared<const AssetKind>(*k);
        kinds_[i] = slot;
    }
}

AssetBundle::~AssetBundle() = default;

bool AssetBundle::Contains(const std::string& assetName) const {
    for (auto& e : index_.entries)
        if (e.name == assetName) return true;
    return false;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    out.reserve(index_.entries.size());
    for (auto& e : index_.entries) out.push_back(e.name);
    return out;
}

// Suppose entry 0 and entry 1 both match cls and entry 1 has parent 0. Asking for entry 0's name
// with subAssets and firstOnly gives {0, 1}. Without firstOnly, and with no name given, entry 1
// would be listed a second time as a match of its own, so the callers here set subAssets only
// together with firstOnly.
std::vector<std::size_t> AssetBundle::Select(const std::string* assetName, const ClassInfo& cls, bool subAssets,
                                             bool firstOnly) const {
    std::vector<std::size_t> out;
    if (!loaded_) return out;
    auto shared = shared_.lock();
    if (!shared || !shared->engine) return out;
    // Judged by the class the kind declares, so nothing is read from the file to select.
    auto matches = [&](std::size_t i) { return kinds_[i] && kinds_[i]->cls && kinds_[i]->cls->IsA(cls); };
    const auto n = index_.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (assetName && index_.entries[i].name != *assetName) continue;
        if (!matches(i)) continue;
        out.push_back(i);
        if (subAssets) {
            for (std::size_t j = 0; j < n; ++j)
                if (index_.entries[j].parent == i && matches(j)) out.push_back(j);
        }
        if (firstOnly) break;
    }
    return out;
}

// Returns a copy of the list, whose shared pointers keep those bundles alive while a worker goes
// through them.
AssetBundle::Others AssetBundle::OpenBundles() const {
    auto shared = shared_.lock();
    return shared ? shared->open : Others{};
}

// Turns a failure into a log line and null, so one broken asset does not stop the rest of a list.
std::shared_ptr<Object> AssetBundle::Decode(std::size_t entry, const Others& others) {
    try {
        return DecodeOrThrow(entry, others, 0);
    } catch (const std::exception& ex) {
        LogError("{}: asset \"{}\" of bundle \"{}\" cannot be read: {}", file_->path(), index_.entries[entry].name,
                 index_.name, ex.what());
        return nullptr;
    }
}

std::shared_ptr<Object> AssetBundle::DecodeOrThrow(std::size_t entry, const Others& others, int depth) {
    if (depth > kMaxLinkDepth)
        throw BundleFormatError(fmt::format("references lead more than {} assets deep (a loop?)", kMaxLinkDepth));
    {
        // Released before the read and the decode: a reference to an asset of this same bundle
        // comes back here on the same thread and takes the lock again.
        std::lock_guard lock(cacheMutex_);
        if (auto it = cache_.find(entry); it != cache_.end())
            if (auto alive = it->second.lock()) return alive;
    }
    auto& e = index_.entries[entry];
    if (!kinds_[entry]) throw BundleFormatError(fmt::format("no asset kind \"{}\"", e.kind));
    // Entry offsets count from the first data byte. With an index of 100 bytes dataStart is 24 +
    // 100 = 124, so offset 10 is read at 134.
    auto bytes = file_->Read(index_.dataStart + e.offset, e.length);
    Links links(*this, others, depth);
    auto obj = kinds_[entry]->decode(bytes, e.name, links);
    // A decoder that returns null is passed on as null without an exception, and nothing is
    // cached.
    if (!obj) return nullptr;
    std::lock_guard lock(cacheMutex_);
    auto& slot = cache_[entry];
    if (auto alive = slot.lock()) return alive;  // another load won the race
    slot = obj;
    return obj;
}

// "ui#icon" is looked up as "icon" in the open bundle "ui"; a reference without '#' is looked up
// here. The depth is handed on unchanged, so a loop that crosses bundles is counted too.
std::shared_ptr<Object> AssetBundle::LoadLinked(const std::string& reference, const ClassInfo& cls,
                                                const Others& others, int depth) {
    if (auto hash = reference.find('#'); hash != std::string::npos) {
        auto bundle = reference.substr(0, hash);
        for (auto& b : others) {
            if (b && b.get() != this && b->name() == bundle)
                return b->LoadLinked(reference.substr(hash + 1), cls, others, depth);
        }
        return nullptr;
    }
    // Same test as in Select, but the class varies, since a sprite reference also tries textures
    // and atlases.
    auto isA = [&](std::size_t i, const ClassInfo& c) { return kinds_[i] && kinds_[i]->cls && kinds_[i]->cls->IsA(c); };
    // The first entry with a fitting name and kind settles the result: if it decodes to null or to
    // another class, later entries of that name are not tried. A failure is rethrown with the name
    // in front, so the logged message shows the chain of references.
    auto named = [&](const std::string& name, const ClassInfo& c) -> std::shared_ptr<Object> {
        for (std::size_t i = 0; i < index_.entries.size(); ++i) {
            if (index_.entries[i].name != name || !isA(i, c)) continue;
            try {
                auto obj = DecodeOrThrow(i, others, depth);
                return obj && obj->GetClass().IsA(c) ? obj : nullptr;
            } catch (const std::exception& ex) {
                throw BundleFormatError(fmt::format("\"{}\": {}", name, ex.what()));
            }
        }
        return nullptr;
    };
    if (auto obj = named(reference, cls)) return obj;
    // Asks whether a Sprite would satisfy cls, which holds for Sprite and its base classes. A
    // request for some other class ends here.
    if (!Sprite::StaticClass().IsA(cls)) return nullptr;
    // A sprite may also be a whole texture of the bundle, or "ATLAS/SPRITE": a sprite of one of its atlases.
    if (auto texture = std::static_pointer_cast<Texture2D>(named(reference, Texture2D::StaticClass()))) {
        auto sprite = Sprite::FromTexture(texture);
        sprite->SetName(reference);
        return sprite;
    }
    // Splits at the last slash because atlas names may contain slashes themselves:
    // "ui/icons/sword" means sprite "sword" of atlas "ui/icons".
    if (auto slash = reference.rfind('/'); slash != std::string::npos) {
        auto atlas =
            std::static_pointer_cast<SpriteAtlas>(named(reference.substr(0, slash), SpriteAtlas::StaticClass()));
        if (atlas) return atlas->GetSprite(reference.substr(slash + 1));
    }
    return nullptr;
}

// Entries that fail are left out, so the result can be shorter than `which` and its positions need
// not correspond.
AssetList AssetBundle::LoadEntries(const std::vector<std::size_t>& which) {
    AssetList out;
    auto others = OpenBundles();
    for (auto i : which)
        if (auto obj = Decode(i, others)) out.push_back(std::move(obj));
    return out;
}

// Only the first match is selected; if that one is broken the result is null, even when another
// entry has the same name.
std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& assetName, const ClassInfo& cls) {
    auto list = LoadEntries(Select(&assetName, cls, false, true));
    return list.empty() ? nullptr : list.front();
}

AssetList AssetBundle::LoadAllAssets(const ClassInfo& cls) {
    return LoadEntries(Select(nullptr, cls, false, false));
}

// Pairs name and object inside its own loop, because the list from LoadEntries no longer tells
// which entries failed.
std::vector<std::pair<std::string, std::shared_ptr<Object>>> AssetBundle::LoadAllAssetsNamed(const ClassInfo& cls) {
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> out;
    auto others = OpenBundles();
    for (auto i : Select(nullptr, cls, false, false))
        if (auto obj = Decode(i, others)) out.emplace_back(index_.entries[i].name, std::move(obj));
    return out;
}

AssetList AssetBundle::LoadAssetWithSubAssets(const std::string& assetName, const ClassInfo& cls) {
    return LoadEntries(Select(&assetName, cls, true, true));
}

// Call it on the main thread, since the capture below takes the list of open bundles at once.
// `deliver` runs at most once, and not at all if the shared state is gone before the result can be
// posted.
void AssetBundle::LoadEntriesThen(const std::vector<std::size_t>& which, std::function<void(AssetList)> deliver) {
    auto shared = shared_.lock();
    if (!shared || !shared->engine || !shared->worker) return;  // never delivered: the engine is gone
    if (which.empty()) {
        // Nothing to read; still delivered through the queue so that callers see one behaviour.
        shared->Post([deliver = std::move(deliver)] { deliver({}); });
        return;
    }
    // Keeps the bundle alive until the posted call has run, even if the caller drops it meanwhile.
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    // Held weakly so that a queued read does not prolong the life of the shared state.
    std::weak_ptr<detail::BundleShared> weak = shared_;
    shared->worker->Submit([self, weak, which, others = OpenBundles(), deliver = std::move(deliver)]() mutable {
        AssetList out;
        for (auto i : which)
            if (auto obj = self->Decode(i, others)) out.push_back(std::move(obj));
        auto s = weak.lock();
        if (!s) return;
        s->Post([self, out = std::move(out), deliver = std::move(deliver)]() mutable {
            // A bundle unloaded while the read ran delivers nothing.
            deliver(self->loaded() ? std::move(out) : AssetList{});
        });
    });
}

Future<AssetList> AssetBundle::LoadEntriesAsync(const std::vector<std::size_t>& which) {
    // Completed from a call that already runs on the main thread, so it needs no second hop.
    Promise<AssetList> promise([](const std::function<void()>& fn) { fn(); });
    auto future = promise.GetFuture();
    // If the engine is already gone, this callback is never called and the promise is not
    // completed.
    LoadEntriesThen(which, [promise](AssetList list) mutable { promise.Complete(std::move(list)); });
    return future;
}

Future<std::shared_ptr<Object>> AssetBundle::LoadAssetAsync(const std::string& assetName, const ClassInfo& cls) {
    Promise<std::shared_ptr<Object>> promise([](const std::function<void()>& fn) { fn(); });
    auto future = promise.GetFuture();
    // Selection happens now, on the caller's thread; only the reading and decoding are put off.
    LoadEntriesThen(Select(&assetName, cls, false, true),
                    [promise](AssetList list) mutable { promise.Complete(list.empty() ? nullptr : list.front()); });
    return future;
}

Future<AssetList> AssetBundle::LoadAllAssetsAsync(const ClassInfo& cls) {
    return LoadEntriesAsync(Select(nullptr, cls, false, false));
}

Future<AssetList> AssetBundle::LoadAssetWithSubAssetsAsync(const std::string& assetName, const ClassInfo& cls) {
    return LoadEntriesAsync(Select(&assetName, cls, true, true));
}

// A second call does nothing. loaded_ is cleared first, so new selections come back empty and
// results still waiting to be delivered become empty lists.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_) return;
    loaded_ = false;
    auto keep = shared_from_this();  // the open list may hold the last reference
    // Strong references are gathered under the lock but used and released after it, so DetachRefs
    // and any final destruction run with cacheMutex_ free.
    std::vector<std::shared_ptr<Object>> alive;
    {
        std::lock_guard lock(cacheMutex_);
        for (auto& [i, w] : cache_)
            if (auto o = w.lock()) alive.push_back(std::move(o));
        cache_.clear();
    }
    if (unloadAllLoadedObjects)
        for (auto& o : alive) o->DetachRefs();
    if (auto shared = shared_.lock()) shared->Forget(this);
}

}  // namespace engine
