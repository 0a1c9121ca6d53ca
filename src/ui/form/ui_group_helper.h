#pragma once
// The component on each group object: keeps the group's sorting band and renumbers the forms inside it.
#include "engine/canvas/canvas.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace vantor {

class UIGroupHelper : public engine::Component {
    VANTOR_CLASS(UIGroupHelper, engine::Component, "UIGroupHelper")

  public:
    /// The sorting step between groups.
    static constexpr int DepthFactor = 100;
    void Awake() override;
    void Start() override;
    /// Stores the depth and puts the group canvas at depth × 100.
    void SetDepth(int depth);
    /// Gives every form of the subtree, in hierarchy order, its place in the band.
    void RefreshDepth();
    int depth() const { return m_Depth; }
    engine::Canvas* canvas() const { return m_CachedCanvas.Get(); }

  private:
    int m_Depth = 0;
    engine::Ref<engine::Canvas> m_CachedCanvas;
};

template <class C>
void UIGroupHelper::Describe(C& c) {
    c.NotScripted();
}

/// Stretches a rectangle over its parent.
void StretchOverParent(engine::SceneObject& obj);

}  // namespace vantor
