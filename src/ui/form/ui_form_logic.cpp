/*
 * Keeps a form's canvas inside its group's sorting band and tells the Lua side when the form is
 * set up, closed or destroyed. Prepare caches the canvas and its starting order; EnsureCanvas
 * builds on it, from Start or earlier from OnDepthChanged when a group renumbers a form that has
 * not started. OnInit must come before OnClose and OnDestroy, since it sets the m_UIName that they
 * send.
 */
#include "ui/form/ui_form_logic.h"

#include <vector>

#include "common/engine_extension.h"
#include "common/util.h"
#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "ui/form/ui_group_helper.h"

namespace vantor {

std::string FormNameOf(const std::string& objectName) {
    auto at = objectName.find("(Clone)");
    return at == std::string::npos ? objectName : objectName.substr(0, at);
}

// The 100 must stay equal to UIGroupHelper::DepthFactor. With depth 2, index 1, factor 20,
// original 0 and base 5, the form's own canvas (current 5) gets 220 and an inner canvas at 8 gets
// 223.
int FormCanvasOrder(int groupDepth, int index, int factor, int originalDepth, int current, int base) {
    return groupDepth * 100 + index * factor + originalDepth + (current - base);
}

void UIFormLogic::Awake() {
    Prepare();
}

void UIFormLogic::Prepare() {
    // A second pass would read sortingOrder after OnDepthChanged had written the band into it, and
    // OriginalDepth would then count that band twice.
    if (prepared_) return;
    prepared_ = true;
    m_CachedCanvas = sceneObject()->GetOrAddComponent<engine::Canvas>();
    m_CanvasGroup = sceneObject()->GetOrAddComponent<engine::CanvasGroup>();
    OriginalDepth = m_CachedCanvas->sortingOrder;
}

void UIFormLogic::Start() {
    EnsureCanvas();
}

void UIFormLogic::EnsureCanvas() {
    Prepare();
    auto* canvas = m_CachedCanvas.Get();
    if (!canvas) return;
    canvas->overrideSorting = true;
    StretchOverParent(*sceneObject());
}

void UIFormLogic::Call(const char* fn, std::initializer_list<script::Value> args) {
    std::vector<script::Value> list(args);
    Util::CallMethod(s_LuaUIManager, fn, list);
}

void UIFormLogic::OnInit(const script::Value& userData) {
    m_UIName = FormNameOf(sceneObject()->name());
    Call("OnUIDataInit", {script::Value(sceneObject()), m_UIName, userData});
}

void UIFormLogic::OnOpen(const script::Value&) {}

void UIFormLogic::OnClose(const script::Value& userData) {
    Call("OnUIClose", {script::Value(sceneObject()), m_UIName, userData});
}

void UIFormLogic::OnDestroy() {
    // The object is still alive while its destruction callbacks run, so the scripts can read it.
    Call("OnUIUnRegisterEvent", {script::Value(sceneObject()), m_UIName});
    Call("OnUIDestroy", {script::Value(sceneObject()), m_UIName});
}

int UIFormLogic::Depth() const {
    auto* c = m_CachedCanvas.Get();
    return c ? c->sortingOrder : 0;
}

void UIFormLogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // A form that was never active has not set its canvas up yet; do it now so that its band holds.
    if (!started()) EnsureCanvas();
    auto* own = m_CachedCanvas.Get();
    if (!own) return;
    // Read before the loop: the form's own canvas is changed first, and the offsets of the others
    // are measured from its old order.
    const int base = own->sortingOrder;
    auto canvases = sceneObject()->GetComponentsInChildren(engine::Canvas::StaticClass(), true);
    // The form's own canvas first, then the others in hierarchy order.
    std::vector<engine::Canvas*> order{own};
    for (auto* c : canvases)
        if (c != own) order.push_back(static_cast<engine::Canvas*>(c));
    for (auto* c : order) {
        c->overrideSorting = true;
        c->sortingOrder =
            FormCanvasOrder(uiGroupDepth, depthInUIGroup, DepthFactor, OriginalDepth, c->sortingOrder, base);
    }
}

}  // namespace vantor
