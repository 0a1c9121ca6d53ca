/*
 * Turns shape settings into the points of a polygon collider: updateCollider asks the derived
 * class for its outline through getPoints and hands over the result.
 */
#include "world/colliders.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"

namespace vantor {

void CustomCollider2D::updateCollider() {
    sceneObject()->GetOrAddComponent<engine::PolygonCollider2D>()->SetPoints(getPoints());
}

std::vector<engine::Vector2> EllipseCollider2D::getPoints() const {
    std::vector<engine::Vector2> points;
    // A smoothness below 1 has no outline (a zero step would never go round).
    if (smoothness < 1) return points;
    const float deg = 0.017453292f;
    float phi = rotation * deg;
    float step = 360.f / static_cast<float>(smoothness);
    float theta = 0;
    points.reserve(static_cast<std::size_t>(smoothness) + 1);
    // Angle 0 and angle 360 are the same point, so the first is erased afterwards: a smoothness of
    // 4 yields 0, 90, 180, 270, 360 and keeps the last four.
    for (int i = 0; i <= smoothness; ++i, theta += step) {
        float t = theta * deg;
        points.push_back({radiusX * std::cos(t) * std::cos(phi) - radiusY * std::sin(t) * std::sin(phi),
                          -radiusX * std::cos(t) * std::sin(phi) - radiusY * std::sin(t) * std::cos(phi)});
    }
    points.erase(points.begin());
    return points;
}

}  // namespace vantor
