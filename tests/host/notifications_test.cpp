/*
 * Drives local notifications through their two entrances, the channel-based sender and the
 * request-code plugin, and checks that both fill one pending list held per engine. Engine frames
 * move due entries from pending to fired, so the tests step time by calling Frame instead of
 * waiting. The sender numbers its entries and can send some again, while the plugin must be
 * initialized before use and has five slots. The last test takes the same routes from Lua.
 */
#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "host/notifications/java_notification_sender.h"
#include "host/notifications/local_notification_plugin.h"
#include "host/notifications/notification_sender.h"
#include "host/notifications/pending_notifications.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace vantor {
namespace {

// Each test gets its own engine, and with it its own notification list. Log lines are captured
// instead of echoed so that tests can search them.
struct Notifications : ::testing::Test {
    engine::Engine engine;
    void SetUp() override {
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
    }
    // Runs after the test body, so a script machine made there is already gone when the engine
    // shuts down.
    void TearDown() override { engine.Shutdown(); }
    PendingNotifications& service() { return PendingNotifications::Of(engine); }
    // The ids in list order, for comparing the whole list at once.
    std::vector<std::int32_t> Ids() {
        std::vector<std::int32_t> out;
        for (auto& n : service().pending()) out.push_back(n.id);
        return out;
    }
};

// The time of day in info replaces the current one rather than being added to it: from 9 March
// 23:59, one day at 8:30 gives 10 March 8:30:00, not a time on the 11th.
TEST(NotificationTime, IsTodaysDateAtTheTimeOfDayPlusTheDays) {
    NotificationInfo info;
    info.day = 1;
    info.hour = 8;
    info.minute = 30;
    std::tm lateEvening{};
    lateEvening.tm_year = 124;
    lateEvening.tm_mon = 2;
    lateEvening.tm_mday = 9;
    lateEvening.tm_hour = 23;
    lateEvening.tm_min = 59;
    // Lets mktime work out whether daylight saving applies, so the test holds in any time zone
    // setting.
    lateEvening.tm_isdst = -1;
    // NotificationTimeAt returns milliseconds; after the division this holds seconds, as
    // localtime_r needs.
    std::time_t ms = NotificationTimeAt(info, std::mktime(&lateEvening)) / 1000;
    std::tm got{};
    localtime_r(&ms, &got);
    EXPECT_EQ(got.tm_mday, 10);
    EXPECT_EQ(got.tm_mon, 2);
    EXPECT_EQ(got.tm_hour, 8);
    EXPECT_EQ(got.tm_min, 30);
    EXPECT_EQ(got.tm_sec, 0);
}

TEST_F(Notifications, NumbersStartAtOneAndOnlyTheSixValueFormIsSentAgain) {
    NotificationSender::ResetNotificationChannel();
    ASSERT_EQ(service().channels().size(), 1u);
    EXPECT_EQ(service().channels()[0].id, "channel_id");
    EXPECT_EQ(service().channels()[0].name, "Default Channel");
    // The sender's object must be kept across scene loads, or a scene change would take it away.
    EXPECT_NE(engine.scene().Find("NotificationBehaviour"), nullptr);
    EXPECT_TRUE(engine.scene().Find("NotificationBehaviour")->keepOnLoad());

    NotificationSender::SendNotification("Troops", "back home", 1, 8, 0, 0);
    auto info = std::make_shared<NotificationInfo>();
    info->title = "Build";
    info->day = 2;
    NotificationSender::SendInfo(info);
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2}));
    // Sending again starts from a cleared list and numbers from 1: of ids 1 and 2 only Troops,
    // sent with six values, comes back, again as 1.
    NotificationSender::ReSendNotification();
    ASSERT_EQ(service().pending().size(), 1u);  // the record form was not remembered
    EXPECT_EQ(service().pending()[0].id, 1);
    EXPECT_EQ(service().pending()[0].title, "Troops");
    EXPECT_EQ(service().pending()[0].channel, "channel_id");
}

