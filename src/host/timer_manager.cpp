#include "host/timer_manager.h"

#include <algorithm>

#include "common/app_const.h"

namespace vantor {

void TimerManager::Start() {
    StartTimer(static_cast<float>(AppConst::TimerInterval));
}

void TimerManager::StartTimer(float value) {
    interval_ = value;
    ticks_.push_back(StartRoutine(Repeat(value)));
}

void TimerManager::StopTimer() {
    for (auto h : ticks_) StopRoutine(h);
    ticks_.clear();
}

engine::Routine TimerManager::Repeat(float seconds) {
    for (;;) {
        Run();
        co_await engine::Seconds(seconds);
    }
}

bool TimerManager::Registered(const std::shared_ptr<TimerInfo>& info) const {
    return info && std::find(objects_.begin(), objects_.end(), info) != objects_.end();
}

void TimerManager::AddTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (info && !Registered(info)) objects_.push_back(info);
}

void TimerManager::RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Registered(info)) info->remove = true;
}

void TimerManager::StopTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Registered(info)) info->stop = true;
}

void TimerManager::ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info) {
    if (Registered(info)) info->stop = false;
}

void TimerManager::Run() {
    if (objects_.empty()) return;
    // By index: targets may add timers during the pass, and those are visited in the same pass.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        auto info = objects_[i];  // kept alive while its target runs
        if (info->remove || info->stop) continue;
        auto* target = info->target();
        if (!target) {
            info->remove = true;  // its target was destroyed
            continue;
        }
        target->TimerUpdate();
        ++info->tick;
    }
    std::erase_if(objects_, [](const std::shared_ptr<TimerInfo>& t) { return t->remove; });
}

}  // namespace vantor
