#pragma once
// The scene: owner of every scene object. Destroy is deferred to the frame's destruction step; DestroyImmediate
// runs the callbacks before it returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_object.h"

namespace engine {

class Engine;

class Scene {
  public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);

    /// Objects at the root, in creation order.
    std::vector<SceneObject*> Roots() const;
    SceneObject* Find(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    /// Every live object, in creation order.
    std::vector<SceneObject*> All() const;

    /// Destroys at the end of this frame's updates (the object and its descendants, or one component).
    void Destroy(Object* obj);
    /// Destroys now: the callbacks run before this returns.
    void DestroyImmediate(Object* obj);
    bool IsAlive(const Object* obj) const;
    /// Runs the deferred destructions; called by the frame.
    void FlushDestroyed();
    /// Destroys everything, last made first (shutdown).
    void Clear();
    /// Destroys every object not kept on load (a scene load).
    void ClearForLoad();

    /// The path of the scene loaded last, and its name (the file's stem).
    const std::string& activeScenePath() const { return activePath_; }
    void SetActiveScenePath(std::string p) { activePath_ = std::move(p); }

    std::uint64_t NextCreationIndex() { return ++creation_; }

  private:
    friend class SceneObject;
    void DestroyObjectNow(SceneObject* o);
    void Forget(SceneObject* o);

    Engine& engine_;
    // Creation order. A destroyed object leaves an empty slot, so that destroying many costs no shifting; the
    // slots are dropped from the end at once and from elsewhere once they are half of the list.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::size_t holes_ = 0;
    std::vector<Ref<Object>> pendingDestroy_;
    std::uint64_t creation_ = 0;
    std::string activePath_;
};

}  // namespace engine
