#pragma once
// A curve of keyframes, evaluated with cubic Hermite segments; before the first key it holds the first value and
// after the last the last value.
#include <memory>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    template <class C>
    static void Describe(C& c) {
        c.Field("time", &Keyframe::time);
        c.Field("value", &Keyframe::value);
        c.Field("inTangent", &Keyframe::inTangent);
        c.Field("outTangent", &Keyframe::outTangent);
    }
};

class AnimationCurve : public Object {
    VANTOR_CLASS(AnimationCurve, Object, "Engine.AnimationCurve")

  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// Two keys with flat tangents: an ease in and out from (t0, v0) to (t1, v1).
    static std::shared_ptr<AnimationCurve> EaseInOut(float t0, float v0, float t1, float v1);
    /// A straight line from (t0, v0) to (t1, v1).
    static std::shared_ptr<AnimationCurve> Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    /// Inserts a key in time order; returns its index.
    int AddKey(float time, float value);
    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> k);
    int length() const { return static_cast<int>(keys_.size()); }

  private:
    std::vector<Keyframe> keys_;
};

template <class C>
void AnimationCurve::Describe(C& c) {
    c.template Constructor<>();
    c.Method("Evaluate", &AnimationCurve::Evaluate);
    c.Method("AddKey", &AnimationCurve::AddKey);
    c.Property("length", &AnimationCurve::length);
    c.Static("EaseInOut", &AnimationCurve::EaseInOut);
    c.Static("Linear", &AnimationCurve::Linear);
}

}  // namespace engine
