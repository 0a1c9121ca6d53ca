/*
 * Pins how seconds become countdown text, how a countdown moves through time, and how the language
 * table fills and empties. The countdown tests need no engine, because frame lengths and clock
 * readings are passed in by hand. The language test runs on the shared interface fixture, since
 * the table is emptied in the course of engine frames.
 */
#include <gtest/gtest.h>

#include "ui/text/count_down.h"
#include "ui/text/lang.h"
#include "ui_fixture.h"

using namespace vantor;

namespace {

TEST(CountDownText, FormatsByMode) {
    struct Case {
        std::int64_t seconds;
        int mode;
        const char* text;
    };
    // 3725 s reads 01:02:05 and 90061 s reads 1d 01:01:01. At 45 s mode 0 drops the hours, mode 1
    // keeps them and mode 2 also shows zero days; the unknown mode 7 reads like mode 0.
    const std::int64_t hms = 3600 + 120 + 5, day = 86400 + 3600 + 60 + 1;
    for (auto c :
         {Case{hms, 0, "01:02:05"}, Case{45, 0, "00:45"}, Case{day, 0, "1d 01:01:01"}, Case{hms, 1, "01:02:05"},
          Case{45, 1, "00:00:45"}, Case{day, 1, "1d 01:01:01"}, Case{hms, 2, "0d 01:02:05"}, Case{45, 2, "0d 00:00:45"},
          Case{day, 2, "1d 01:01:01"}, Case{45, 7, "00:45"}, Case{86400 + 61, 0, "1d 00:01:01"}, Case{0, 0, "00:00"},
          Case{0, 1, "00:00:00"}, Case{0, 2, "0d 00:00:00"}})
        EXPECT_EQ(SecondToData(c.seconds, c.mode), c.text) << c.seconds << " mode " << c.mode;
}

TEST(CountDownText, StepsCompletesOnceAndCatchesUp) {
    CountDown cd;
    auto fx = cd.Set(0, 3725, 1, 0, true, 1000);
    EXPECT_EQ(fx.text, "01:02:05");
    int updates = 0;
    // Four quarters add up to exactly 1.0 in binary, so one interval passes and just one frame may
    // report an update.
    for (int i = 0; i < 4; ++i) {
        fx = cd.Frame(0.25);
        if (fx.update) ++updates;
    }
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fx.text, "01:02:04");

    // Invalid times keep the old ones; a step of 0 is one second.
    cd.Set(200, 100, 0, -1, false, 1000);
    EXPECT_EQ(cd.endTime, 3725);
    EXPECT_EQ(cd.interval, 1);
    EXPECT_EQ(cd.showMode, 0);

    CountDown end;
    end.Set(0, 2, 1, 0, true, 0);
    int completes = 0;
    // Sixteen quarter frames are 4 s, twice the countdown's length, so a repeated completion would
    // be counted.
    for (int i = 0; i < 16; ++i)
        if (end.Frame(0.25).complete) ++completes;
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(end.Frame(0.25).text, "00:00");

    CountDown hidden;
    hidden.Set(100, 1000, 1, 0, false, 5000);
    // The clock went from 5000 to 5010, which moves the time from 100 to 110.
    hidden.Resume(5010);
    EXPECT_DOUBLE_EQ(hidden.currentTime, 110);
    hidden.Resume(5005);  // never backwards
    EXPECT_DOUBLE_EQ(hidden.currentTime, 110);
    auto restart = hidden.Restart(6000, true);
    // Back at the start time, 1000 − 100 leaves 900 s.
    EXPECT_EQ(restart.text, "15:00");
    EXPECT_DOUBLE_EQ(hidden.currentTime, 100);
}

using LangTest = uitest::UiTest;

TEST_F(LangTest, TableKeepsFirstTextAndEmptiesOnLanguageChange) {
    auto* lang = Lang::instance();
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(Lang::instance(), lang);
    EXPECT_EQ(lang->sceneObject()->name(), "lang");
    engine.Frame(0.016);  // its first frame empties the table
    lang->AddLang("title", "Hello");
    lang->AddLang("title", "Again");
    EXPECT_TRUE(Logged("Lang.AddLang exist the same key: title , value = Again"));
    EXPECT_EQ(lang->GetValue("title"), "Hello");
    EXPECT_EQ(lang->GetValue("missing"), "missing");
    lang->SetLang("zh");  // both names: the table stays
    engine.Frame(0.016);
    EXPECT_EQ(lang->GetValue("title"), "Hello");
    lang->langType = "en";  // written directly: emptied at the next frame
    engine.Frame(0.016);
    EXPECT_EQ(lang->GetValue("title"), "title");
    EXPECT_EQ(TrimKey("  title \n"), "title");
    EXPECT_EQ(TrimKey("   "), "");
}

}  // namespace
