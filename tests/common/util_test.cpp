/*
 * Checks the static Util helpers for paths, conversions, logging and script calls. Each test
 * builds an Engine first, since the helpers take no engine argument, and sets the static AppConst
 * flags it depends on.
 */
#include <gtest/gtest.h>

#include "common/app_const.h"
#include "common/util.h"
#include "engine/core/engine.h"

using namespace vantor;

namespace {
// The two base paths differ, so an expected string shows which of them a helper started from.
engine::Device DeviceFor(engine::Platform p) {
    engine::Device d;
    d.platform = p;
    d.persistentDataPath = "/data/p";
    d.dataPath = "/app";
    return d;
}
struct UtilTest : ::testing::Test {};
}  // namespace

TEST_F(UtilTest, ResourceLocationsPerPlatform) {
    struct Case {
        engine::Platform platform;
        bool debug;
        const char* data;
        const char* content;
        const char* relative;
    } cases[] = {
        {engine::Platform::Android, false, "/data/p/mirt/", "jar:file:///app!/assets/", "/data/p/mirt/"},
        {engine::Platform::IOS, true, "/data/p/mirt/", "/app/Raw/", "/data/p/mirt/"},
        {engine::Platform::Desktop, true, "/app/StreamingAssets/", "/app/StreamingAssets/",
         "file:///app/StreamingAssets/"},
        {engine::Platform::Desktop, false, "/data/p/mirt/", "/app/StreamingAssets/", "file:///data/p/mirt/"},
    };
    // A new engine each round puts that case's device in force before the paths are asked for.
    for (auto& c : cases) {
        engine::Engine e(DeviceFor(c.platform));
        AppConst::DebugMode = c.debug;
        EXPECT_EQ(Util::DataPath(), c.data);
        EXPECT_EQ(Util::AppContentPath(), c.content);
        EXPECT_EQ(Util::GetRelativePath(), c.relative);
    }
}

TEST_F(UtilTest, SmallConversions) {
    engine::Engine e;
    EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::Uid("player_42"), "42");
    EXPECT_EQ(Util::Uid("plain"), "plain");
    // The angle fits the direction from the second point back to the first: (5,0) to (0,0) points
    // left, 180, and (0,0) to (0,-1) points down, 270.
    EXPECT_FLOAT_EQ(Util::GetRotation({0, 0}, {5, 0}), 180);
    EXPECT_FLOAT_EQ(Util::GetRotation({0, -1}, {0, 0}), 270);
    EXPECT_EQ(Util::Int(script::Value(std::string("12"))), 12);
    EXPECT_EQ(Util::Int(script::Value(2.5)), 2);  // halves go to the even number
    // Float rounds to two decimals. 1.005 is stored slightly below the half and goes down, while
    // 0.125 is an exact half and goes to the even 0.12.
    EXPECT_DOUBLE_EQ(Util::Float(script::Value(1.005)), 1.0);
    EXPECT_DOUBLE_EQ(Util::Float(script::Value(std::string("0.125"))), 0.12);
    EXPECT_THROW(Util::Long(script::Value(std::string("x1"))), std::exception);
    // A length of zero gives no value at all, not an empty string.
    EXPECT_FALSE(Util::GetRandomString(0, true, false, false, false, "").has_value());
    auto digits = Util::GetRandomString(8, true, false, false, false, "");
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->find_first_not_of("0123456789"), std::string::npos);
    for (int i = 0; i < 200; ++i) {
        // The upper bound is exclusive: 0, 1 and 2 can come up, 3 cannot.
        int r = Util::Random(0, 3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3);
    }
}

TEST_F(UtilTest, VerifyModeSilencesLogging) {
    engine::Engine e;
    e.logger().SetEcho(false);
    e.logger().SetCapture(true);
    Util::Log("one");
    AppConst::VerifyMode = true;
    Util::Log("two");
    Util::LogWarning("two");
    Util::LogError("two");
    // Only the message logged before the switch remains, so all three levels were silenced.
    ASSERT_EQ(e.logger().Captured().size(), 1u);
    EXPECT_EQ(e.logger().Captured()[0].second, "one");
}

TEST_F(UtilTest, CallMethodBeforeTheLuaManagerIsNull) {
    engine::Engine e;
    EXPECT_FALSE(Util::CallMethod("Game", "OnInitOK").has_value());
}
