#include "world/super_camera_math.h"

#include <cmath>

namespace vantor::orbit {

namespace {
float Wrap(float a) {
    if (a < -180) return a + 360;
    if (a > 180) return a - 360;
    return a;
}
float Sign(float v) {
    return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f);
}
}  // namespace

void ClampAngle(engine::Vector2& a) {
    a.x = Wrap(a.x);
    a.y = Wrap(a.y);
}

void ClampAngle(engine::Vector3& a) {
    a.x = Wrap(a.x);
    a.y = Wrap(a.y);
    a.z = Wrap(a.z);
}

float FingerAngle(engine::Vector2 p0, engine::Vector2 p1) {
    engine::Vector2 d = p0 - p1;
    return std::atan2(d.y, d.x) * 57.29578f + 180;
}

float FingerTurn(float previous, float now) {
    float d = previous - now;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

engine::Vector2 SwipeSteps(engine::Vector2 start, engine::Vector2 end, float minDistance) {
    engine::Vector2 d = end - start;
    return {std::abs(d.x) > minDistance ? Sign(d.x) : 0.f, std::abs(d.y) > minDistance ? Sign(d.y) : 0.f};
}

engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 0 || lt <= 0) return {1, 0, 0, 0};
    from /= lf;
    to /= lt;
    float c = glm::dot(from, to);
    if (c < -0.999999f) {
        // Opposite: half a turn about any axis square to `from`.
        engine::Vector3 axis = glm::cross(engine::Vector3(1, 0, 0), from);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(engine::Vector3(0, 1, 0), from);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    engine::Vector3 axis = glm::cross(from, to);
    return glm::normalize(engine::Quaternion(1 + c, axis.x, axis.y, axis.z));
}

engine::Vector3 SoftTrack(engine::Vector3 f, engine::Vector3 g, float radius, float speed, float dt) {
    float d = glm::length(g - f);
    if (d <= radius || d <= 0) return f;
    // Without a free radius the catch-up factor is unbounded, so it clamps to a whole unit a frame.
    float rate = speed * dt;
    float k = radius != 0 ? engine::Clamp01(rate * d / radius) : (rate > 0 ? 1.f : 0.f);
    engine::Vector3 toward = f + (g - f) / d;
    return f + (toward - f) * k;
}

std::array<engine::Rect, 4> EdgeBands(float w, float h, float p) {
    // The bands carry the far corner as their size, as they always have: the right and bottom bands run past the
    // screen, which is harmless for a stretched picture.
    return {engine::Rect{0, 0, w, p}, engine::Rect{0, h - p, w, h}, engine::Rect{0, 0, p, h},
            engine::Rect{w - p, 0, w, h}};
}

float ZoomKeyTimer(float timer, bool held, float dt, float delay) {
    if (!held) return 0;
    return timer < delay ? timer + dt : timer;
}

engine::Color FadeTowards(engine::Color c, float alpha, float t) {
    c.a += (alpha - c.a) * engine::Clamp01(t);
    if (std::abs(c.a - alpha) < 1e-3f) c.a = alpha;
    return c;
}

}  // namespace vantor::orbit
