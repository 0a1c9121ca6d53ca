/*
 * Decides by the signs of cross products whether two segments in the plane touch, and builds the
 * rectangle test on that, edge by edge. Each pair of segments has its bounding boxes compared
 * before any product is computed.
 */
#include "world/line_with_rect.h"

#include <algorithm>

namespace vantor {
using engine::Vector2;
using engine::Vector3;

bool LineWithRect::LineInRect(Vector2 a, Vector2 b, engine::Rect r) {
    return r.Contains(a) || r.Contains(b);
}

bool LineWithRect::LineIntersectRect(Vector2 a, Vector2 b, engine::Rect r) {
    Vector2 bl{r.x, r.y}, tl{r.x, r.yMax()}, tr{r.xMax(), r.yMax()}, br{r.xMax(), r.y};
    return LineIntersectLine(a, b, bl, tl) || LineIntersectLine(a, b, tl, tr) || LineIntersectLine(a, b, tr, br) ||
           LineIntersectLine(a, b, br, bl);
}

bool LineWithRect::QuickReject(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    return !(std::max(b1.x, b2.x) < std::min(a1.x, a2.x) || std::max(a1.x, a2.x) < std::min(b1.x, b2.x) ||
             std::max(a1.y, a2.y) < std::min(b1.y, b2.y) || std::min(a1.y, a2.y) > std::max(b1.y, b2.y));
}

bool LineWithRect::LineIntersectLine(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
    // The result depends on this step: for collinear segments the four products are zero, so
    // Straddle alone would accept (0,0)-(1,0) against (2,0)-(3,0).
    if (!QuickReject(a1, a2, b1, b2)) return false;
    return Straddle({a1, 0}, {a2, 0}, {b1, 0}, {b2, 0});
}

bool LineWithRect::Straddle(Vector3 a1, Vector3 a2, Vector3 b1, Vector3 b2) {
    Vector3 d2 = b2 - b1;
    float a = (a1.x - b1.x) * d2.y - (a1.y - b1.y) * d2.x;
    float b = (a2.x - b1.x) * d2.y - (a2.y - b1.y) * d2.x;
    // A positive product puts both ends of a on one side of b's line; zero means an end on that
    // line, which counts as touching.
    if (a * b > 0) return false;
    Vector3 d1 = a2 - a1;
    float c = d1.y * (b1.x - a1.x) - d1.x * (b1.y - a1.y);
    float e = d1.y * (b2.x - a1.x) - d1.x * (b2.y - a1.y);
    return c * e <= 0;  // false for a product that is not a number
}

}  // namespace vantor
