/*
 * Covers the text components and debug overlays by stepping an engine with chosen frame times and
 * reading the results from labels, logs and pixels. Localization, countdown and marquee tests
 * share a fixture that builds labels, and time passes for them only through the Frame calls. The
 * overlay tests open a headless display and inspect what was drawn. Console filtering and frame
 * rate measuring are tested as plain functions of their inputs, without an engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/canvas/mesh_text.h"
#include "engine/canvas/text.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/debug/debug_overlays.h"
#include "ui/text/lang.h"
#include "ui/text/localization.h"
#include "ui/text/roll_message.h"
#include "ui/text/time_tick.h"
#include "ui_fixture.h"

using namespace vantor;
using uitest::UiTest;

namespace {

struct TextTest : UiTest {
    engine::Text* Label(const std::string& name, engine::Transform* parent = nullptr) {
        auto* rt = MakeRect(name, {200, 40}, parent);
        return rt->sceneObject()->AddComponent<engine::Text>();
    }
};

TEST_F(TextTest, LocalisedTextLooksUpTrimmedKeysWithPrefixAndFilter) {
    auto* lang = Lang::instance();
    engine.Frame(0.016);
    lang->AddLang("title", "Hello");
    auto* text = Label("t");
    auto* loc = text->sceneObject()->AddComponent<Localization>();
    loc->m_TextBegin = "[";
    loc->m_TextEnd = "]";
    loc->SetTextKey("  title ");
    // The blanks around the key are trimmed before the lookup, and the prefix and suffix are put
    // around the value found.
    EXPECT_EQ(text->text(), "[Hello]");
    loc->m_textCallback = [](const std::string& s) {
        std::string up = s;
        // The cast to unsigned char matters because toupper is undefined for negative values,
        // which the bytes of non-ASCII text can be where char is signed.
        for (auto& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return up;
    };
    // Setting the callback does not change the shown text by itself here; reload runs the lookup
    // again with it.
    loc->reload();
    EXPECT_EQ(text->text(), "[HELLO]");
    loc->SetTextKey("");
    // An empty key clears the text completely, without the brackets.
    EXPECT_EQ(text->text(), "");

    // Reload reaches active texts only.
    loc->SetTextKey("title");
    auto* hidden = Label("h");
    auto* hiddenLoc = hidden->sceneObject()->AddComponent<Localization>();
    hiddenLoc->SetTextKey("title");
    // The label is hidden after it has taken the old value, so the word Hello still in it at the
    // end shows that Reload passed it by.
    hidden->sceneObject()->SetActive(false);
    lang->Clear();
    lang->AddLang("title", "你好");
    lang->Reload();
    EXPECT_EQ(text->text(), "[你好]");
    EXPECT_EQ(hidden->text(), "Hello");
}

TEST_F(TextTest, LocalisedTextReachesTheSecondTextComponentWhenThereIsNoPlainText) {
    auto* lang = Lang::instance();
    engine.Frame(0.016);
    lang->AddLang("ok", "OK");
    auto* only = MakeRect("only", {200, 40})->sceneObject();
    auto* mesh = only->AddComponent<engine::MeshText>();
    only->AddComponent<Localization>()->SetTextKey("ok");
    EXPECT_EQ(mesh->text(), "OK");

    auto* both = MakeRect("both", {200, 40})->sceneObject();
    auto* second = both->AddComponent<engine::MeshText>();
    auto* plain = both->AddComponent<engine::Text>();
    both->AddComponent<Localization>()->SetTextKey("ok");
    // The plain text wins although the second text component was added first, so the order of
    // adding does not decide.
    EXPECT_EQ(plain->text(), "OK");
    EXPECT_EQ(second->text(), "");
}

TEST_F(TextTest, LocalisedPictureNeedsBothNames) {
    auto* o = Make("pic");
    o->AddComponent<engine::Image>();
    auto* img = o->AddComponent<LocalizationImage>();
    img->m_Auto = false;
    engine.Frame(0.016);
    img->SetSpriteName("", "icon", nullptr);
    // The gap of two blanks in the message is where the empty bundle name was inserted.
    EXPECT_TRUE(Logged("the ab or name is null ab =  name = icon"));
    Lang::instance()->SetLang("en");
    // The current language is appended to the given name, so the result depends on the SetLang
    // call just before.
    EXPECT_EQ(LocalizationImage::BundleFor("Login_"), "UI/TPSheetNew/Login_en");
}

TEST_F(TextTest, CountDownShowsAndCallsBack) {
    auto* text = Label("clock");
    auto* tick = text->sceneObject()->AddComponent<TimeTick>();
    int updates = 0, completes = 0;
    tick->TimerTick(
        0, 3725, [&] { ++updates; }, [&] { ++completes; }, 1, 0, true);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The label is filled by TimerTick itself,
    // before a frame has run.
    EXPECT_EQ(text->text(), "01:02:05");
    engine.Frame(0.5);
    engine.Frame(0.5);
    EXPECT_EQ(text->text(), "01:02:04");
    // Two half-second frames add up to one second, which makes one update rather than one per
    // frame.
    EXPECT_EQ(updates, 1);

    tick->TimerTick(
        0, 1, nullptr, [&] { ++completes; }, 1, 0, true);
    for (int i = 0; i < 8; ++i) engine.Frame(0.25);
    // Eight quarter-second frames run for two seconds, well past the end at 1, and completion is
    // still reported once. With no hours left the label drops to minutes and seconds.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(text->text(), "00:00");
}

// At the first frame and on Reset an end already reached is reported before the zero is shown.
TEST_F(TextTest, CountDownReportsTheEndBeforeItShowsZero) {
    auto* text = Label("clock");
    text->SetText("before");
    auto* tick = text->sceneObject()->AddComponent<TimeTick>();
    std::vector<std::string> seen;
    // Records what the label shows at the moment of the call, which is how the order of report and
    // redraw becomes visible.
    tick->onComplete = [&] { seen.push_back(text->text()); };
    tick->state.startTime = tick->state.endTime = 50;
    tick->state.isRefreshText = true;
    engine.Frame(0.1);
    // By now the label shows the zero, so a fresh text is needed to tell whether Reset reports
    // before it redraws.
    text->SetText("again");
    tick->Reset();
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "again"}));
    EXPECT_EQ(text->text(), "00:00");
}

TEST_F(TextTest, MarqueeScrollsMessagesInTurnAndHidesWhenDone) {
    auto* strip = MakeRect("strip", {600, 40});
    auto* label = Label("msg", strip->transform());
    auto* roll = strip->sceneObject()->AddComponent<RollMessage>();
    // The scene sets the text before the component is created; here it is set and the creation step run again.
    roll->msgTextObg = label->sceneObject()->GetComponent<engine::RectTransform>();
    roll->Awake();
    EXPECT_FLOAT_EQ(RollTravel(200, 600), 600);
    // A label wider than the strip has further to go: 900 in a strip of 600 travels 1200.
    EXPECT_FLOAT_EQ(RollTravel(900, 600), 1200);
    roll->moveSpeed = 600;  // one second a strip
    roll->AddMessage("one");
    roll->AddMessage("two");
    engine.Frame(0.1);
    EXPECT_EQ(label->text(), "one");
    EXPECT_FALSE(roll->isTweenerComPlete);
    // With the frame before it this makes 1.2 seconds, enough for the first message to finish its
    // one second and the second to begin.
    for (int i = 0; i < 11; ++i) engine.Frame(0.1);
    EXPECT_EQ(label->text(), "two");
    for (int i = 0; i < 12; ++i) engine.Frame(0.1);
    EXPECT_FALSE(strip->sceneObject()->activeSelf());

    roll->AddMessage("three");
    // AddMessage shows the strip again at once, without waiting for a frame.
    EXPECT_TRUE(strip->sceneObject()->activeSelf());
    engine.Frame(0.1);
    roll->ClearRoll();
    // Clearing ends the movement and puts the label back to x 0 immediately; the strip itself is
    // hidden by the next frame.
    EXPECT_TRUE(roll->isTweenerComPlete);
    EXPECT_FLOAT_EQ(label->sceneObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0);
    engine.Frame(0.1);
    EXPECT_FALSE(strip->sceneObject()->activeSelf());
}

TEST(Console, CollapseAndFiltersKeepEntries) {
    using T = engine::LogType;
    std::vector<ConsoleMessage> e{{"a", "", T::Log},     {"a", "", T::Log}, {"a", "", T::Log},
                                  {"w", "", T::Warning}, {"a", "", T::Log}, {"x", "", T::Exception}};
    ConsoleFilter f;
    f.collapse = true;
    // Collapsing joins neighbouring repeats only, so the a after the warning remains an entry of
    // its own.
    EXPECT_EQ(VisibleEntries(e, f).size(), 4u);  // a, w, a, x
    f.collapse = false;
    f.showLogWarn = false;
    f.showLogError = false;
    auto shown = VisibleEntries(e, f);
    // With collapse off again the six entries are back, less the warning. Filtering works on a
    // view and leaves the list as it was.
    EXPECT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown.back().color, (engine::Color{1, 0, 0, 1}));  // exceptions stay, in red
}

// The overlays on a headless screen of 400 x 300 pixels.
struct OverlayTest : ::testing::Test {
    engine::Engine engine;
    // Declared after the engine so that it is destroyed before the engine it was opened on.
    std::unique_ptr<engine::Display> display;
    void SetUp() override {
        engine.logger().SetEcho(false);
        display = engine::Display::Open(engine, {.headless = true, .width = 400, .height = 300});
        ASSERT_TRUE(display);
    }
    // The strongly red pixels of a screen rectangle (top-left coordinates): how many, and how many rows they span.
    std::pair<int, int> RedPixels(int x, int top, int w, int h) {
        auto& dev = engine.Get<engine::GraphicsDevice>();
        // ReadPixels counts rows from the bottom, so the top edge is converted: top 0 and height
        // 30 on a screen of 300 start at row 270.
        auto px = dev.ReadPixels(x, dev.height() - top - h, w, h);
        // If nothing red is found, the span comes out as -1 - h + 1 = -h, a negative number that
        // fails a check for a minimum height.
        int count = 0, low = h, high = -1;
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const auto* p = &px[static_cast<std::size_t>((row * w + col) * 4)];
                if (p[0] < 150 || p[1] > 60 || p[2] > 60) continue;
                ++count;
                low = std::min(low, row);
                high = std::max(high, row);
            }
        }
        return {count, high - low + 1};
    }
};

TEST_F(OverlayTest, CounterIsLargeAndRedAndTheConsoleColoursErrors) {
    auto* fps = engine.scene().Create("fps")->AddComponent<ShowFPS>();
    engine.Frame(1 / 60.0);
    auto [counter, rows] = RedPixels(300, 0, 100, 30);
    EXPECT_GT(counter, 0);
    EXPECT_GT(rows, 16);  // taller than the interface's own 13-pixel text
    // The counter's area overlaps the rectangle searched below, and its red would be counted as
    // console text.
    fps->SetEnabled(false);

    auto* console = engine.scene().Create("console")->AddComponent<ConsoleLog>();
    console->show = true;
    engine.logger().Write(engine::LogType::Warning, "only a warning");
    engine.Frame(1 / 60.0);
    // The warning is checked before an error is written, because the error's red would hide
    // whether the warning had any.
    EXPECT_EQ(RedPixels(20, 20, 360, 260).first, 0);
    engine.logger().Write(engine::LogType::Error, "an error");
    engine.Frame(1 / 60.0);
    EXPECT_GT(RedPixels(20, 20, 360, 260).first, 0);
}

TEST_F(OverlayTest, ConsoleButtonsFillTheirRectangles) {
    auto* console = engine.scene().Create("console")->AddComponent<ConsoleLog>();
    engine.Frame(1 / 60.0);
    // Near the far corner of "OpenLog" at (0, 150, 80, 50): outside a button only as large as its label.
    auto& in = engine.Get<engine::InputState>();
    // The button spans x 0 to 80 and y 150 to 200 from the top, so this point is 4 pixels inside
    // both far edges. Mouse positions count y from the bottom, hence 300 - 196 = 104.
    const engine::Vector2 at{76, 300 - 196};
    in.InjectMouseMove(at);
    engine.Frame(1 / 60.0);
    // Move, press and release each get a frame of their own, so that the console sees them as
    // separate steps of one click.
    in.InjectMouseButton(0, true, at);
    engine.Frame(1 / 60.0);
    in.InjectMouseButton(0, false, at);
    engine.Frame(1 / 60.0);
    EXPECT_TRUE(console->show);
}

TEST(Fps, SteadyThirtyFramesASecond) {
    FrameRate r;
    int measured = 0;
    for (int i = 1; i <= 60; ++i)
        if (r.Frame(i / 30.0)) ++measured;
    EXPECT_EQ(measured, 3);
    EXPECT_NEAR(r.f_Fps, 30, 1.5);
}

}  // namespace

// Each engine reads the characters to pre-render from its own data folder, or keeps the built-in list.
TEST(FixedTextBroken, EachEngineReadsItsOwnCharacterList) {
    const auto root = std::filesystem::temp_directory_path() / "vantor-broken-words";
    // Clears what an interrupted earlier run may have left, which would otherwise be read as
    // input.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "a/config");
    // The temporary stream closes at the end of the statement, so the characters are on disk
    // before an engine looks for them.
    std::ofstream(root / "a/config/chinese.txt") << "甲乙";
    engine::Device a, b;
    a.dataPath = (root / "a").string();
    // This folder is never created, which makes the second engine fall back to the built-in list.
    b.dataPath = (root / "b").string();
    engine::Engine first(a);
    auto* fix = first.scene().Create("fix")->AddComponent<FixedTextBroken>();
    EXPECT_EQ(fix->chineseTxt(), "甲乙");
    {
        engine::Engine second(b);
        auto* other = second.scene().Create("fix")->AddComponent<FixedTextBroken>();
        EXPECT_NE(other->chineseTxt(), "甲乙");
        EXPECT_NE(other->chineseTxt().find("的"), std::string::npos);
    }
    // Checked again after the second engine has come and gone, since a list shared between engines
    // would have been replaced by then.
    EXPECT_EQ(fix->chineseTxt(), "甲乙");
    std::filesystem::remove_all(root);
}
