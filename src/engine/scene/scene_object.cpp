/*
 * Holds an object's components and drives their life cycle. An object is active in the hierarchy
 * when its own flag and its parent's state are both on; a change of that state walks down the tree
 * and activates or deactivates each component it reaches. ActivateComponent and
 * DeactivateComponent are also the way for adding, enabling and destroying components, so the
 * flags awoken_, enabledCalled_ and destroying_ keep callbacks paired. Since callbacks may change
 * the tree, walks with several components use checked references.
 */
#include "engine/scene/scene_object.h"

#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    // The transform is attached first and so holds index 0 of components_, which
    // Scene::DestroyObjectNow relies on.
    transform_ = static_cast<Transform*>(Attach(std::make_unique<Transform>(), 0));
}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const {
    return scene_->engine();
}

namespace {
Scene& RunningScene() {
    return Engine::Running().scene();
}

/// Checked references to a list's objects, taken where callbacks may change the list while it is walked. Most
/// objects hold a few components and children, so up to eight stay on the stack: showing or hiding a pooled tree
/// then costs no allocation per node.
template <class T>
class Snapshot {
  public:
    template <class Range, class Raw>
    Snapshot(const Range& list, Raw raw) : size_(list.size()) {
        // Eight items fit in the array; with nine, all of them go into the vector, so one snapshot
        // never uses both.
        if (size_ > small_.size()) large_.reserve(size_);
        std::size_t i = 0;
        for (auto& item : list) {
            if (size_ > small_.size()) {
                large_.emplace_back(raw(item));
            } else {
                small_[i++] = raw(item);
            }
        }
    }
    std::size_t size() const { return size_; }
    // Gives null for an object destroyed since the snapshot was taken, so callers check the
    // result.
    T* operator[](std::size_t i) const { return (size_ > small_.size() ? large_[i] : small_[i]).Get(); }

  private:
    std::size_t size_;
    std::array<Ref<T>, 8> small_;
    std::vector<Ref<T>> large_;
};
}  // namespace

SceneObject* SceneObject::Create(const std::string& name) {
    return RunningScene().Create(name);
}
SceneObject* SceneObject::Find(const std::string& name) {
    return RunningScene().Find(name);
}
SceneObject* SceneObject::FindWithTag(const std::string& tag) {
    return RunningScene().FindWithTag(tag);
}

Component* SceneObject::Attach(std::unique_ptr<Component> c, std::uint32_t phases) {
    Component* raw = c.get();
    // Owner, phases and creation index are set before activation, because Awake may already ask
    // for the object or the engine.
    raw->owner_ = this;
    raw->phases_ = phases;
    raw->seq_ = scene_->NextCreationIndex();
    components_.push_back(std::move(c));
    if (activeInHierarchy_) ActivateComponent(raw);
    return raw;
}

Component* SceneObject::AddComponent(const ClassInfo& cls) {
    if (!cls.addTo) throw std::runtime_error(fmt::format("{} is not a component that can be added", cls.name));
    return cls.addTo(*this);
}

// Runs the steps in order: Awake once, OnEnable if the component is enabled, then per-frame
// tracking and the queue for Start. Each flag is set before its callback, so a nested call does
// not run the same step twice.
void SceneObject::ActivateComponent(Component* c) {
    Engine& e = engine();
    if (!c->awoken_) {
        c->awoken_ = true;
        Guarded(e, c->GetClass().name, [c] { c->Awake(); });
        if (c->destroying_ || !activeInHierarchy_) return;  // Awake may destroy or deactivate
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        Guarded(e, c->GetClass().name, [c] { c->OnEnable(); });
        // If OnEnable switches its own component off, DeactivateComponent has cleared the flag,
        // and the component must not be tracked afterwards.
        if (c->destroying_ || !c->enabledCalled_) return;
        e.Track(c);
        if (!c->started_) e.QueueStart(c);
    }
}

