/*
 * Declares a component that leaves the timing to a CountDown value and keeps the scene side
 * itself: the text and two script callbacks. TimerTick loads a run, and Update then advances it
 * and shows the result. The script properties write straight into the same state, so such a write
 * neither redraws the text nor calls back at that moment.
 */
#pragma once
// The count-down text: counts down to an end time given by the scripts and shows the rest on the interface text
// of its object, calling the scripts at every step and once at the end.
#include <functional>

#include "engine/canvas/text.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "ui/text/count_down.h"

namespace vantor {

class TimeTick : public engine::Component {
    VANTOR_CLASS(TimeTick, engine::Component, "TimeTick")

  public:
    using OnActionUpdate = std::function<void()>;
    using OnActionComplete = std::function<void()>;

    void Start() override;
    void Update() override;
    void OnEnable() override;

    // Replaces both callbacks along with the run. Either may be empty, since each is tested before
    // it is called.
    void TimerTick(int _startTime, int _targetTime, OnActionUpdate _stepCallBack, OnActionComplete _endCallBack,
                   float _step, int _showMode, bool _isRefreshText);
    // Sets a flag in the state and nothing else: the callbacks stay in place for StartTimer.
    void StopTimer() { state.stop = true; }
    void StartTimer() { state.stop = false; }
    void Reset();
    void Reset2();
    /// The device clock: seconds since 1970-01-01 00:00 UTC, with fractions.
    static double GetTotalSeconds();
    // Inside the class this member hides the free function of the same name, so the vantor::
    // prefix is needed to reach it.
    std::string SecondToData(std::int64_t second) const { return vantor::SecondToData(second, state.showMode); }

    CountDown state;
    OnActionUpdate onUpdate;
    OnActionComplete onComplete;

  private:
    void Apply(const CountDown::Effects& fx);
    // Looked up on every OnEnable, and by TimerTick while still empty, so a script may call
    // TimerTick before the component was first enabled.
    engine::Ref<engine::Text> textComp;
};

template <class C>
void TimeTick::Describe(C& c) {
    c.Method("TimerTick", &TimeTick::TimerTick);
    c.Method("StopTimer", &TimeTick::StopTimer);
    c.Method("StartTimer", &TimeTick::StartTimer);
    c.Method("Reset", &TimeTick::Reset);
    c.Method("Reset2", &TimeTick::Reset2);
    c.Property(
        "startTime", [](TimeTick& t) { return t.state.startTime; },
        [](TimeTick& t, std::int64_t v) { t.state.startTime = v; });
    c.Property(
        "endTime", [](TimeTick& t) { return t.state.endTime; },
        [](TimeTick& t, std::int64_t v) { t.state.endTime = v; });
    c.Property(
        "interval", [](TimeTick& t) { return t.state.interval; }, [](TimeTick& t, double v) { t.state.interval = v; });
    c.Property(
        "showMode", [](TimeTick& t) { return t.state.showMode; }, [](TimeTick& t, int v) { t.state.showMode = v; });
    c.Property(
        "stop", [](TimeTick& t) { return t.state.stop; }, [](TimeTick& t, bool v) { t.state.stop = v; });
    c.Property(
        "isRefreshText", [](TimeTick& t) { return t.state.isRefreshText; },
        [](TimeTick& t, bool v) { t.state.isRefreshText = v; });
    c.Property(
        "onUpdate", [](TimeTick& t) { return t.onUpdate; },
        [](TimeTick& t, OnActionUpdate f) { t.onUpdate = std::move(f); });
    c.Property(
        "onComplete", [](TimeTick& t) { return t.onComplete; },
        [](TimeTick& t, OnActionComplete f) { t.onComplete = std::move(f); });
}

}  // namespace vantor
