#pragma once
// Hides an element while it lies outside the scene form's rectangle, checking only while the element moves: every
// m_FrameCount-th frame in which its position differs from the last check.
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace vantor {

class CanvasGroupAutoHide : public engine::Component {
    VANTOR_CLASS(CanvasGroupAutoHide, engine::Component, "CanvasGroupAutoHide")

  public:
    void Start() override;
    void Update() override;
    int m_FrameCount = 3;
    float offset = 0;

  private:
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    engine::Ref<engine::RectTransform> m_ParentRectTransform, m_MyRectTransform, contentRect;
    int m_CurrentFrame = 0;
    engine::Vector3 m_LastPos{0};
};

/// The margin of the check for a home-scene zoom s: 300 s² + 20.
inline float AutoHideMargin(float s) {
    return 300 * s * s + 20;
}

template <class C>
void CanvasGroupAutoHide::Describe(C& c) {
    c.Field("m_FrameCount", &CanvasGroupAutoHide::m_FrameCount);
}

}  // namespace vantor
