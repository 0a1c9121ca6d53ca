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

  private:
    /// A registered function, and the number of the listener that AddClick gave it.
    struct Click {
        script::LuaFunction func;
        unsigned listener;
    };
    /// A listener calls its own registration only: after RemoveClick and a new AddClick, the old listener stays
    /// silent and the new one answers, so a click calls the new function once.
    void Clicked(const std::string& name, unsigned listener, engine::SceneObject* go);
    std::map<std::string, Click> buttons_;
    unsigned nextListener_ = 0;
};

template <class C>
void LuaBehaviour::Describe(C& c) {
    c.Field("data", &LuaBehaviour::data);
    c.Method("AddClick", &LuaBehaviour::AddClick);
    c.Method("RemoveClick", &LuaBehaviour::RemoveClick);
    c.Method("ClearClick", &LuaBehaviour::ClearClick);
}

}  // namespace vantor
