#pragma once
// Stand-in for the phone's notification service, for desktop runs and tests: it keeps what is scheduled, and
// when a notification's time comes (engine time, so stepped frames advance it) logs it and moves it to `fired`.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace vantor {

struct ScheduledNotification {
    std::string channel;
    std::int32_t id = 0;
    std::string title;
    std::string text;
    /// Unscaled engine time at which it is shown.
    double due = 0;
    std::string smallIcon;
    std::string largeIcon;
};

/// The channel a notification is shown on, as the application registers it.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool highImportance = false;
    bool showBadge = false;
    bool lights = false;
    bool publicOnLockScreen = false;
};

class PendingNotifications : public engine::System {
  public:
    /// The running engine's list, added to the engine on first use.
    static PendingNotifications& Of(engine::Engine& e);

    void RegisterChannel(NotificationChannel c);
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    /// Schedules `delay` seconds from now; a delay in the past shows it at the next frame. Replaces a pending
    /// notification with the same channel and id.
    void Schedule(ScheduledNotification n, double delay);
    bool Has(const std::string& channel, std::int32_t id) const;
    void Cancel(const std::string& channel, std::int32_t id);
    /// Cancels everything of every channel.
    void CancelAll();

    const std::vector<ScheduledNotification>& pending() const { return pending_; }
    const std::vector<ScheduledNotification>& fired() const { return fired_; }

    void OnFrame(engine::FrameStage stage) override;

  private:
    explicit PendingNotifications(engine::Engine& e) : engine_(e) {}
    engine::Engine& engine_;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<ScheduledNotification> fired_;
};

}  // namespace vantor
