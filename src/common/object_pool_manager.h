#pragma once
// The named pools of scene objects, registered as "ObjectPoolManager". Every pool keeps its waiting objects
// inactive under one root, "ObjectPool", a child of the manager's object placed far from the scene.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "common/base.h"
#include "common/object_pool_objects.h"

namespace vantor {

class ObjectPoolManager : public Manager {
    VANTOR_CLASS(ObjectPoolManager, Manager, "ObjectPoolManager")

  public:
    /// The pool root, made on first use.
    engine::Transform* PoolRootObject();
    /// A pool cloning `prefab`, with initSize clones made now; replaces a pool of the same name.
    std::shared_ptr<GameObjectPool> CreatePool(const std::string& poolName, std::int32_t initSize, std::int32_t maxSize,
                                               engine::SceneObject* prefab);
    /// A pool that only keeps `obj` for ObjectInstance.
    std::shared_ptr<GameObjectPool> CreatePoolOf(const std::string& poolName, std::int32_t initSize,
                                                 std::int32_t maxSize, const script::Value& obj);
    std::shared_ptr<GameObjectPool> GetPool(const std::string& poolName) const;
    /// The pool's next object, or null when there is no such pool.
    engine::SceneObject* Get(const std::string& poolName);
    /// Gives `go` back to its pool; nothing when there is no such pool.
    void Release(const std::string& poolName, engine::SceneObject* go);

  private:
    std::shared_ptr<GameObjectPool> Store(const std::string& poolName, const script::Value& prefab,
                                          std::int32_t initSize, std::int32_t maxSize);
    engine::Ref<engine::Transform> m_PoolRootObject;
    std::map<std::string, std::shared_ptr<GameObjectPool>> m_GameObjectPools;
};

template <class C>
void ObjectPoolManager::Describe(C& c) {
    using M = ObjectPoolManager;
    // The scene-object form first: any other value takes the general form.
    c.Method("CreatePool", &M::CreatePool);
    c.Method("CreatePool", &M::CreatePoolOf);
    c.Method("GetPool", &M::GetPool);
    c.Method("Get", &M::Get);
    c.Method("Release", &M::Release);
}

}  // namespace vantor
