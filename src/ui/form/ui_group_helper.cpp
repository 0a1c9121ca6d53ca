/*
 * Gives a group its sorting band and deals out the places in it: RefreshDepth passes the stored
 * depth and a running index to each UIFormLogic found under the group.
 */
#include "ui/form/ui_group_helper.h"

#include "engine/canvas/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "ui/form/ui_form_logic.h"

namespace vantor {

void StretchOverParent(engine::SceneObject& obj) {
    auto* rt = obj.GetOrAddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetAnchoredPosition({0, 0});
    rt->SetSizeDelta({0, 0});
}

void UIGroupHelper::Awake() {
    m_CachedCanvas = sceneObject()->GetOrAddComponent<engine::Canvas>();
}

void UIGroupHelper::SetDepth(int depth) {
    // Stored even when there is no canvas yet, so that Start can apply it; depth 3 puts the canvas
    // at 300.
    m_Depth = depth;
    if (auto* c = m_CachedCanvas.Get()) {
        c->overrideSorting = true;
        c->sortingOrder = depth * DepthFactor;
    }
}

void UIGroupHelper::Start() {
    SetDepth(m_Depth);
    StretchOverParent(*sceneObject());
}

void UIGroupHelper::RefreshDepth() {
    auto forms = sceneObject()->GetComponentsInChildren(UIFormLogic::StaticClass(), true);
    int i = 0;
    for (auto* f : forms) static_cast<UIFormLogic*>(f)->OnDepthChanged(m_Depth, i++);
}

}  // namespace vantor
