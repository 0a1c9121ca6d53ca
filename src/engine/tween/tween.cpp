#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace engine {

float Evaluate(Ease e, float t) {
    t = Clamp01(t);
    switch (e) {
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::Linear:
            break;
    }
    return t;
}

void Tween::Kill(bool complete) {
    if (!active()) return;
    if (complete) {
        if (!begun_ && get_) from_ = get_();
        begun_ = true;
        Set(1);
        done_ = true;
        if (onComplete) onComplete();
        return;
    }
    killed_ = true;
}

void Tween::Set(float share) {
    if (set_) set_(from_ + (to_ - from_) * Evaluate(ease, share));
}

bool Tween::Step(float dt) {
    if (!active()) return false;
    if (hasTarget_ && !target_) {
        killed_ = true;
        return false;
    }
    if (!begun_) {
        begun_ = true;
        if (get_) from_ = get_();
    }
    elapsed_ += dt * timeScale;
    if (duration <= 0 || elapsed_ >= duration) {
        Set(1);
        done_ = true;
        if (onComplete) onComplete();
        return false;
    }
    Set(elapsed_ / duration);
    return true;
}

Tweens& Tweens::Of(Engine& e) {
    if (auto* t = e.FindSystem<Tweens>()) return *t;
    auto made = std::make_shared<Tweens>(e);
    e.AddSystem(made);
    return *made;
}

std::shared_ptr<Tween> Tweens::To(Engine& e, std::function<float()> get, std::function<void(float)> set, float to,
                                  float duration, Object* target) {
    auto t = std::make_shared<Tween>();
    t->get_ = std::move(get);
    t->set_ = std::move(set);
    t->to_ = to;
    t->duration = duration;
    if (target) {
        t->target_ = target;
        t->hasTarget_ = true;
    }
    Of(e).running_.push_back(t);
    return t;
}

std::shared_ptr<Tween> Tweens::LocalMoveX(Transform* t, float to, float duration) {
    if (!t) return nullptr;
    Ref<Transform> ref = t;
    return To(
        t->engine(), [ref] { return ref ? ref->localPosition().x : 0.f; },
        [ref](float x) {
            if (auto* tr = ref.Get()) {
                auto p = tr->localPosition();
                p.x = x;
                tr->SetLocalPosition(p);
            }
        },
        to, duration, t);
}

void Tweens::OnFrame(FrameStage s) {
    if (s != FrameStage::Layout || running_.empty()) return;
    const auto& time = engine_.time();
    // Completion callbacks may start new tweens: step a copy, then keep what still runs.
    auto now = running_;
    for (auto& t : now) t->Step(t->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const auto& t) { return !t->active(); }),
                   running_.end());
}

}  // namespace engine
