/*
 * Passes script calls on to the running engine: its scene, its clock and its quit request. The
 * methods that take an object get a dynamic value and ask AsObject for a pointer; when that is
 * null, Destroy, DestroyImmediate and DontDestroyOnLoad return quietly, IsAlive answers false and
 * Instantiate throws.
 */
#include "script/engine_api.h"

#include <stdexcept>

#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"

namespace script {

void EngineApi::Destroy(const Value& obj) {
    if (auto* o = obj.AsObject()) engine::Engine::Running().scene().Destroy(o);
}
void EngineApi::DestroyImmediate(const Value& obj) {
    if (auto* o = obj.AsObject()) engine::Engine::Running().scene().DestroyImmediate(o);
}
bool EngineApi::IsAlive(const Value& obj) {
    auto* o = obj.AsObject();
    return o && engine::Engine::Running().scene().IsAlive(o);
}
void EngineApi::DontDestroyOnLoad(const Value& obj) {
    auto* o = obj.AsObject();
    if (!o) return;
    // The flag goes on the topmost object of the hierarchy, not on the one passed in.
    if (auto* so = o->As<engine::SceneObject>()) so->transform()->root()->sceneObject()->SetKeepOnLoad(true);
    if (auto* c = o->As<engine::Component>()) c->transform()->root()->sceneObject()->SetKeepOnLoad(true);
}
void EngineApi::Quit(int code) {
    engine::Engine::Running().RequestQuit(code);
}

engine::Object* EngineApi::Instantiate(const Value& original, engine::Transform* parent) {
    auto* o = original.AsObject();
    if (!o) throw std::runtime_error("nothing to instantiate");
    if (auto* t = o->As<engine::Template>()) return t->Instantiate(parent);
    if (auto* so = o->As<engine::SceneObject>()) return engine::Instantiate(*so, parent);
    if (auto* c = o->As<engine::Component>()) {
        // The copy's counterpart is found by position: if c is the third component, index stops at
        // 2 and the copy's third is returned. This relies on copies keeping the component order.
        auto& comps = c->sceneObject()->components();
        std::size_t index = 0;
        while (index < comps.size() && comps[index].get() != c) ++index;
        auto* copy = engine::Instantiate(*c->sceneObject(), parent);
        return index < copy->components().size() ? copy->components()[index].get() : nullptr;
    }
    throw std::runtime_error(std::string("a ") + o->GetClass().name + " cannot be instantiated");
}

void EngineApi::LoadScene(const std::string& path) {
    engine::LoadScene(engine::Engine::Running(), path);
}

engine::Time& TimeApi::Now() {
    return engine::Engine::Running().time();
}

}  // namespace script
