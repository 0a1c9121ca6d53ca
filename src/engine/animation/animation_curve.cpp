/*
 * Keeps keyframes sorted by time and blends between the two around a requested time. SetKeys and
 * AddKey both keep that order, because Evaluate finds its segment by binary search.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

std::shared_ptr<AnimationCurve> AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return std::make_shared<AnimationCurve>(std::vector<Keyframe>{{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

// One slope for both tangents turns the cubic into a line: (0, 0) to (2, 10) has slope 5 and gives
// 5 at t = 1.
std::shared_ptr<AnimationCurve> AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return std::make_shared<AnimationCurve>(std::vector<Keyframe>{{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> k) {
    keys_ = std::move(k);
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// A key with an equal time goes after the existing one: adding time 1 to 0, 1, 2 returns index 2.
int AnimationCurve::AddKey(float time, float value) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, Keyframe{time, value, 0, 0});
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The end checks leave t strictly inside, so hi - 1 exists.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (t - a.time) / span;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are value per unit of time; span rescales them to s.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
