#pragma once
// The rich text's pool and asset services, served by the object-pool manager and the resource manager.
#include <memory>

#include "engine/core/ref.h"
#include "ui/rich_text/rich_text_style.h"

namespace vantor {

class ObjectPoolManager;
class ResourceManager;

class PoolManagerService : public RichTextPoolService {
  public:
    explicit PoolManagerService(ObjectPoolManager* mgr);
    bool HasPool(const std::string& name) const override;
    std::shared_ptr<engine::Object> PoolObject(const std::string& name) override;
    void CreatePool(const std::string& name, std::int32_t initialSize, std::int32_t maxSize,
                    std::shared_ptr<engine::Object> prototype) override;
    ObjectPoolManager* manager() const;

  private:
    engine::Ref<ObjectPoolManager> mgr_;
};

/// Loads through the resource manager. A bundle that does not exist is a warning, never an error for the caller:
/// a picture in a player's text must not break the script that shows it.
class ResourceManagerService : public RichTextAssetService {
  public:
    explicit ResourceManagerService(ResourceManager* mgr);
    void LoadAllSprites(const std::string& bundle, bool synchronous,
                        std::function<void(std::vector<RichTextNamedSprite>)> done) override;
    void LoadSprite(const std::string& bundle, const std::string& sprite,
                    std::function<void(std::shared_ptr<engine::Object>)> done) override;
    ResourceManager* manager() const;

  private:
    engine::Ref<ResourceManager> mgr_;
};

/// Takes the registered managers "ObjectPoolManager" and "ResourceManager" for the registry's services that are
/// not set; true when both are set afterwards.
bool ConnectRichTextServices(RichTextStyle& registry);

}  // namespace vantor
