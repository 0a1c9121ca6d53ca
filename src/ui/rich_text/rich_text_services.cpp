/*
 * Adapts the object-pool and resource managers to the service interfaces the rich-text registry
 * works with. Each service keeps a reference to its manager and, when that reference is empty,
 * answers false or null or does nothing. ConnectRichTextServices takes the managers from the
 * facade and fills the registry's empty slots. The RichTextStyle accessors at the end wrap a
 * manager into a service and unwrap it again for the scripts.
 */
#include "ui/rich_text/rich_text_services.h"

#include "common/facade.h"
#include "common/object_pool_manager.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "resources/resource_manager.h"

namespace vantor {

PoolManagerService::PoolManagerService(ObjectPoolManager* mgr) : mgr_(mgr) {}

ObjectPoolManager* PoolManagerService::manager() const {
    return mgr_.Get();
}

bool PoolManagerService::HasPool(const std::string& name) const {
    return mgr_ && mgr_->GetPool(name) != nullptr;
}

std::shared_ptr<engine::Object> PoolManagerService::PoolObject(const std::string& name) {
    auto pool = mgr_ ? mgr_->GetPool(name) : nullptr;
    if (!pool) return nullptr;
    // The pool hands out a script value, and only its object alternative carries an owner; a value
    // of another kind gives null.
    auto value = pool->ObjectInstance();
    auto* held = std::get_if<script::Value::ObjectValue>(&value.v);
    return held ? held->owner : nullptr;
}

void PoolManagerService::CreatePool(const std::string& name, std::int32_t initialSize, std::int32_t maxSize,
                                    std::shared_ptr<engine::Object> prototype) {
    if (mgr_) mgr_->CreatePoolOf(name, initialSize, maxSize, script::Value(std::move(prototype)));
}

ResourceManagerService::ResourceManagerService(ResourceManager* mgr) : mgr_(mgr) {}

ResourceManager* ResourceManagerService::manager() const {
    return mgr_.Get();
}

void ResourceManagerService::LoadAllSprites(const std::string& bundle, bool synchronous,
                                            std::function<void(std::vector<RichTextNamedSprite>)> done) {
    // Without a manager done is not called at all, so a caller must not wait for it.
    if (!mgr_) return;
    try {
        mgr_->LoadAllSprite(
            bundle,
            [done](const engine::AssetList& assets) {
                std::vector<RichTextNamedSprite> sprites;
                // Assets that are not sprites are dropped by the cast; done still runs, if need be
                // with an empty list.
                for (const auto& a : assets)
                    if (auto s = std::dynamic_pointer_cast<engine::Sprite>(a)) sprites.push_back({s->name(), s});
                done(std::move(sprites));
            },
            synchronous);
    } catch (const std::exception& e) {
        engine::LogWarning("rich text: no sprites from \"{}\": {}", bundle, e.what());
    }
}

void ResourceManagerService::LoadSprite(const std::string& bundle, const std::string& sprite,
                                        std::function<void(std::shared_ptr<engine::Object>)> done) {
    if (!mgr_) return;
    try {
        // The asset is passed on without a cast to Sprite, so done has to cope with null.
        mgr_->LoadSprite(bundle, sprite, [done](const ResourceManager::Asset& a) { done(a); });
    } catch (const std::exception& e) {
        engine::LogWarning("rich text: no sprite \"{}\" in \"{}\": {}", sprite, bundle, e.what());
    }
}

bool ConnectRichTextServices(RichTextStyle& registry) {
    auto* facade = Facade::Instance();
    if (!facade) return false;
    // A slot already set skips the lookup and keeps its service. With one manager registered, its
    // service is connected and the result is false; a later call then looks only for the other.
    auto* pools = registry.m_poolMgr ? nullptr : facade->GetManager<ObjectPoolManager>("ObjectPoolManager");
    if (pools) registry.m_poolMgr = std::make_shared<PoolManagerService>(pools);
    auto* res = registry.m_resMgr ? nullptr : facade->GetManager<ResourceManager>("ResourceManager");
    if (res) registry.m_resMgr = std::make_shared<ResourceManagerService>(res);
    return registry.m_poolMgr && registry.m_resMgr;
}

ObjectPoolManager* RichTextStyle::PoolManagerOf(RichTextStyle& r) {
    // The slot is public and may hold another implementation of the interface; that reads as null
    // too.
    auto* service = dynamic_cast<PoolManagerService*>(r.m_poolMgr.get());
    return service ? service->manager() : nullptr;
}

void RichTextStyle::SetPoolManager(RichTextStyle& r, ObjectPoolManager* mgr) {
    // A null manager empties the slot instead of wrapping null, so the registry's tests for a
    // missing service keep working.
    r.m_poolMgr = mgr ? std::make_shared<PoolManagerService>(mgr) : nullptr;
}

ResourceManager* RichTextStyle::ResourceManagerOf(RichTextStyle& r) {
    auto* service = dynamic_cast<ResourceManagerService*>(r.m_resMgr.get());
    return service ? service->manager() : nullptr;
}

void RichTextStyle::SetResourceManager(RichTextStyle& r, ResourceManager* mgr) {
    r.m_resMgr = mgr ? std::make_shared<ResourceManagerService>(mgr) : nullptr;
}

}  // namespace vantor
