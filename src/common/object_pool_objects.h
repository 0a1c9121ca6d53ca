#pragma once
// A named pool of scene objects: inactive clones of one template wait under the pool root, the last returned
// given out first. The pool has no upper bound: `maxSize` is kept for callers and never enforced.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "script/function.h"

namespace vantor {

class GameObjectPool : public engine::Object {
    VANTOR_CLASS(GameObjectPool, engine::Object, "GameObjectPool")

  public:
    /// A pool of `prefab`: a scene object is cloned for new instances (initSize of them at once); any other
    /// object is only kept, for ObjectInstance.
    GameObjectPool(std::string poolName, const script::Value& prefab, std::int32_t initSize, std::int32_t maxSize,
                   engine::Transform* pool);

    /// A clone of the template, not added to the pool. Throws when the pool has no scene-object template.
    engine::SceneObject* NewObjectInstance();
    /// The object the pool was made from (pools of a general object).
    script::Value ObjectInstance() const;
    /// The last returned object, or a new clone when none waits (or the one waiting was destroyed); active.
    engine::SceneObject* NextAvailableObject();
    /// Takes `po` back when `pool` is this pool's name; otherwise leaves it as it is.
    void ReturnObjectToPool(const std::string& pool, engine::SceneObject* po);

    const std::string& poolName() const { return poolName_; }
    std::int32_t poolSize() const { return poolSize_; }
    std::int32_t maxSize() const { return maxSize_; }
    /// Objects waiting in the pool (destroyed ones included until they come up).
    std::size_t availableCount() const { return availableObjStack_.size(); }

  private:
    void AddObjectToPool(engine::SceneObject* po);

    std::int32_t maxSize_;
    std::int32_t poolSize_;
    std::string poolName_;
    engine::Ref<engine::Transform> poolRoot_;
    engine::Ref<engine::SceneObject> poolObjectPrefab_;
    script::Value objectPrefab_;
    std::vector<engine::Ref<engine::SceneObject>> availableObjStack_;
};

template <class C>
void GameObjectPool::Describe(C& c) {
    c.template Constructor<std::string, script::Value, std::int32_t, std::int32_t, engine::Transform*>();
    c.Method("NewObjectInstance", &GameObjectPool::NewObjectInstance);
    c.Method("ObjectInstance", &GameObjectPool::ObjectInstance);
    c.Method("NextAvailableObject", &GameObjectPool::NextAvailableObject);
    c.Method("ReturnObjectToPool", &GameObjectPool::ReturnObjectToPool);
}

}  // namespace vantor
