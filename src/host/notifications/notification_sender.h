#pragma once
// Local notifications scheduled by the scripts through one back end. On the phone the back end schedules on the
// application's notification channel "channel_id" and remembers what it sent, so that it can send it all again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/component.h"
#include "host/notifications/notification_info.h"

namespace vantor {

class INotificationSender {
  public:
    virtual ~INotificationSender() = default;
    virtual void Initialize() = 0;
    virtual void ResetNotificationChannel() = 0;
    virtual void SendNotification(const std::string& title, const std::string& text, std::int32_t day,
                                  std::int32_t hour, std::int32_t minute, std::int32_t second) = 0;
    virtual void ReSendNotification() = 0;
    virtual void SendNotification(const NotificationInfo& info) = 0;
};

/// The back end of the phone: the notification service, on one channel.
class AndroidNotificationSender : public INotificationSender {
  public:
    static constexpr const char* kChannelId = "channel_id";

    explicit AndroidNotificationSender(engine::Engine& e) : engine_(e) {}
    void Initialize() override;
    /// Numbers start again at 1, everything scheduled is cancelled (the records are kept), the channel is
    /// registered again.
    void ResetNotificationChannel() override;
    /// Remembers the record for ReSendNotification, then sends it.
    void SendNotification(const std::string& title, const std::string& text, std::int32_t day, std::int32_t hour,
                          std::int32_t minute, std::int32_t second) override;
    /// Sends now, remembering nothing; fire times are computed from today's date.
    void ReSendNotification() override;
    void SendNotification(const NotificationInfo& info) override;

    std::size_t remembered() const { return _notificationInfos.size(); }

  private:
    engine::Engine& engine_;
    bool _isInitialized = false;
    std::vector<std::shared_ptr<NotificationInfo>> _notificationInfos;
    std::int32_t _notificationId = 1;
};

/// The editor's back end: nothing is scheduled.
class EditorNotificationSender : public INotificationSender {
  public:
    void Initialize() override {}
    void ResetNotificationChannel() override {}
    void SendNotification(const std::string&, const std::string&, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t) override {}
    void ReSendNotification() override {}
    void SendNotification(const NotificationInfo&) override {}
};

/// The scripts' facade. Every operation initialises first; the work of Initialize runs once per engine.
class NotificationSender : public engine::Component {
    VANTOR_CLASS(NotificationSender, engine::Component, "NotificationSender")

  public:
    /// Makes the back end and the object "NotificationBehaviour", kept across scene loads.
    static void Initialize();
    static void ResetNotificationChannel();
    static void SendNotification(const std::string& title, const std::string& text, std::int32_t day, std::int32_t hour,
                                 std::int32_t minute, std::int32_t second);
    static void SendInfo(const std::shared_ptr<NotificationInfo>& info);
    static void ReSendNotification();
    /// Milliseconds since 1970-01-01 UTC: today at the record's time of day, plus its days.
    static std::int64_t GetNotificationTime(const std::shared_ptr<NotificationInfo>& info);

    /// The running engine's back end (after Initialize), or null.
    static INotificationSender* backend();
};

template <class C>
void NotificationSender::Describe(C& c) {
    using N = NotificationSender;
    c.Static("Initialize", &N::Initialize);
    c.Static("ResetNotificationChannel", &N::ResetNotificationChannel);
    c.Static("ReSendNotification", &N::ReSendNotification);
    c.Static("SendNotification", &N::SendNotification);
    c.Static("SendNotification", &N::SendInfo);
    c.Static("GetNotificationTime", &N::GetNotificationTime);
}

}  // namespace vantor
