#pragma once
// Forwards a scene object's creation, start and clicks to Lua functions named after the object:
// "<name>.Awake", "<name>.Start", "<name>.OnClick".
#include <map>
#include <string>

#include "common/base.h"
#include "script/function.h"

namespace vantor {

class LuaBehaviour : public View {
    VANTOR_CLASS(LuaBehaviour, View, "LuaBehaviour")

  public:
    std::string data;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnClick();
    void OnClickEvent(engine::SceneObject* go);
    /// Calls luafunc(go) on each click of go's button. A name already registered is an error to the script.
    void AddClick(engine::SceneObject* go, script::LuaFunction luafunc);
    /// Releases the function of go's name; its button's listener then does nothing.
    void RemoveClick(engine::SceneObject* go);
    void ClearClick();
    /// What a click of the object named `name` does now (the listener asks at each click).
    void Clicked(const std::string& name, engine::SceneObject* go);
    bool HasClick(const std::string& name) const { return buttons_.count(name) != 0; }

  private:
    std::map<std::string, script::LuaFunction> buttons_;
};

template <class C>
void LuaBehaviour::Describe(C& c) {
    c.Field("data", &LuaBehaviour::data);
    c.Method("AddClick", &LuaBehaviour::AddClick);
    c.Method("RemoveClick", &LuaBehaviour::RemoveClick);
    c.Method("ClearClick", &LuaBehaviour::ClearClick);
}

}  // namespace vantor
