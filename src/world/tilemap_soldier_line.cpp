/*
 * Stores two points and lays a sprite between them, then switches that sprite on or off from
 * Update. Start and SetLineInfo both end in Layout, which needs the renderer found in Start;
 * points set earlier are kept and laid out when Start runs. The screen rectangle is taken once in
 * Start, so a later change of screen size does not alter the test.
 */
#include "world/tilemap_soldier_line.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/sized_sprite_renderer.h"
#include "world/line_with_rect.h"
#include "world/super_camera_math.h"

namespace vantor {
using engine::Vector3;

void TilemapSoldierLine::Start() {
    m_SpriteRender = sceneObject()->GetComponent<engine::SpriteRenderer>();
    m_Camera = engine::Camera::main();
    const auto& d = engine().device();
    m_Rect = TestRect(static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight));
    Layout();
}

void TilemapSoldierLine::SetLineInfo(Vector3 a, Vector3 b) {
    m_StartPos = {a.x, a.y, 0};
    m_EndPos = {b.x, b.y, 0};
    Layout();
}

// Centres the sprite on the midpoint and gives it the line's length. From (0,0) to (6,8) it sits
// at (3,4), is 10 long and turns about 53 degrees.
void TilemapSoldierLine::Layout() {
    auto* r = m_SpriteRender.Get();
    if (!r) return;
    auto* t = transform();
    t->SetLocalPosition(m_StartPos + (m_EndPos - m_StartPos) / 2.f);
    t->SetLocalScale({1, 1, 1});
    Vector3 d = m_EndPos - m_StartPos;
    // Level lines get a fixed turn, because a direction opposite to +x has no single shortest
    // rotation. Coinciding points also come here, so a zero vector never reaches FromToRotation.
    if (m_EndPos.y == m_StartPos.y || std::abs(d.y) < 0.0001f) {
        t->SetRotation(engine::Transform::FromEuler({0, 0, m_EndPos.x > m_StartPos.x ? 0.f : -180.f}));
    } else {
        // The shortest turn of the x axis onto the line: about z for a line on the map plane, but the points that
        // the scripts wrote before the start may lie off it.
        t->SetRotation(orbit::FromToRotation({1, 0, 0}, d));
    }
    auto sprite = r->sprite();
    float thickness = sprite ? sprite->rect().width / 100.f : 0.01f;
    if (auto* sized = r->As<engine::SizedSpriteRenderer>()) sized->SetDrawSize({glm::length(d), thickness});
}

engine::Vector2 TilemapSoldierLine::WorldToScreenPointProjected(engine::Camera* cam, Vector3 p) {
    if (!cam) return {0, 0};
    Vector3 c = cam->transform()->position(), f = cam->transform()->forward();
    Vector3 d = p - c;
    float k = glm::dot(f, d);
    // k is the depth along the view direction. At k = -10 the point moves 10.1 forward and ends
    // 0.1 in front; left behind the camera, its projection would come out mirrored.
    if (k <= 0) p = c + d - f * (k * 1.01f);
    return engine::Vector2(cam->WorldToScreenPoint(p));
}

void TilemapSoldierLine::Update() {
    // The first test falls on the 21st Update, then on every 20th, as the counter goes from 0 to 1
    // in the same call.
    if (m_FrameCount == 20) {
        if (auto* cam = m_Camera.Get()) {
            m_StartPosV2 = WorldToScreenPointProjected(cam, m_StartPos);
            m_EndPosV2 = WorldToScreenPointProjected(cam, m_EndPos);
            bool visible = LineWithRect::LineInRect(m_StartPosV2, m_EndPosV2, m_Rect) ||
                           LineWithRect::LineIntersectRect(m_StartPosV2, m_EndPosV2, m_Rect);
            // Disables only the renderer; this component keeps updating and can show the line
            // again. Without a camera the last visibility stays.
            if (auto* r = m_SpriteRender.Get()) r->SetEnabled(visible);
        }
        m_FrameCount = 0;
    }
    ++m_FrameCount;
}

}  // namespace vantor
