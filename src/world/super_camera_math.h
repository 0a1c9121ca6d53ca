#pragma once
// The pure arithmetic of the orbit camera: angle wraps, the two-finger angle, swipe steps, the zoom-key repeat,
// soft tracking, and the screen-edge bands.
#include <array>

#include "engine/core/math.h"

namespace vantor::orbit {

/// Wraps each component once: below -180 it gains 360, above 180 it loses 360.
void ClampAngle(engine::Vector2& a);
void ClampAngle(engine::Vector3& a);

/// The angle of the line between two fingers, in (0, 360].
float FingerAngle(engine::Vector2 p0, engine::Vector2 p1);
/// How far the fingers turned from `previous` to `now`, taking the short way across the 0/360 seam.
float FingerTurn(float previous, float now);

/// -1, 0 or 1 per axis: the sign of the move when it is longer than `minDistance` on that axis.
engine::Vector2 SwipeSteps(engine::Vector2 start, engine::Vector2 end, float minDistance);

/// The rotation that turns `from` onto `to` (both non-zero).
engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to);

/// Soft tracking: where a focal point at f goes this frame towards goal g.
engine::Vector3 SoftTrack(engine::Vector3 f, engine::Vector3 g, float radius, float speed, float dt);

/// The four edge bands as (x, y, width, height) in interface coordinates (top left): top, bottom, left, right.
std::array<engine::Rect, 4> EdgeBands(float width, float height, float padding);

/// One zoom key's hold timer after a frame: grows by dt while below `delay`, 0 while the key is up.
float ZoomKeyTimer(float timer, bool held, float dt, float delay);

/// Linear interpolation of a colour's alpha towards `alpha` by t (clamped); snaps when within 1e-3 of it.
engine::Color FadeTowards(engine::Color c, float alpha, float t);

}  // namespace vantor::orbit
