/*
 * Converts a screen position to a rectangle's local x and y, directly without a camera or by
 * meeting the camera's ray with the rectangle's plane.
 */
#include "world/panel_local_point.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace vantor {

std::optional<engine::Vector2> ScreenPointToLocalPointInRectangle(const engine::RectTransform& rect,
                                                                  engine::Vector2 screen, const engine::Camera* cam) {
    auto* t = rect.transform();
    if (!cam) {
        engine::Vector3 local = t->InverseTransformPoint({screen.x, screen.y, t->position().z});
        return engine::Vector2(local.x, local.y);
    }
    engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    engine::Vector3 n = t->forward(), o = t->position();
    float denom = glm::dot(ray.direction, n);
    if (std::abs(denom) < 1e-6f) return std::nullopt;
    // Distance along the ray: the gap to the plane measured along its normal, divided by the ray's
    // progress per unit. A plane 10 ahead, met at denom 0.5, gives 20.
    float d = glm::dot(o - ray.origin, n) / denom;
    if (d < 0) return std::nullopt;
    engine::Vector3 local = t->InverseTransformPoint(ray.GetPoint(d));
    return engine::Vector2(local.x, local.y);
}

engine::Vector2 LocalPointOrZero(const engine::RectTransform& rect, engine::Vector2 screen, const engine::Camera* cam) {
    return ScreenPointToLocalPointInRectangle(rect, screen, cam).value_or(engine::Vector2(0));
}

}  // namespace vantor
