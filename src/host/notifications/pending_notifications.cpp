/*
 * Keeps scheduled notifications in a list on engine time: Schedule stamps each with its due time,
 * and OnFrame, at the start of a frame, logs those that are due and moves them to the fired list.
 */
#include "host/notifications/pending_notifications.h"

#include <algorithm>

#include "engine/core/log.h"

namespace vantor {

PendingNotifications& PendingNotifications::Of(engine::Engine& e) {
    if (auto* found = e.FindSystem<PendingNotifications>()) return *found;
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<PendingNotifications> made(new PendingNotifications(e));
    e.AddSystem(made);
    return *made;
}

void PendingNotifications::RegisterChannel(NotificationChannel c) {
    std::erase_if(channels_, [&](const NotificationChannel& o) { return o.id == c.id; });
    channels_.push_back(std::move(c));
}

void PendingNotifications::Schedule(ScheduledNotification n, double delay) {
    Cancel(n.channel, n.id);
    // At time 12, a delay of 2.5 gives 14.5 and a delay of -3 gives 12, due at the next check.
    n.due = engine_.time().unscaledTime + std::max(0.0, delay);
    pending_.push_back(std::move(n));
}

bool PendingNotifications::Has(const std::string& channel, std::int32_t id) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const ScheduledNotification& n) { return n.channel == channel && n.id == id; });
}

void PendingNotifications::Cancel(const std::string& channel, std::int32_t id) {
    std::erase_if(pending_, [&](const ScheduledNotification& n) { return n.channel == channel && n.id == id; });
}

void PendingNotifications::CancelAll() {
    pending_.clear();
}

void PendingNotifications::OnFrame(engine::FrameStage stage) {
    if (stage != engine::FrameStage::BeginFrame || pending_.empty()) return;
    const double now = engine_.time().unscaledTime;
    // Keeps the order within both halves: at time 10, dues 12, 10, 9, 15 become 12, 15 and then
    // 10, 9, which fire.
    auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                     [now](const ScheduledNotification& n) { return n.due > now; });
    for (auto it = due; it != pending_.end(); ++it) {
        engine::LogInfo("notification {} on \"{}\": {}: {}", it->id, it->channel, it->title, it->text);
        fired_.push_back(std::move(*it));
    }
    // The tail holds moved-from entries by now.
    pending_.erase(due, pending_.end());
}

}  // namespace vantor
