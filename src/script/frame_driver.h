#pragma once
// The frame driver: a component that raises the machine's per-frame script events.
#include "engine/scene/component.h"

namespace script {

class Machine;

class LuaLooper : public engine::Component {
    VANTOR_CLASS(LuaLooper, engine::Component, "LuaLooper")

  public:
    void SetMachine(Machine* m) { machine_ = m; }
    Machine* machine() const { return machine_; }
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

  private:
    Machine* machine_ = nullptr;
};

template <class C>
void LuaLooper::Describe(C& c) {
    c.NotScripted();
}

}  // namespace script
