#pragma once
// The repeating tick of the host, registered as "TimeManager": by default once a second it calls TimerUpdate on
// every registered timer target and counts the ticks each received.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/base.h"

namespace vantor {

/// What a timer target answers to.
class ITimerBehaviour {
  public:
    virtual ~ITimerBehaviour() = default;
    virtual void TimerUpdate() = 0;
};

/// One registered timer: its target, its tick count and its marks. Host-side; the scripts only pass it on.
class TimerInfo : public engine::Object {
    VANTOR_CLASS(TimerInfo, engine::Object, "TimerInfo")

  public:
    /// `target` is an engine object that implements ITimerBehaviour; a timer whose target is destroyed is
    /// dropped at the end of the next tick.
    template <class T>
    TimerInfo(std::string label, T* target) : className(std::move(label)), target_(target), behaviour_(target) {}

    /// Ticks delivered.
    std::int64_t tick = 0;
    /// Paused: the tick skips it.
    bool stop = false;
    /// Removed at the end of the next tick.
    bool remove = false;
    /// A label for the caller; the manager does not read it.
    std::string className;

    /// The target while it lives, or null.
    ITimerBehaviour* target() const { return target_ ? behaviour_ : nullptr; }

  private:
    engine::Ref<engine::Object> target_;
    ITimerBehaviour* behaviour_;
};

class TimerManager : public Manager {
    VANTOR_CLASS(TimerManager, Manager, "TimerManager")

  public:
    /// Begins the tick at the application's timer interval.
    void Start() override;

    /// Sets the interval and starts one more repeating tick: at once, then every `value` seconds of game time.
    void StartTimer(float value);
    /// Cancels every repeating tick of the manager.
    void StopTimer();
    float Interval() const { return interval_; }
    /// Changes the interval that the next StartTimer sees; a running tick keeps its own.
    void SetInterval(float v) { interval_ = v; }

    /// Registers `info` unless it is registered already; null is ignored.
    void AddTimerEvent(const std::shared_ptr<TimerInfo>& info);
    /// Marks a registered timer for removal at the end of the next tick.
    void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
    /// Pauses a registered timer; its tick count is kept.
    void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);

    /// One pass over the timers (what each repeating tick runs).
    void Run();
    const std::vector<std::shared_ptr<TimerInfo>>& timers() const { return objects_; }
    std::size_t runningTicks() const { return ticks_.size(); }

  private:
    engine::Routine Repeat(float seconds);
    bool Registered(const std::shared_ptr<TimerInfo>& info) const;

    float interval_ = 0;
    std::vector<std::shared_ptr<TimerInfo>> objects_;
    std::vector<engine::RoutineHandle> ticks_;
};

template <class C>
void TimerInfo::Describe(C& c) {
    c.NotScripted();
}

template <class C>
void TimerManager::Describe(C& c) {
    using M = TimerManager;
    c.Method("StartTimer", &M::StartTimer);
    c.Method("StopTimer", &M::StopTimer);
    c.Method("AddTimerEvent", &M::AddTimerEvent);
    c.Method("RemoveTimerEvent", &M::RemoveTimerEvent);
    c.Method("StopTimerEvent", &M::StopTimerEvent);
    c.Method("ResumeTimerEvent", &M::ResumeTimerEvent);
    c.Property("Interval", &M::Interval, &M::SetInterval);
}

}  // namespace vantor
