#pragma once
// The component on each form's root: prepares the form's canvas and reports the form's life-cycle to the Lua
// table named by s_LuaUIManager.
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "script/function.h"

namespace vantor {

class UIFormLogic : public engine::Component {
    VANTOR_CLASS(UIFormLogic, engine::Component, "UIFormLogic")

  public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Fixes the form name (the object's name before "(Clone)") and calls OnUIDataInit.
    void OnInit(const script::Value& userData);
    /// Does nothing.
    void OnOpen(const script::Value& userData);
    /// Calls OnUIClose.
    void OnClose(const script::Value& userData);
    /// Re-bases the sorting orders of every canvas of the form on the group's band.
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

    /// The form canvas's current sorting order.
    int Depth() const;
    int originalDepth() const { return OriginalDepth; }
    engine::Canvas* canvas() const { return m_CachedCanvas.Get(); }

    /// The sorting step between forms of one group (each engine's own, as is the table below).
    static inline engine::PerEngine<int> DepthFactor{20};
    /// The Lua table that receives the life-cycle calls.
    static inline engine::PerEngine<std::string> s_LuaUIManager{"UIManager"};

    /// Sets the canvas up when it has not started yet (a nested form renumbered before it was ever active).
    void EnsureCanvas();

  private:
    void Prepare();
    void Call(const char* fn, std::initializer_list<script::Value> args);
    engine::Ref<engine::Canvas> m_CachedCanvas;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    std::string m_UIName;
    int OriginalDepth = 0;
    bool prepared_ = false;
};

/// The form name handed to the scripts: the text before the first "(Clone)", or the whole name.
std::string FormNameOf(const std::string& objectName);
/// New sorting order of a form canvas: g × 100 + i × factor + original + (current − base).
int FormCanvasOrder(int groupDepth, int index, int factor, int originalDepth, int current, int base);

template <class C>
void UIFormLogic::Describe(C& c) {
    c.Method("OnInit", &UIFormLogic::OnInit, engine::Defaults(script::Value{}));
    c.Method("OnOpen", &UIFormLogic::OnOpen, engine::Defaults(script::Value{}));
    c.Method("OnClose", &UIFormLogic::OnClose, engine::Defaults(script::Value{}));
    c.Method("OnDepthChanged", &UIFormLogic::OnDepthChanged);
    c.StaticField("DepthFactor", &UIFormLogic::DepthFactor);
    c.StaticField("s_LuaUIManager", &UIFormLogic::s_LuaUIManager);
    c.Property("OriginalDepth", &UIFormLogic::originalDepth);
    c.Property("Depth", &UIFormLogic::Depth);
}

}  // namespace vantor
