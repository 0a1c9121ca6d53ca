#pragma once
// Tweens: a value driven from its start to an end over a duration, stepped once a frame after the updates (before
// layout), in scaled or unscaled time. A tween whose target object is destroyed ends without completing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Transform;

enum class Ease { Linear = 0, InQuad = 1, OutQuad = 2, InOutQuad = 3 };

/// The eased share of the way at t in [0, 1].
float Evaluate(Ease e, float t);

class Tween {
  public:
    /// Seconds from start to end.
    float duration = 0;
    /// Multiplies the time that passes; writable while it runs.
    float timeScale = 1;
    bool unscaledTime = false;
    Ease ease = Ease::Linear;
    /// Called once when it reaches its end (not when killed).
    std::function<void()> onComplete;

    /// Stops it now; with complete, it jumps to its end and completes.
    void Kill(bool complete = false);
    bool active() const { return !killed_ && !done_; }
    float elapsed() const { return elapsed_; }

    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& SetUpdate(bool unscaled) {
        unscaledTime = unscaled;
        return *this;
    }
    Tween& OnComplete(std::function<void()> fn) {
        onComplete = std::move(fn);
        return *this;
    }

  private:
    friend class Tweens;
    /// Advances by dt seconds; false once it is over.
    bool Step(float dt);
    void Set(float share);
    std::function<float()> get_;
    std::function<void(float)> set_;
    Ref<Object> target_;
    bool hasTarget_ = false;
    bool begun_ = false;
    float from_ = 0, to_ = 0;
    float elapsed_ = 0;
    bool killed_ = false, done_ = false;
};

/// The running tweens of an engine.
class Tweens : public System {
  public:
    explicit Tweens(Engine& e) : engine_(e) {}
    /// The engine's tween list (added to the engine on first use).
    static Tweens& Of(Engine& e);
    /// A tween of any float from its value at the first step to `to`. `target` ends it when destroyed.
    static std::shared_ptr<Tween> To(Engine& e, std::function<float()> get, std::function<void(float)> set, float to,
                                     float duration, Object* target = nullptr);
    /// A tween of a transform's local x.
    static std::shared_ptr<Tween> LocalMoveX(Transform* t, float to, float duration);
    void OnFrame(FrameStage s) override;
    std::size_t count() const { return running_.size(); }

  private:
    Engine& engine_;
    std::vector<std::shared_ptr<Tween>> running_;
};

}  // namespace engine
