#pragma once
// The plug-in's Java class "com.vantor.service.NotificationSender", in the stand-in bridge: its static methods
// with the calling form the plug-in uses. Pending notifications are kept by request code; delayTime is in
// seconds of engine time.
#include <cstdint>
#include <string>

namespace vantor {

struct JavaNotificationSender {
    static constexpr const char* kClassName = "com.vantor.service.NotificationSender";
    /// The channel its notifications are kept on.
    static constexpr const char* kChannel = "com.vantor.service.NotificationSender";

    static bool isNotificationPermitted();
    static void openAppSettings();
    static bool hasPendingIntent(std::int32_t requestCode);
    static void setNotification(const std::string& title, const std::string& message, std::int32_t delayTime,
                                std::int32_t requestCode);
    static void cancel(std::int32_t requestCode);
};

}  // namespace vantor
