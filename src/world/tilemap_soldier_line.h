#pragma once
// A troop's march line: a sprite stretched between two map points. Every 20 frames it hides the sprite while
// the line, projected to the screen, lies wholly outside the screen with a margin.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/component.h"

namespace vantor {

class TilemapSoldierLine : public engine::Component {
    VANTOR_CLASS(TilemapSoldierLine, engine::Component, "TilemapSoldierLine")

  public:
    void Start() override;
    void Update() override;
    /// Stores both points on the map plane (z = 0) and lays the line out.
    void SetLineInfo(engine::Vector3 startPos, engine::Vector3 endPos);
    /// The screen point of `worldPos`, with a point behind the camera pulled in front of it first.
    static engine::Vector2 WorldToScreenPointProjected(engine::Camera* camera, engine::Vector3 worldPos);
    /// The screen rectangle of the test for a screen size: 100 px past the left and bottom edges only.
    static engine::Rect TestRect(float width, float height) { return {-100, -100, width + 100, height + 100}; }

    engine::Vector3 m_StartPos{0}, m_EndPos{0};

  private:
    void Layout();
    engine::Ref<engine::SpriteRenderer> m_SpriteRender;
    engine::Ref<engine::Camera> m_Camera;
    int m_FrameCount = 0;
    engine::Vector2 m_StartPosV2{0}, m_EndPosV2{0};
    engine::Rect m_Rect;
};

template <class C>
void TilemapSoldierLine::Describe(C& c) {
    c.Field("m_StartPos", &TilemapSoldierLine::m_StartPos);
    c.Field("m_EndPos", &TilemapSoldierLine::m_EndPos);
    c.Method("SetLineInfo", &TilemapSoldierLine::SetLineInfo);
    c.Static("WorldToScreenPointProjected", &TilemapSoldierLine::WorldToScreenPointProjected);
}

}  // namespace vantor
