/*
 * Gives scripts a static entry to local notifications and turns each request into a delay for the
 * pending list. Sending, resetting and resending first run Initialize, which builds the back end
 * once per engine and keeps it in SenderState. The back end then computes a wall-clock fire time,
 * numbers the notification and schedules it. Sends made from title and text are also remembered,
 * and a resend replays those.
 */
#include "host/notifications/notification_sender.h"

#include <chrono>
#include <stdexcept>

#include "engine/scene/scene.h"
#include "host/notifications/pending_notifications.h"

namespace vantor {
namespace {

// One per engine, so a new engine starts uninitialised; it owns the back end that backend() hands
// out as a bare pointer.
struct SenderState : engine::Service {
    explicit SenderState(engine::Engine&) {}
    bool initialized = false;
    std::unique_ptr<INotificationSender> notification;
};

engine::Engine& Running() {
    auto* e = engine::Engine::Current();
    if (!e) throw std::runtime_error("NotificationSender: no engine is running");
    return *e;
}

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// mktime brings an overflowing day into range: on 30 January, day 2 at 9:00 gives day 32, which
// becomes 1 February 9:00. Day 0 with an hour already gone gives a time in the past.
std::int64_t NotificationTimeAt(const NotificationInfo& info, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = info.hour;
    local.tm_min = info.minute;
    local.tm_sec = info.second;
    local.tm_mday += info.day;
    local.tm_isdst = -1;  // the day's own offset
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

// ---- the phone's back end ----

void AndroidNotificationSender::Initialize() {
    _isInitialized = true;
    // Forgets the records, so it must not run again on a back end in use; the facade's flag sees
    // to that.
    _notificationInfos.clear();
}

void AndroidNotificationSender::ResetNotificationChannel() {
    _notificationId = 1;
    auto& service = PendingNotifications::Of(engine_);
    service.CancelAll();
    service.RegisterChannel({kChannelId, "Default Channel", "Generic notifications", true, true, true, true});
}

void AndroidNotificationSender::SendNotification(const std::string& title, const std::string& text, std::int32_t day,
                                                 std::int32_t hour, std::int32_t minute, std::int32_t second) {
    auto info = std::make_shared<NotificationInfo>();
    info->title = title;
    info->text = text;
    info->day = day;
    info->hour = hour;
    info->minute = minute;
    info->second = second;
    _notificationInfos.push_back(info);
    SendNotification(*info);
}

void AndroidNotificationSender::SendNotification(const NotificationInfo& info) {
    const std::int64_t fire = NotificationTimeAt(info, std::time(nullptr));
    ScheduledNotification n;
    n.channel = kChannelId;
    // Distinct numbers matter because Schedule replaces a pending notification with the same
    // channel and id.
    n.id = _notificationId++;
    n.title = info.title;
    n.text = info.text;
    n.smallIcon = info.smallIcon.value_or("");
    n.largeIcon = info.largeIcon.value_or("");
    // Wall-clock milliseconds become seconds from now: fire 10000 and now 7500 give 2.5.
    PendingNotifications::Of(engine_).Schedule(std::move(n), static_cast<double>(fire - NowMs()) / 1000.0);
}

void AndroidNotificationSender::ReSendNotification() {
    if (!_isInitialized || _notificationInfos.empty()) return;
    // Cancels first, or a remembered notification that is still pending would be scheduled twice
    // under two numbers.
    ResetNotificationChannel();
    // This overload does not append to the list being walked.
    for (auto& info : _notificationInfos) SendNotification(*info);
}

// ---- the scripts' facade ----

INotificationSender* NotificationSender::backend() {
    auto* e = engine::Engine::Current();
    auto* s = e ? e->Find<SenderState>() : nullptr;
    return s ? s->notification.get() : nullptr;
}

void NotificationSender::Initialize() {
    // Throws when no engine runs, so callers that initialise first do not go on to a null
    // backend().
    auto& e = Running();
    auto& s = e.Get<SenderState>();
    if (s.initialized) return;
    s.notification = std::make_unique<AndroidNotificationSender>(e);
    auto* holder = e.scene().Create("NotificationBehaviour");
    holder->AddComponent<NotificationSender>();
    holder->SetKeepOnLoad(true);
    // Set only after the object exists, so a throw above leaves the next call to try again.
    s.initialized = true;
    s.notification->Initialize();
}

void NotificationSender::ResetNotificationChannel() {
    Initialize();
    backend()->ResetNotificationChannel();
}

void NotificationSender::SendNotification(const std::string& title, const std::string& text, std::int32_t day,
                                          std::int32_t hour, std::int32_t minute, std::int32_t second) {
    Initialize();
    backend()->SendNotification(title, text, day, hour, minute, second);
}

void NotificationSender::SendInfo(const std::shared_ptr<NotificationInfo>& info) {
    Initialize();
    if (info) backend()->SendNotification(*info);
}

void NotificationSender::ReSendNotification() {
    Initialize();
    backend()->ReSendNotification();
}

std::int64_t NotificationSender::GetNotificationTime(const std::shared_ptr<NotificationInfo>& info) {
    return info ? NotificationTimeAt(*info, std::time(nullptr)) : 0;
}

}  // namespace vantor
