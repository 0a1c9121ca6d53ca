/*
 * Indexes class records by full and by short name, and registers the engine's own classes in one
 * fixed order.
 */
#include "engine/core/class_registry.h"

#include "engine/assets/text_asset.h"
#include "engine/media_classes.h"
#include "engine/physics_animation_classes.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/tilemap_classes.h"

namespace engine {

// Adding a name again changes nothing; the first record stays.
void ClassRegistry::Insert(ClassInfo& info) {
    auto [it, fresh] = byName_.emplace(info.name, &info);
    if (!fresh) return;
    order_.push_back(&info);
    byShort_[info.ShortName()].push_back(&info);
}

// A short name that two classes share finds nothing, so such classes must be asked for by full
// name.
ClassInfo* ClassRegistry::Find(std::string_view name) const {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    if (auto it = byShort_.find(name); it != byShort_.end() && it->second.size() == 1) return it->second.front();
    return nullptr;
}

void RegisterEngineClasses(ClassRegistry& r) {
    r.Add<Object>();
    r.Add<SceneObject>();
    r.Add<Component>();
    r.Add<Transform>();
    r.Add<TextAsset>();
    r.Add<Template>();
    RegisterMediaClasses(r);
    RegisterPhysicsAnimationClasses(r);
    RegisterTilemapClasses(r);
}

}  // namespace engine
