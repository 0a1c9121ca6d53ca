#pragma once
// Screen positions to points in a rectangle's own plane. With no camera (an overlay canvas) world units are
// pixels; with a camera the pointer's ray meets the rectangle's plane.
#include <optional>

#include "engine/canvas/rect_transform.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace vantor {

/// The point of `rect`'s local plane under `screen`; none when the ray misses the plane (parallel or behind).
std::optional<engine::Vector2> ScreenPointToLocalPointInRectangle(const engine::RectTransform& rect,
                                                                  engine::Vector2 screen, const engine::Camera* cam);

/// The same, with (0, 0) for a miss: how the panels and the guide read a pointer.
engine::Vector2 LocalPointOrZero(const engine::RectTransform& rect, engine::Vector2 screen, const engine::Camera* cam);

}  // namespace vantor