void SceneObject::DeactivateComponent(Component* c) {
    // Tests enabledCalled_ and not enabled_, since SetEnabled has already changed the latter. A
    // component that had no OnEnable gets no OnDisable.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    Engine& e = engine();
    e.Untrack(c);
    Guarded(e, c->GetClass().name, [c] { c->OnDisable(); });
}

Component* SceneObject::GetComponent(const ClassInfo& cls) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->GetClass().IsA(cls)) return c.get();
    return nullptr;
}

std::vector<Component*> SceneObject::GetComponents(const ClassInfo& cls) const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (!c->destroying_ && c->GetClass().IsA(cls)) out.push_back(c.get());
    return out;
}

// Searches depth first: this object, then each child's whole subtree before the next child. An
// inactive object ends the search of its branch unless includeInactive is set.
Component* SceneObject::GetComponentInChildren(const ClassInfo& cls, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* c = GetComponent(cls)) return c;
    for (auto* t : transform_->children())
        if (auto* c = t->sceneObject()->GetComponentInChildren(cls, includeInactive)) return c;
    return nullptr;
}

std::vector<Component*> SceneObject::GetComponentsInChildren(const ClassInfo& cls, bool includeInactive) const {
    std::vector<Component*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto mine = GetComponents(cls);
    out.insert(out.end(), mine.begin(), mine.end());
    for (auto* t : transform_->children()) {
        auto sub = t->sceneObject()->GetComponentsInChildren(cls, includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

Component* SceneObject::GetComponentInParent(const ClassInfo& cls) const {
    // The search starts at this object itself and does not look at whether objects are active.
    for (auto* t = transform_; t; t = t->parent())
        if (auto* c = t->sceneObject()->GetComponent(cls)) return c;
    return nullptr;
}

void SceneObject::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    auto* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->sceneObject()->activeInHierarchy() : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && active_;
    // Stops where nothing changes: hiding a parent leaves a child that was already switched off,
    // and everything below it, untouched.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    auto step = [this, now](Component* c) {
        if (now) {
            ActivateComponent(c);
        } else {
            // Stopped before OnDisable runs. SetEnabled(false) goes straight to
            // DeactivateComponent and does not pass through this call.
            engine().StopRoutines(c);
            DeactivateComponent(c);
        }
    };
    if (components_.size() == 1) {
        // Only the transform, whose steps run no script: nothing can be destroyed or switched under the walk.
        step(transform_);
    } else {
        Ref<SceneObject> self(this);
        // Copies: callbacks may add components or children.
        const Snapshot<Component> comps(components_, [](const std::unique_ptr<Component>& c) { return c.get(); });
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (!c || c->destroying_) continue;
            step(c);
            // A callback may have destroyed this object or switched it back. In the second case
            // the nested call has made its own walk with the newer state, and going on would apply
            // the old one.
            if (!self || activeInHierarchy_ != now) return;
        }
    }
    const Snapshot<Transform> kids(transform_->children(), [](Transform* t) { return t; });
    for (std::size_t i = 0; i < kids.size(); ++i)
        if (auto* t = kids[i]) t->sceneObject()->UpdateActiveInHierarchy(now);
}

// Removes one component; the transform is refused, as it leaves with its object. Setting
// destroying_ first makes a repeated destroy or a SetEnabled from the callbacks below end without
// further steps.
void SceneObject::DestroyComponent(Component* c) {
    if (!c || c->destroying_ || c == transform_) return;
    c->destroying_ = true;
    Engine& e = engine();
    e.StopRoutines(c);
    if (c->enabledCalled_) DeactivateComponent(c);
    e.Untrack(c);
    // OnDestroy is the counterpart of Awake, so a component on an object that was never active
    // gets neither.
    if (c->awoken_) Guarded(e, c->GetClass().name, [c] { c->OnDestroy(); });
    c->DetachRefs();
    // The position is looked up after the callbacks, which may have added or removed components.
    // Moving the pointer out first lets the destructor run once the list is whole again.
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == c) {
            auto owned = std::move(*it);
            components_.erase(it);
            break;
        }
    }
}

}  // namespace engine
