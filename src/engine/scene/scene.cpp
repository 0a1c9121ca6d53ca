/*
 * Keeps scene objects in a list of slots in creation order, looks them up by name, path or tag,
 * and destroys them. Destroy puts a reference in a queue that FlushDestroyed empties through
 * DestroyImmediate; whole objects then go through DestroyObjectNow, which ends in Forget, where
 * the memory is released. Callbacks can run at many points of a destruction, so the code checks
 * its references and the destroying flags again after them.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/transform.h"

namespace engine {

Scene::~Scene() {
    Clear();
}

SceneObject* Scene::Create(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* o = objects_.back().get();
    o->sceneSlot_ = objects_.size() - 1;
    if (parent) o->transform()->SetParent(parent, false);
    return o;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroying_ && !o->transform()->parent()) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> Scene::All() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size() - holes_);
    for (auto& o : objects_)
        if (o && !o->destroying_) out.push_back(o.get());
    return out;
}

SceneObject* Scene::Find(const std::string& name) const {
    if (name.find('/') != std::string::npos) {
        // A path: the first segment names a root object.
        auto slash = name.find('/');
        std::string first = name.substr(0, slash);
        for (auto* r : Roots()) {
            // A root without the rest of the path is passed over, so of two active roots with the
            // same name the second can still give the result.
            if (r->activeInHierarchy() && r->name() == first)
                if (auto* t = r->transform()->Find(name.substr(slash + 1))) return t->sceneObject();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o && !o->destroying_ && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

bool Scene::IsAlive(const Object* obj) const {
    if (!obj) return false;
    if (auto* o = dynamic_cast<const SceneObject*>(obj)) return !o->destroying_;
    if (auto* c = dynamic_cast<const Component*>(obj)) return !c->destroying() && !c->sceneObject()->destroying_;
    return true;
}

void Scene::Destroy(Object* obj) {
    if (!obj) return;
    pendingDestroy_.emplace_back(obj);
}

void Scene::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* o = dynamic_cast<SceneObject*>(obj)) {
        DestroyObjectNow(o);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // A transform stands for its whole object, since DestroyComponent refuses to remove it
        // alone.
        if (c == c->transform()) {
            DestroyObjectNow(c->sceneObject());
        } else {
            c->sceneObject()->DestroyComponent(c);
        }
    }
}

void Scene::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        // The queue is moved out before the walk because a callback may call Destroy again; such
        // additions land in the emptied queue and are handled by the next turn of the loop.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : batch)
            if (auto* o = r.Get()) DestroyImmediate(o);
    }
}

void Scene::DestroyObjectNow(SceneObject* o) {
    if (!o || o->destroying_) return;
    Ref<SceneObject> self(o);
    // Children first, last child first; then this object's components, last added first.
    std::vector<Ref<Transform>> kids(o->transform()->children().begin(), o->transform()->children().end());
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* t = it->Get()) DestroyObjectNow(t->sceneObject());
    // A child's callbacks may have destroyed this object already, so it is checked before its own
    // destruction begins.
    if (!self || o->destroying_) return;
    o->destroying_ = true;
    // Index 0 is the transform, so the loop stops before it: three components are visited as 2,
    // then 1. A callback may shorten the list, hence the bounds check inside.
    for (std::size_t i = o->components_.size(); i-- > 1;) {
        if (i >= o->components_.size()) continue;
        o->DestroyComponent(o->components_[i].get());
    }
    // The transform goes last: it leaves its parent's list of children.
    Transform* t = o->transform();
    engine_.StopRoutines(t);
    engine_.Untrack(t);  // an object destroyed before its first frame still has its transform queued to start
    if (t->awoken()) t->OnDestroy();
    t->DetachRefs();
    o->DetachRefs();
    // Frees the object, so o must not be used after this call.
    Forget(o);
}

void Scene::Forget(SceneObject* o) {
    std::size_t slot = o->sceneSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != o) return;
    // Ownership moves to a local, so the object's destructor runs on return, when the list and the
    // hole count agree again.
    std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
    ++holes_;
    while (!objects_.empty() && !objects_.back()) {
        objects_.pop_back();
        --holes_;
    }
    // With 200 slots and 101 holes both tests hold (101 > 64, 202 > 200) and the list is packed;
    // 60 holes are left alone whatever the length. Packing moves objects, so each slot number must
    // be written again.
    if (holes_ > 64 && holes_ * 2 > objects_.size()) {
        std::erase(objects_, nullptr);
        holes_ = 0;
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
    }
}

void Scene::Clear() {
    pendingDestroy_.clear();
    while (!objects_.empty()) {
        // Roots last made first; each takes its children with it. The list never ends in an empty slot.
        SceneObject* last = nullptr;
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            if (*it && !(*it)->transform()->parent()) {
                last = it->get();
                break;
            }
        }
        if (!last) last = objects_.back().get();
        DestroyObjectNow(last);
    }
}

void Scene::ClearForLoad() {
    // Roots returns a separate list, so destroying objects does not disturb this walk. The flag is
    // read from roots alone; descendants go or stay with their root.
    for (auto* r : Roots())
        if (!r->keepOnLoad()) DestroyImmediate(r);
}

}  // namespace engine
