#pragma once
// A local notification as the scripts fill it: title, body, and when (days from today, time of day).
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/object.h"

namespace vantor {

class NotificationInfo : public engine::Object {
    VANTOR_CLASS(NotificationInfo, engine::Object, "NotificationInfo")

  public:
    NotificationInfo() = default;
    std::string title;
    std::string text;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::optional<std::string> smallIcon;
    std::optional<std::string> largeIcon;
};

/// Today's local date (of `now`) at hour:minute:second, plus `day` days; milliseconds since 1970-01-01 UTC.
std::int64_t NotificationTimeAt(const NotificationInfo& info, std::time_t now);

template <class C>
void NotificationInfo::Describe(C& c) {
    c.template Constructor<>();
    c.Field("title", &NotificationInfo::title);
    c.Field("text", &NotificationInfo::text);
    c.Field("day", &NotificationInfo::day);
    c.Field("hour", &NotificationInfo::hour);
    c.Field("minute", &NotificationInfo::minute);
    c.Field("second", &NotificationInfo::second);
    c.Field("smallIcon", &NotificationInfo::smallIcon).NotStored();
    c.Field("largeIcon", &NotificationInfo::largeIcon).NotStored();
}

}  // namespace vantor
