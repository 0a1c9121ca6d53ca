#pragma once
// The local-notification plug-in: at most five pending notifications, one per request code 0 to 4, scheduled
// through the plug-in's Java class. Scripts call Initialize first; any other operation before it is an error.
#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace vantor {

class LocalNotificationPlugin : public engine::Object {
    VANTOR_CLASS(LocalNotificationPlugin, engine::Object, "LocalNotificationPlugin")

  public:
    static constexpr std::int32_t kRequestCodes = 5;

    /// Makes the plug-in's notification object again (on every call).
    static void Initialize();
    static bool IsLocalNotificationPermitted();
    static void OpenAppSetting();
    /// Schedules on the first free request code; dropped when all five are pending.
    static void Register(std::int32_t delayTime, const std::string& message, const std::string& title);
    /// Cancels every request code that has a pending notification.
    static void CancelAll();
};

template <class C>
void LocalNotificationPlugin::Describe(C& c) {
    using P = LocalNotificationPlugin;
    c.template Constructor<>();
    c.Static("Initialize", &P::Initialize);
    c.Static("IsLocalNotificationPermitted", &P::IsLocalNotificationPermitted);
    c.Static("OpenAppSetting", &P::OpenAppSetting);
    c.Static("Register", &P::Register);
    c.Static("CancelAll", &P::CancelAll);
}

}  // namespace vantor
