/*
 * Schedules and cancels local notifications on a small fixed set of request codes. The plug-in's
 * operations check that Initialize has run, then go through JavaNotificationSender, which keeps
 * its entries in the running engine's PendingNotifications. No list of used codes is held here:
 * Register and CancelAll ask hasPendingIntent for each code instead.
 */
#include "host/notifications/local_notification_plugin.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "host/notifications/java_notification_sender.h"
#include "host/notifications/pending_notifications.h"

namespace vantor {
namespace {

// The plug-in's notification object: made by Initialize, counted so that each call makes a new one.
struct PluginState : engine::Service {
    explicit PluginState(engine::Engine&) {}
    std::int32_t made = 0;
};

// A missing state object and a count of zero both mean that Initialize has not run. The
// operation's name goes into the error text so that a script can see which call came too early.
void RequireInitialized(const char* op) {
    auto* s = engine::Engine::Running().Find<PluginState>();
    if (!s || s->made == 0)
        throw std::runtime_error(std::string("LocalNotificationPlugin.") + op + ": call Initialize first");
}

}  // namespace

// ---- the stand-in Java class ----

bool JavaNotificationSender::isNotificationPermitted() {
    return true;
}

void JavaNotificationSender::openAppSettings() {
    // Only writes a log line; no settings screen opens.
    engine::LogInfo("{}: openAppSettings", kClassName);
}

bool JavaNotificationSender::hasPendingIntent(std::int32_t requestCode) {
    return PendingNotifications::Of(engine::Engine::Running()).Has(kChannel, requestCode);
}

void JavaNotificationSender::setNotification(const std::string& title, const std::string& message,
                                             std::int32_t delayTime, std::int32_t requestCode) {
    ScheduledNotification n;
    // Channel and id together identify the entry. Has and Cancel are given the same pair, so
    // notifications on other channels are not touched.
    n.channel = kChannel;
    n.id = requestCode;
    n.title = title;
    n.text = message;
    PendingNotifications::Of(engine::Engine::Running()).Schedule(std::move(n), delayTime);
}

void JavaNotificationSender::cancel(std::int32_t requestCode) {
    PendingNotifications::Of(engine::Engine::Running()).Cancel(kChannel, requestCode);
}

// ---- the plug-in ----

void LocalNotificationPlugin::Initialize() {
    // Only zero or non-zero matters to the check, so calling it again is harmless and leaves
    // pending notifications alone.
    ++engine::Engine::Running().Get<PluginState>().made;
}

bool LocalNotificationPlugin::IsLocalNotificationPermitted() {
    RequireInitialized("IsLocalNotificationPermitted");
    return JavaNotificationSender::isNotificationPermitted();
}

void LocalNotificationPlugin::OpenAppSetting() {
    RequireInitialized("OpenAppSetting");
    JavaNotificationSender::openAppSettings();
}

// Takes the message before the title, while setNotification wants the title first; both are
// strings, so the compiler would not notice a swap.
void LocalNotificationPlugin::Register(std::int32_t delayTime, const std::string& message, const std::string& title) {
    RequireInitialized("Register");
    for (std::int32_t code = 0; code < kRequestCodes; ++code) {
        // Takes the lowest free code: with 0 and 1 pending, the new one gets 2. Once 0 is no
        // longer pending, the next call uses 0 again.
        if (JavaNotificationSender::hasPendingIntent(code)) continue;
        JavaNotificationSender::setNotification(title, message, delayTime, code);
        return;
    }
}

void LocalNotificationPlugin::CancelAll() {
    RequireInitialized("CancelAll");
    for (std::int32_t code = 0; code < kRequestCodes; ++code)
        if (JavaNotificationSender::hasPendingIntent(code)) JavaNotificationSender::cancel(code);
}

}  // namespace vantor
