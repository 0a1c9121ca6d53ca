#pragma once
// Value types that cross to scripts and scene files: vectors and quaternions are GLM's; colours and rectangles
// are ours. Floats are 32-bit; vectors within 1e-5 are equal.
#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.f, 1.f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

/// A rectangle from its minimum corner. Containment includes the minimum and excludes the maximum.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
};

inline bool ApproxEqual(Vector3 a, Vector3 b) {
    return glm::dot(a - b, a - b) < 1e-10f;
}
inline float Clamp01(float t) {
    return std::clamp(t, 0.f, 1.f);
}

}  // namespace engine
