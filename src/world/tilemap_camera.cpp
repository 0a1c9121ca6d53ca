/*
 * Reads touches once a frame in Update and hands them to ZoomStep, which keeps the pinch's start
 * points, last step distance and touch count between frames. MoveTo works apart from that state:
 * it either sets the position at once or starts a Glide routine that advances each frame. Both use
 * the camera found in Start; until one is found, MoveTo shifts this component's own object and
 * ZoomStep changes no field of view.
 */
#include "world/tilemap_camera.h"

#include <cmath>
#include <numbers>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace vantor {

void TilemapCamera::Start() {
    m_Trans = transform();
    m_Camera = sceneObject()->GetComponent<engine::Camera>();
}

void TilemapCamera::Update() {
    if (!engine().FindSystem<engine::EventSystem>() || !m_AllowTouch) return;
    auto& in = engine().Get<engine::InputState>();
    int n = in.touchCount();
    engine::Vector2 p0{0}, p1{0};
    if (n == 2) {
        p0 = in.GetTouch(0).position;
        p1 = in.GetTouch(1).position;
    }
    ZoomStep(n, p0, p1);
}

// The first frame of a pinch only records its points: d and m_lastDistance are both 0, so no step
// passes the 10 threshold. Later frames compare d with the starting distance, not the previous
// frame's. Start at 200 and close to 195: the field of view grows from 60 to 62.4, and the next
// widening needs a distance more than 10 away from 195.
void TilemapCamera::ZoomStep(int n, engine::Vector2 p0, engine::Vector2 p1) {
    auto* cam = m_Camera.Get();
    if (n == 2 && m_AllowScale) {
        m_AllowDrag = false;
        float d = 0;
        if (_priorInputCount == 2) {
            d = glm::distance(p0, p1);
        } else {
            m_pos1 = p0;
            m_pos2 = p1;
            m_lastDistance = 0;
        }
        float d0 = glm::distance(m_pos1, m_pos2);
        if (cam) {
            if (d < d0 && std::abs(d - m_lastDistance) > 10 && cam->fieldOfView < maxScale) {
                m_lastDistance = d;
                cam->fieldOfView *= 1.04f;
            }
            if (d > d0 && std::abs(d - m_lastDistance) > 10 && cam->fieldOfView > minScale) {
                m_lastDistance = d;
                cam->fieldOfView *= 0.94f;
            }
        }
    } else if (n <= 1) {
        m_AllowDrag = true;
        if (cam) {
            // Applied once per frame until the value is back in the band: from 80 it takes 27
            // frames to fall to 70 or below.
            if (cam->fieldOfView > maxPivot) cam->fieldOfView *= 0.995f;
            if (cam->fieldOfView < minPivot) cam->fieldOfView *= 1.005f;
        }
    } else if (n >= 3) {
        m_AllowDrag = false;
    }
    _priorInputCount = n;
}

void TilemapCamera::MoveTo(engine::Vector3 pos, bool anim) {
    auto* t = m_Camera ? m_Camera->transform() : transform();
    engine::Vector3 target{pos.x + m_CameraOffset.x, pos.y + m_CameraOffset.y, t->position().z};
    if (!anim) {
        t->SetPosition(target);
        return;
    }
    // Glides are not stopped by a later move: both run, and the later one ends last.
    StartRoutine(Glide(target));
}

engine::Routine TilemapCamera::Glide(engine::Vector3 target) {
    constexpr double kDuration = 0.5;
    auto* t = m_Camera ? m_Camera->transform() : transform();
    // Held as a checked reference because the transform can be destroyed while the routine waits
    // between frames.
    engine::Ref<engine::Transform> tr(t);
    double start = engine().time().time;
    engine::Vector3 from = t->position();
    for (;;) {
        if (!tr) co_return;
        double elapsed = engine().time().time - start;
        if (elapsed >= kDuration) break;
        // Sine ease from 0 to 1: at 0 s e is 0, at 0.25 s it is 0.5, and it nears 1 at 0.5 s, so
        // the glide starts and stops softly.
        float e =
            static_cast<float>(0.5 + 0.5 * std::sin(std::numbers::pi * elapsed / kDuration - std::numbers::pi / 2));
        tr->SetPosition(from + (target - from) * e);
        co_await engine::NextFrame();
    }
    // Lands exactly on the target, since frames rarely fall on the half second.
    tr->SetPosition(target);
}

bool TilemapCamera::IsPointInPolygon(engine::Vector3 p, const std::vector<engine::Vector3>& poly) {
    bool inside = false;
    if (poly.empty()) return false;
    std::size_t j = poly.size() - 1;
    for (std::size_t i = 0; i < poly.size(); j = i++) {
        const auto &a = poly[i], &b = poly[j];
        // Counts edges crossed by a ray towards +x. The first test also rules out a.y == b.y, so
        // the division never meets zero. In a square from (0,0) to (4,4), point (1,2) crosses only
        // the edge at x = 4 and is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x - a.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

}  // namespace vantor
