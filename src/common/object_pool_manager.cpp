/*
 * Keeps pools in a map by name and passes requests on to them. Both ways of creating a pool end in
 * Store, which builds it under the shared root and files it. Get and Release only look the pool
 * up; cloning, activating and stacking happen inside GameObjectPool.
 */
#include "common/object_pool_manager.h"

#include "engine/scene/scene.h"

namespace vantor {

engine::Transform* ObjectPoolManager::PoolRootObject() {
    // A root that is gone or being destroyed is not reused; a new one is made in its place.
    if (auto* root = m_PoolRootObject.Get(); root && !root->destroying()) return root;
    auto* root = sceneObject()->scene().Create("ObjectPool", transform())->transform();
    root->SetLocalScale({1, 1, 1});
    root->SetLocalPosition({5000, 5000, 5000});
    m_PoolRootObject = root;
    return root;
}

std::shared_ptr<GameObjectPool> ObjectPoolManager::Store(const std::string& poolName, const script::Value& prefab,
                                                         std::int32_t initSize, std::int32_t maxSize) {
    // The pool is built before the map changes, so if a clone fails and the constructor throws, an
    // older pool of this name stays in place.
    auto pool = std::make_shared<GameObjectPool>(poolName, prefab, initSize, maxSize, PoolRootObject());
    m_GameObjectPools[poolName] = pool;
    return pool;
}

std::shared_ptr<GameObjectPool> ObjectPoolManager::CreatePool(const std::string& poolName, std::int32_t initSize,
                                                              std::int32_t maxSize, engine::SceneObject* prefab) {
    return Store(poolName, script::Value(prefab), initSize, maxSize);
}

std::shared_ptr<GameObjectPool> ObjectPoolManager::CreatePoolOf(const std::string& poolName, std::int32_t initSize,
                                                                std::int32_t maxSize, const script::Value& obj) {
    return Store(poolName, obj, initSize, maxSize);
}

std::shared_ptr<GameObjectPool> ObjectPoolManager::GetPool(const std::string& poolName) const {
    // A lookup with find leaves the map as it is for an unknown name, where operator[] would add
    // an empty entry.
    auto it = m_GameObjectPools.find(poolName);
    return it == m_GameObjectPools.end() ? nullptr : it->second;
}

engine::SceneObject* ObjectPoolManager::Get(const std::string& poolName) {
    auto pool = GetPool(poolName);
    return pool ? pool->NextAvailableObject() : nullptr;
}

void ObjectPoolManager::Release(const std::string& poolName, engine::SceneObject* go) {
    if (auto pool = GetPool(poolName)) pool->ReturnObjectToPool(poolName, go);
}

}  // namespace vantor
