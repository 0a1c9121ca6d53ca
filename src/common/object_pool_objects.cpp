/*
 * Hands out clones of a template and stacks the returned ones for reuse. The constructor decides
 * whether the pool has a scene object to clone or just a value to keep, and fills the stack up
 * front. Objects are switched on when they leave and switched off when they come back.
 */
#include "common/object_pool_objects.h"

#include <stdexcept>

#include "engine/scene/scene_file.h"

namespace vantor {

GameObjectPool::GameObjectPool(std::string poolName, const script::Value& prefab, std::int32_t initSize,
                               std::int32_t maxSize, engine::Transform* pool)
    : maxSize_(maxSize), poolSize_(initSize), poolName_(std::move(poolName)), poolRoot_(pool) {
    auto* o = prefab.AsObject();
    if (auto* so = o ? o->As<engine::SceneObject>() : nullptr) {
        poolObjectPrefab_ = so;
    } else {
        objectPrefab_ = prefab;
    }
    // Without a scene object as template the first clone throws, so a pool of a general value
    // needs an initSize of 0.
    for (std::int32_t i = 0; i < initSize; ++i) AddObjectToPool(NewObjectInstance());
}

engine::SceneObject* GameObjectPool::NewObjectInstance() {
    auto* prefab = poolObjectPrefab_.Get();
    if (!prefab || prefab->destroying())
        throw std::runtime_error("GameObjectPool \"" + poolName_ + "\" has no scene object to clone");
    return engine::Instantiate(*prefab);
}

script::Value GameObjectPool::ObjectInstance() const {
    return objectPrefab_;
}

engine::SceneObject* GameObjectPool::NextAvailableObject() {
    engine::SceneObject* go = nullptr;
    if (!availableObjStack_.empty()) {
        go = availableObjStack_.back().Get();
        availableObjStack_.pop_back();
        // Just one waiting entry is tried per call: a destroyed one is dropped and a new clone
        // takes its place, while the entries below it wait for later calls.
        if (go && go->destroying()) go = nullptr;
    }
    if (!go) go = NewObjectInstance();
    go->SetActive(true);
    return go;
}

void GameObjectPool::ReturnObjectToPool(const std::string& pool, engine::SceneObject* po) {
    if (pool == poolName_ && po) AddObjectToPool(po);
}

void GameObjectPool::AddObjectToPool(engine::SceneObject* po) {
    po->SetActive(false);
    availableObjStack_.emplace_back(po);
    // Local placement is kept: pooled objects sit under the root's far-away position.
    po->transform()->SetParent(poolRoot_.Get(), false);
}

}  // namespace vantor