TEST_F(Notifications, APendingNotificationIsShownWhenItsTimeComes) {
    auto info = std::make_shared<NotificationInfo>();
    info->title = "Past";
    info->text = "already due";
    info->day = -1;  // yesterday: shown at the next frame
    NotificationSender::SendInfo(info);
    NotificationSender::SendNotification("Later", "tomorrow", 1, 0, 0, 0);
    EXPECT_EQ(service().pending().size(), 2u);
    // One short frame is enough for the overdue entry, while the one for tomorrow stays pending.
    engine.Frame(0.1);
    ASSERT_EQ(service().fired().size(), 1u);
    EXPECT_EQ(service().fired()[0].title, "Past");
    EXPECT_EQ(service().pending().size(), 1u);
    bool logged = false;
    // Showing a notification logs it as "title: text", which is how a headless run can see it.
    for (auto& [type, text] : engine.logger().Captured()) logged |= text.find("Past: already due") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Notifications, ThePluginUsesFiveRequestCodes) {
    // Both calls must throw until Initialize has run.
    EXPECT_THROW(LocalNotificationPlugin::Register(10, "m", "t"), std::runtime_error);
    EXPECT_THROW(LocalNotificationPlugin::CancelAll(), std::runtime_error);
    LocalNotificationPlugin::Initialize();
    // The last argument is the request code. Codes 0 and 1 are taken here, so the Register below
    // lands on 2.
    JavaNotificationSender::setNotification("a", "a", 10, 0);
    JavaNotificationSender::setNotification("b", "b", 10, 1);
    LocalNotificationPlugin::Register(5, "message", "title");
    EXPECT_TRUE(JavaNotificationSender::hasPendingIntent(2));
    // Three more calls after three taken codes would make six; codes 3 and 4 are filled and the
    // last call finds none free.
    for (int i = 0; i < 3; ++i) LocalNotificationPlugin::Register(5, "more", "title");
    EXPECT_EQ(service().pending().size(), 5u);         // the sixth was dropped
    // 0.125 is exact in binary, so 40 steps add up to 5 s with no rounding that could leave the 5
    // s entries just short.
    for (int i = 0; i < 40; ++i) engine.Frame(0.125);  // 5 s
    // The three entries of 5 s have fired and freed their codes, code 2 among them; the two of 10
    // s remain for CancelAll to remove.
    EXPECT_EQ(service().fired().size(), 3u);
    EXPECT_FALSE(JavaNotificationSender::hasPendingIntent(2));
    LocalNotificationPlugin::CancelAll();
    EXPECT_TRUE(service().pending().empty());
}

TEST_F(Notifications, ScriptsScheduleAlongBothPaths) {
    auto& r = engine.classes();
    // The classes must be registered before InstallClasses puts them into the machine, or the
    // script would not find their names.
    script::RegisterScriptClasses(r);
    script::Register<NotificationInfo>(r);
    script::Register<NotificationSender>(r);
    script::Register<LocalNotificationPlugin>(r);
    script::Machine m(engine);
    m.InstallClasses(r);
    // SendNotification is called with a record and with six values, so the binding has to choose
    // the overload from the arguments. On failure the last captured log line is shown.
    ASSERT_TRUE(m.DoString(R"(
        local ok = pcall(LocalNotificationPlugin.OpenAppSetting)
        assert(not ok, "an error before Initialize")
        LocalNotificationPlugin.Initialize()
        assert(LocalNotificationPlugin.IsLocalNotificationPermitted())
        LocalNotificationPlugin.Register(1, "Your castle is ready", "Mirt")
        local info = NotificationInfo()
        info.title = "Mine"; info.text = "full"; info.day = 3; info.hour = 9
        assert(info.smallIcon == nil)
        NotificationSender.SendNotification(info)
        NotificationSender.SendNotification("Army", "ready", 1, 7, 0, 0)
        assert(NotificationSender.GetNotificationTime(info) > 0)
    )")) << (engine.logger().Captured().empty() ? "" : engine.logger().Captured().back().second);
    // One from the plugin and two from the sender, all in the same list.
    EXPECT_EQ(service().pending().size(), 3u);
    m.Close();
}

}  // namespace
}  // namespace vantor
