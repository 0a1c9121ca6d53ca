/*
 * Passes an object's life-cycle events and clicks on to Lua. Awake, Start and the OnClick calls
 * build the target from the object's current name, while AddClick ties a given function to a
 * button. Registrations are keyed by object name and carry a listener number, which Clicked
 * compares before it calls anything.
 */
#include "host/lua_behaviour.h"

#include <stdexcept>

#include "common/util.h"
#include "engine/canvas/button.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace vantor {

void LuaBehaviour::Awake() {
    script::Value args[] = {script::Value(static_cast<engine::Object*>(sceneObject()))};
    Util::CallMethod(name(), "Awake", args);
}

void LuaBehaviour::Start() {
    Util::CallMethod(name(), "Start");
}

void LuaBehaviour::OnClick() {
    Util::CallMethod(name(), "OnClick");
}

void LuaBehaviour::OnClickEvent(engine::SceneObject* go) {
    script::Value args[] = {script::Value(static_cast<engine::Object*>(go))};
    Util::CallMethod(name(), "OnClick", args);
}

void LuaBehaviour::AddClick(engine::SceneObject* go, script::LuaFunction luafunc) {
    if (!go || !luafunc) return;
    std::string key = go->name();
    if (buttons_.count(key)) throw std::invalid_argument("a click of \"" + key + "\" is already registered");
    unsigned listener = ++nextListener_;
    // The name is taken before the button is looked up, so an object without a button stays
    // registered until RemoveClick or ClearClick.
    buttons_.emplace(key, Click{std::move(luafunc), listener});
    auto* button = go->GetComponent<engine::Button>();
    if (!button) {
        engine::LogWarning("LuaBehaviour.AddClick: \"{}\" has no button", key);
        return;
    }
    engine::Ref<LuaBehaviour> self(this);
    engine::Ref<engine::SceneObject> target(go);
    // The button may outlive this component, so the listener goes through a Ref and does nothing
    // once the component is gone.
    button->onClick.Add([self, target, key, listener] {
        if (auto* b = self.Get()) b->Clicked(key, listener, target.Get());
    });
}

void LuaBehaviour::Clicked(const std::string& key, unsigned listener, engine::SceneObject* go) {
    auto it = buttons_.find(key);
    if (it == buttons_.end() || it->second.listener != listener) return;  // removed: the listener does nothing
    // Copied because the called function may remove its own registration, which would destroy the
    // map's entry during the call.
    auto fn = it->second.func;
    fn.Call(static_cast<engine::Object*>(go));
}

void LuaBehaviour::RemoveClick(engine::SceneObject* go) {
    if (!go) return;
    buttons_.erase(go->name());
}

void LuaBehaviour::ClearClick() {
    buttons_.clear();
}

void LuaBehaviour::OnDestroy() {
    // Comes first so that the Lua functions are already released when ClearMemory runs.
    ClearClick();
    Util::ClearMemory();
}

}  // namespace vantor
