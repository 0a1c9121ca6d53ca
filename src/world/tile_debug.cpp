#include "world/tile_debug.h"

#include <cmath>

#include "common/util.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"

namespace vantor {

void TileDebug::Start() {
    m_IsUICanOver = m_IsDrag = m_IsClick = false;
    auto* main = engine::Camera::main();
    m_TilemapCamera = main ? main->sceneObject()->GetComponent<TilemapCamera>() : nullptr;
}

void TileDebug::Update() {
    auto* es = engine().FindSystem<engine::EventSystem>();
    if (!es) return;
    if (auto* cam = m_TilemapCamera.Get(); cam && !cam->m_AllowTouch) return;
    auto& in = engine().Get<engine::InputState>();
    if (engine().device().IsMobile() && in.touchCount() == 0) return;
    if (!m_IsUICanOver && (es->IsPointerOverGameObject() || Util::IsPointerOverGameObject())) return;
    PointerTest();
}

std::optional<engine::Vector3> TileDebug::PlanePoint(const engine::Camera& cam, engine::Vector2 screen) {
    auto ray = cam.ScreenPointToRay({screen.x, screen.y, 0});
    if (std::abs(ray.direction.z) < 1e-12f) return std::nullopt;
    return ray.origin + ray.direction * (-ray.origin.z / ray.direction.z);
}

void TileDebug::PointerTest() {
    auto* cam = engine::Camera::main();
    if (!cam) return;
    auto& in = engine().Get<engine::InputState>();
    auto hit = PlanePoint(*cam, engine::Vector2(in.mousePosition()));
    if (!hit) return;  // a camera parallel to the map plane raises nothing
    engine::Vector3 p = *hit;
    auto* hub = m_TilemapCamera.Get();
    if (in.GetMouseButtonUp(0) && m_IsClick) {
        m_IsClick = false;
        m_IsUICanOver = false;
        if (m_IsDrag) {
            m_IsDrag = false;
            if (hub) hub->OnEndDrag(p);
            return;
        }
        if (hub) hub->OnClick(p);
    }
    if (!in.GetMouseButton(0)) return;
    if (m_IsClick) {
        if (m_IsDrag) return;
    } else {
        m_LastClickPosition = p;
        m_IsDrag = false;
        m_IsClick = true;
    }
    if (glm::distance(m_LastClickPosition, p) > 0.1f) {
        m_IsDrag = true;
        if (hub) hub->OnBeginDrag(p);
    }
}

}  // namespace vantor
