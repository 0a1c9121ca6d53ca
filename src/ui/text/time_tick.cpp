/*
 * Carries out on the scene what the CountDown state decides: a state call returns its effects, and
 * Apply turns them into callbacks and a text change. The device clock is read when a run is set,
 * restarted or resumed, while Update feeds in the frame's delta time.
 */
#include "ui/text/time_tick.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"

namespace vantor {

double TimeTick::GetTotalSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void TimeTick::Apply(const CountDown::Effects& fx) {
    // The end is reported first, then the text is shown, then the step is reported.
    engine::Ref<TimeTick> self = this;
    // The callback may destroy this component, so self is tested before a member is touched again.
    if (fx.complete && onComplete) onComplete();
    if (!self) return;
    if (fx.text)
        if (auto* t = textComp.Get()) t->SetText(*fx.text);
    if (fx.update && onUpdate) onUpdate();
}

void TimeTick::TimerTick(int _startTime, int _targetTime, OnActionUpdate _stepCallBack, OnActionComplete _endCallBack,
                         float _step, int _showMode, bool _isRefreshText) {
    if (!textComp) textComp = sceneObject()->GetComponent<engine::Text>();
    onUpdate = std::move(_stepCallBack);
    onComplete = std::move(_endCallBack);
    auto fx = state.Set(_startTime, _targetTime, _step, _showMode, _isRefreshText, GetTotalSeconds());
    if (fx.text)
        if (auto* t = textComp.Get()) t->SetText(*fx.text);
}

void TimeTick::OnEnable() {
    textComp = sceneObject()->GetComponent<engine::Text>();
    state.Resume(GetTotalSeconds());
}

void TimeTick::Start() {
    Apply(state.First());
}

void TimeTick::Update() {
    Apply(state.Frame(engine().time().deltaTime));
}

void TimeTick::Reset() {
    auto fx = state.Restart(GetTotalSeconds(), true);
    Apply(fx);
}

void TimeTick::Reset2() {
    auto fx = state.Restart(GetTotalSeconds(), false);
    // Dropping the text leaves the label as it is after this restart, while Apply still runs the
    // callbacks.
    fx.text.reset();
    Apply(fx);
}

}  // namespace vantor
