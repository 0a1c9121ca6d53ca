/*
 * Finds handlers by walking from an object up through its transform parents, testing each
 * component with dynamic_cast, and then calls those on the first active object that has an enabled
 * one.
 */
#pragma once
// Template bodies of the handler look-ups (included by pointer_events.h).
#include "engine/scene/transform.h"

namespace engine {

template <class H>
bool HasHandler(SceneObject* o) {
    for (auto& c : o->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

template <class H, class F>
bool Execute(SceneObject* target, F&& fn) {
    if (!target || !target->activeInHierarchy()) return false;
    Ref<SceneObject> guard(target);
    // Handlers are gathered before the first call, because a handler may add or remove components
    // and so upset a loop over the live list.
    std::vector<Ref<Component>> found;
    for (auto& c : target->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) found.emplace_back(c.get());
    // Checked again, as an earlier handler may have disabled this one. The result still tells
    // whether handlers were found, not whether they ran.
    for (auto& r : found)
        if (auto* c = r.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    return !found.empty();
}

template <class H>
SceneObject* FindHandler(SceneObject* start) {
    for (auto* o = start; o; o = o->transform()->parent() ? o->transform()->parent()->sceneObject() : nullptr)
        if (o->activeInHierarchy() && HasHandler<H>(o)) return o;
    return nullptr;
}

template <class H, class F>
SceneObject* ExecuteHierarchy(SceneObject* start, F&& fn) {
    SceneObject* target = FindHandler<H>(start);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace engine
