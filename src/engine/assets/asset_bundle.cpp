#include "engine/assets/asset_bundle.h"

#include <fmt/format.h>

#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_shared.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Decoder = decltype(AssetKind::decode);

struct Pick {
    std::size_t entry;
    Decoder decode;
};

}  // namespace

AssetBundle::AssetBundle(std::weak_ptr<detail::BundleShared> shared, std::shared_ptr<detail::BundleFile> file,
                         BundleIndex index)
    : shared_(std::move(shared)), file_(std::move(file)), index_(std::move(index)) {}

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

std::vector<std::size_t> AssetBundle::Select(const std::string* assetName, const ClassInfo& cls, bool subAssets,
                                             bool firstOnly) const {
    std::vector<std::size_t> out;
    if (!loaded_) return out;
    auto shared = shared_.lock();
    if (!shared || !shared->engine) return out;
    auto& types = shared->engine->Get<AssetTypes>();
    auto matches = [&](const BundleEntry& e) {
        auto* kind = types.ByName(e.kind);
        return kind && kind->cls && kind->cls->IsA(cls);
    };
    const auto n = index_.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto& e = index_.entries[i];
        if (assetName && e.name != *assetName) continue;
        if (!matches(e)) continue;
        out.push_back(i);
        if (subAssets) {
            for (std::size_t j = 0; j < n; ++j)
                if (index_.entries[j].parent == i && matches(index_.entries[j])) out.push_back(j);
        }
        if (firstOnly) break;
    }
    return out;
}

std::shared_ptr<Object> AssetBundle::Decode(std::size_t entry, const AssetKind& kind) {
    {
        std::lock_guard lock(cacheMutex_);
        if (auto it = cache_.find(entry); it != cache_.end())
            if (auto alive = it->second.lock()) return alive;
    }
    auto& e = index_.entries[entry];
    try {
        auto bytes = file_->Read(index_.dataStart + e.offset, e.length);
        auto obj = kind.decode(bytes, e.name);
        if (!obj) return nullptr;
        std::lock_guard lock(cacheMutex_);
        auto& slot = cache_[entry];
        if (auto alive = slot.lock()) return alive;  // another load won the race
        slot = obj;
        return obj;
    } catch (const std::exception& ex) {
        LogError("{}: asset \"{}\" of bundle \"{}\" cannot be read: {}", file_->path(), e.name, index_.name, ex.what());
        return nullptr;
    }
}

AssetList AssetBundle::LoadEntries(const std::vector<std::size_t>& which) {
    AssetList out;
    auto shared = shared_.lock();
    if (!shared || !shared->engine) return out;
    auto& types = shared->engine->Get<AssetTypes>();
    for (auto i : which) {
        if (auto* kind = types.ByName(index_.entries[i].kind))
            if (auto obj = Decode(i, *kind)) out.push_back(std::move(obj));
    }
    return out;
}

std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& assetName, const ClassInfo& cls) {
    auto list = LoadEntries(Select(&assetName, cls, false, true));
    return list.empty() ? nullptr : list.front();
}

AssetList AssetBundle::LoadAllAssets(const ClassInfo& cls) {
    return LoadEntries(Select(nullptr, cls, false, false));
}

std::vector<std::pair<std::string, std::shared_ptr<Object>>> AssetBundle::LoadAllAssetsNamed(const ClassInfo& cls) {
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> out;
    auto shared = shared_.lock();
    if (!shared || !shared->engine) return out;
    auto& types = shared->engine->Get<AssetTypes>();
    for (auto i : Select(nullptr, cls, false, false)) {
        if (auto* kind = types.ByName(index_.entries[i].kind))
            if (auto obj = Decode(i, *kind)) out.emplace_back(index_.entries[i].name, std::move(obj));
    }
    return out;
}

AssetList AssetBundle::LoadAssetWithSubAssets(const std::string& assetName, const ClassInfo& cls) {
    return LoadEntries(Select(&assetName, cls, true, true));
}

void AssetBundle::LoadEntriesThen(const std::vector<std::size_t>& which, std::function<void(AssetList)> deliver) {
    auto shared = shared_.lock();
    if (!shared || !shared->engine || !shared->worker) return;  // never delivered: the engine is gone
    // The decoders are taken here, on the main thread, where the registry of kinds is changed.
    std::vector<Pick> picks;
    auto& types = shared->engine->Get<AssetTypes>();
    for (auto i : which)
        if (auto* kind = types.ByName(index_.entries[i].kind)) picks.push_back({i, kind->decode});
    if (picks.empty()) {
        // Nothing to read; still delivered through the queue so that callers see one behaviour.
        shared->Post([deliver = std::move(deliver)] { deliver({}); });
        return;
    }
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    std::weak_ptr<detail::BundleShared> weak = shared_;
    shared->worker->Submit([self, weak, picks = std::move(picks), deliver = std::move(deliver)]() mutable {
        AssetList out;
        for (auto& p : picks) {
            AssetKind kind;
            kind.decode = p.decode;
            if (auto obj = self->Decode(p.entry, kind)) out.push_back(std::move(obj));
        }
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
    LoadEntriesThen(which, [promise](AssetList list) mutable { promise.Complete(std::move(list)); });
    return future;
}

Future<std::shared_ptr<Object>> AssetBundle::LoadAssetAsync(const std::string& assetName, const ClassInfo& cls) {
    Promise<std::shared_ptr<Object>> promise([](const std::function<void()>& fn) { fn(); });
    auto future = promise.GetFuture();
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

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_) return;
    loaded_ = false;
    auto keep = shared_from_this();  // the open list may hold the last reference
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
