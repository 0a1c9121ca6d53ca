#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and components. The scene owns it; everyone
// else holds a Ref.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {

class Scene;
class Transform;

class SceneObject : public Object {
    VANTOR_CLASS(SceneObject, Object, "Engine.SceneObject")

  public:
    explicit SceneObject(Scene& scene, std::string name = "New Object");
    ~SceneObject() override;

    /// Makes an object in the running engine's scene (what scripts get from `Engine.SceneObject(name)`).
    static SceneObject* Create(const std::string& name);
    /// The first active object of that name in the running scene, or null.
    static SceneObject* Find(const std::string& name);
    static SceneObject* FindWithTag(const std::string& tag);

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    Transform* transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    /// Adds a component; its creation step (and enabling, when the object is active) runs inside this call.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(Attach(std::make_unique<T>(), PhasesOf<T>()));
    }
    Component* AddComponent(const ClassInfo& cls);
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticClass()));
    }
    Component* GetComponent(const ClassInfo& cls) const;
    template <class T>
    T* GetOrAddComponent() {
        if (auto* c = GetComponent<T>()) return c;
        return AddComponent<T>();
    }
    std::vector<Component*> GetComponents(const ClassInfo& cls) const;
    Component* GetComponentInChildren(const ClassInfo& cls, bool includeInactive = false) const;
    std::vector<Component*> GetComponentsInChildren(const ClassInfo& cls, bool includeInactive = false) const;
    Component* GetComponentInParent(const ClassInfo& cls) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticClass(), includeInactive));
    }
    template <class T>
    T* GetComponentInParent() const {
        return static_cast<T*>(GetComponentInParent(T::StaticClass()));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Takes ownership of a made component and runs its creation step. Used by AddComponent and by class factories.
    Component* Attach(std::unique_ptr<Component> c, std::uint32_t phases);
    /// Removes and destroys one component now.
    void DestroyComponent(Component* c);

    bool destroying() const { return destroying_; }
    /// Kept when another scene is loaded.
    bool keepOnLoad() const { return keepOnLoad_; }
    void SetKeepOnLoad(bool on) { keepOnLoad_ = on; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool keepOnLoad_ = false;
    std::size_t sceneSlot_ = 0;  // where the scene keeps it, so that forgetting it needs no search
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class C>
void SceneObject::Describe(C& c) {
    c.Factory(&SceneObject::Create);
    c.Property("name", &SceneObject::name, &SceneObject::SetName);
    c.Property("tag", &SceneObject::tag, &SceneObject::SetTag);
    c.Property("layer", &SceneObject::layer, &SceneObject::SetLayer);
    c.Property("activeSelf", &SceneObject::activeSelf);
    c.Property("activeInHierarchy", &SceneObject::activeInHierarchy);
    c.Property("transform", &SceneObject::transform);
    c.Method("SetActive", &SceneObject::SetActive);
    c.Method("CompareTag", &SceneObject::CompareTag);
    c.Method("AddComponent", static_cast<Component* (SceneObject::*)(const ClassInfo&)>(&SceneObject::AddComponent));
    c.Method("GetComponent",
             static_cast<Component* (SceneObject::*)(const ClassInfo&) const>(&SceneObject::GetComponent));
    c.Method("GetComponents", &SceneObject::GetComponents);
    c.Method(
        "GetComponentInChildren",
        static_cast<Component* (SceneObject::*)(const ClassInfo&, bool) const>(&SceneObject::GetComponentInChildren),
        Defaults(false));
    c.Method("GetComponentsInChildren",
             static_cast<std::vector<Component*> (SceneObject::*)(const ClassInfo&, bool) const>(
                 &SceneObject::GetComponentsInChildren),
             Defaults(false));
    c.Method("GetComponentInParent",
             static_cast<Component* (SceneObject::*)(const ClassInfo&) const>(&SceneObject::GetComponentInParent));
    c.Static("Find", &SceneObject::Find);
    c.Static("FindWithTag", &SceneObject::FindWithTag);
}

}  // namespace engine
