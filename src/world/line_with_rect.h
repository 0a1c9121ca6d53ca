#pragma once
// Segment and rectangle tests in the plane, in 32-bit floats. Used to judge whether a projected line touches the
// screen.
#include "engine/core/describe.h"
#include "engine/core/math.h"

namespace vantor {

class LineWithRect {
  public:
    /// Whether the rectangle contains either end (minimum included, maximum excluded).
    static bool LineInRect(engine::Vector2 a, engine::Vector2 b, engine::Rect r);
    /// Whether the segment crosses one of the rectangle's edges; a segment wholly inside crosses none.
    static bool LineIntersectRect(engine::Vector2 a, engine::Vector2 b, engine::Rect r);
    static bool LineIntersectLine(engine::Vector2 a1, engine::Vector2 a2, engine::Vector2 b1, engine::Vector2 b2);
    /// True unless the bounding boxes of the two segments are apart.
    static bool QuickReject(engine::Vector2 a1, engine::Vector2 a2, engine::Vector2 b1, engine::Vector2 b2);
    /// Whether each segment's ends lie on both sides of (or on) the other's line; z is ignored.
    static bool Straddle(engine::Vector3 a1, engine::Vector3 a2, engine::Vector3 b1, engine::Vector3 b2);
};

}  // namespace vantor
