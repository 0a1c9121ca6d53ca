/*
 * Switches an element's alpha between 0 and 1 as it leaves or enters a rectangle. Start finds the
 * rectangles by path, and Update tests the overlap.
 */
#include "ui/widgets/canvas_group_auto_hide.h"

#include "common/engine_extension.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vantor {

namespace {
engine::RectTransform* RectAt(engine::Scene& scene, const std::string& path) {
    // Splits at the first slash: "Scene/SceneForm" looks up "Scene" in the scene, then "SceneForm"
    // under it.
    auto slash = path.find('/');
    auto* root = scene.Find(path.substr(0, slash));
    if (!root) return nullptr;
    auto* t = slash == std::string::npos ? root->transform() : root->transform()->Find(path.substr(slash + 1));
    return t ? t->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void CanvasGroupAutoHide::Start() {
    m_CanvasGroup = EngineExtension::GetOrAddComponent<engine::CanvasGroup>(sceneObject());
    m_MyRectTransform = sceneObject()->GetComponent<engine::RectTransform>();
    m_ParentRectTransform = RectAt(engine().scene(), "Scene/SceneForm");
    contentRect = RectAt(engine().scene(), "Scene/SceneForm/HomeScene/ScrollView/Viewport/Content");
}

void CanvasGroupAutoHide::Update() {
    auto* group = m_CanvasGroup.Get();
    if (!group) return;
    auto pos = transform()->position();
    if (engine::ApproxEqual(pos, m_LastPos)) return;
    // At or above, so that a counter lowered by the scripts below the current count still checks.
    if (++m_CurrentFrame < m_FrameCount) return;
    // Stored only when a check runs, so an element that stops early still differs from it and its
    // final position gets checked.
    m_LastPos = pos;
    float s = contentRect ? contentRect->transform()->localScale().x : 1;
    // The margin is 320 at zoom 1, also used without a content rectangle, and 95 at zoom 0.5.
    offset = AutoHideMargin(s);
    bool visible =
        EngineExtension::IsRectTransformOverlap(m_ParentRectTransform.Get(), m_MyRectTransform.Get(), offset);
    float alpha = visible ? 1.f : 0.f;
    if (group->alpha() != alpha) group->SetAlpha(alpha);
    m_CurrentFrame = 0;
}

}  // namespace vantor
