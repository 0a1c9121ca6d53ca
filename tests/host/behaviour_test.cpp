/*
 * Runs the host with a small Lua script and checks what passes between the two. The script notes
 * events in a table, and Log reads that table back as one string, so a single comparison covers
 * which calls came and in what order. Input is injected and frames are stepped by hand. Other
 * tests look at the start-up itself: the settings, the managers on the GameManager object, and the
 * names that scripts can reach.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "common/app_const.h"
#include "common/facade.h"
#include "common/util.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "host/entry.h"
#include "host/lua_behaviour.h"
#include "host/lua_manager.h"
#include "host/register.h"
#include "started_world.h"

using namespace vantor;

namespace {

/// A started world whose scripts note what reaches them.
struct Started : test::StartedWorld {
    std::string MainScript() const override {
        return R"(
log = {}
function note(s) log[#log + 1] = s end
function Main() end
Play = {}
function Play.Awake(go) note("Awake " .. go.name) end
function Play.Start() note("Start") end
Game = {}
function Game.OnBackPressed() note("back") end
)";
    }
    std::string Log() {
        lua()->lua()->DoString("result = table.concat(log, ',')");
        lua_State* L = lua()->lua()->state();
        lua_getglobal(L, "result");
        // The text is copied into a string before the pop, because Lua guarantees the pointer only
        // while the value is on the stack.
        std::string s = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return s;
    }
    // Touch down and touch up fall in separate frames, so that the button sees a press and then a
    // release.
    void Tap(glm::vec2 p) {
        auto& in = e->Get<engine::InputState>();
        in.InjectTouch(0, engine::TouchPhase::Began, p);
        e->Frame(1.0 / 30);
        in.InjectTouch(0, engine::TouchPhase::Ended, p);
        e->Frame(1.0 / 30);
        e->Frame(1.0 / 30);
    }
};

}  // namespace

TEST_F(Started, ALaterScenesEntryKeepsTheSettingsTheGameStartedWith) {
    // Both flags must be true at the start, or the checks below could not tell kept settings from
    // overwritten ones.
    ASSERT_TRUE(AppConst::DebugMode && AppConst::EditorMode);
    auto* later = e->scene().Create("GameManager")->AddComponent<Main>();
    later->m_bDebugMode = false;
    later->m_bEditorMode = false;
    e->Frame(1.0 / 30);
    EXPECT_TRUE(AppConst::DebugMode);
    EXPECT_TRUE(AppConst::EditorMode);
    EXPECT_NE(lua(), nullptr);
}

TEST_F(Started, BehaviourForwardsAwakeStartAndClicksUntilRemoved) {
    auto* canvas = e->scene().Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* play = e->scene().Create("Play", canvas->transform());
    play->AddComponent<engine::Image>();
    play->AddComponent<engine::Button>();
    engine::ApplyRect(*play, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    // The object is called Play like the script's table, and it is that table's Awake and Start
    // that get called.
    auto* b = play->AddComponent<LuaBehaviour>();
    e->Frame(1.0 / 30);
    lua()->lua()->DoString("clicks = 0; function onPlay(go) clicks = clicks + 1; note('click ' .. go.name) end");
    auto fn = lua()->lua()->GetFunction("onPlay");
    b->AddClick(play, fn);
    // Clicks are registered by the object's name, so a second function for the same object is
    // refused until RemoveClick frees the name.
    EXPECT_THROW(b->AddClick(play, fn), std::invalid_argument);  // a name already registered
    Tap({50, 50});
    b->RemoveClick(play);
    Tap({50, 50});  // the listener stays, and does nothing
    lua()->lua()->DoString("function again(go) note('again ' .. go.name) end");
    // Works only because the name was freed above. The log would show a second click Play if the
    // old listener still answered.
    b->AddClick(play, lua()->lua()->GetFunction("again"));
    Tap({50, 50});  // only the new listener answers: once
    // Four entries for three taps: Awake, Start, the first tap and the third. The tap in between
    // leaves no trace.
    EXPECT_EQ(Log(), "Awake Play,Start,click Play,again Play");
}

TEST_F(Started, BackKeyCallsTheScripts) {
    e->scene().Find("GameManager")->AddComponent<ExitListener>();
    auto& in = e->Get<engine::InputState>();
    in.InjectKey(engine::keys::Escape, true);
    e->Frame(1.0 / 30);
    // The release gets its own frame as well; the single entry in the log shows that only one of
    // the two key events calls the script.
    in.InjectKey(engine::keys::Escape, false);
    e->Frame(1.0 / 30);
    EXPECT_EQ(Log(), "back");
}

TEST_F(Started, PointerOverInterfaceCastsThroughTheCanvases) {
    auto* canvas = e->scene().Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* panel = e->scene().Create("Panel", canvas->transform());
    panel->AddComponent<engine::Image>();
    // The panel covers 0 to 100 both ways, so 50, 50 lies on it and 400, 400 does not. An Image is
    // enough to be hit; no button is needed.
    engine::ApplyRect(*panel, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    auto& in = e->Get<engine::InputState>();
    in.InjectMouseMove({50, 50});
    e->Frame(1.0 / 30);
    EXPECT_TRUE(Util::IsPointerOverGameObject());
    in.InjectMouseMove({400, 400});
    e->Frame(1.0 / 30);
    EXPECT_FALSE(Util::IsPointerOverGameObject());
}

TEST_F(Started, AScriptThatDestroysTheGameManagerRunsToItsEnd) {
    // The game manager's destruction closes Lua; the script that caused it is still running, so the machine closes
    // once it has returned.
    auto* machine = lua()->lua();
    ASSERT_TRUE(machine->DoString("Engine.DestroyImmediate(Engine.SceneObject.Find('GameManager')); note('after')"));
    lua_State* L = machine->state();
    lua_getglobal(L, "log");
    // The log was empty until now, so entry 1 is the note written after the destruction. Table and
    // entry are both on the stack, hence the pop of 2.
    lua_rawgeti(L, -1, 1);
    EXPECT_STREQ(lua_tostring(L, -1), "after");
    lua_pop(L, 2);
    EXPECT_EQ(lua(), nullptr);
    // One more frame shows that the world can go on without its game manager.
    e->Frame(1.0 / 30);
}

TEST_F(Started, ScriptsReachTheHostClassesByTheirOwnNamesAndTheManagersByTheirRegistryNames) {
    auto* machine = lua()->lua();
    // A dotted name is followed part by part: Zub.PacketStream is first Zub in the globals, then
    // PacketStream inside it. Missing names are collected and not reported one at a time, so a
    // failure shows the full list. An assert that fails in the script makes DoString fail.
    ASSERT_TRUE(machine->DoString(R"(
        local names = { "AppConst", "GameManager", "LuaManager", "SoundManager", "TimerManager", "ThreadManager",
            "ObjectPoolManager", "GameObjectPool", "Util", "GoUtil", "ParamComponent", "LuaHelper", "LuaBehaviour",
            "DataEncryptDecrypt", "SDKInterface", "SDKInterfaceAndroid", "SDKInterfaceDefault", "SDKInterfaceIOS",
            "SDKCallback", "Clipboard", "NotificationSender", "NotificationInfo", "LocalNotificationPlugin",
            "ResourceManager", "NetworkManager", "Zub.PacketStream", "Zub.TCPCommon", "ByteBuffer", "AsyncHttp",
            "RemoteLog", "Translation", "UIFormManager", "UIFormLogic", "UINodeBind", "UIGuideHelper", "Lang",
            "Localization", "RichText", "RichTextStyle", "TimeTick", "TilemapCamera", "TilemapConfig",
            "TilemapSoldierLine", "VisualDetectionCamera", "SuperCamera", "BuildingInfo" }
        local missing = {}
        for _, name in ipairs(names) do
            local v = _G
            for part in name:gmatch("[^.]+") do v = v and v[part] end
            if v == nil then missing[#missing + 1] = name end
        end
        result = table.concat(missing, " ")
        -- The registry name of the timer manager is not a class.
        assert(TimeManager == nil, "TimeManager is a registry name only")
        Clipboard.SetText("tower 3")
        assert(Clipboard.GetText() == "tower 3")
        assert(LuaHelper.GetGameManager() == Engine.SceneObject.Find("GameManager"):GetComponent(GameManager))
        assert(LuaHelper.GetSoundManager() == Engine.SceneObject.Find("GameManager"):GetComponent(SoundManager))
    )"));
    lua_State* L = machine->state();
    lua_getglobal(L, "result");
    EXPECT_STREQ(lua_tostring(L, -1), "");
    lua_pop(L, 1);
}

TEST_F(Started, StartUpAddsTheManagersInOrderEachUnderItsRegistryName) {
    // Class name first, registry name second, in the order of creation. The two differ only for
    // TimerManager, which is registered as TimeManager.
    const std::pair<const char*, const char*> managers[] = {{"LuaManager", "LuaManager"},
                                                            {"SoundManager", "SoundManager"},
                                                            {"TimerManager", "TimeManager"},
                                                            {"NetworkManager", "NetworkManager"},
                                                            {"ResourceManager", "ResourceManager"},
                                                            {"ThreadManager", "ThreadManager"},
                                                            {"ObjectPoolManager", "ObjectPoolManager"},
                                                            {"GameManager", "GameManager"}};
    std::vector<engine::Component*> added;
    // Picks the managers in the order the object holds them and passes over its other components.
    // A manager that is missing or added twice changes the count and stops the test before the
    // places are compared.
    for (auto& c : e->scene().Find("GameManager")->components())
        for (auto& [cls, registered] : managers)
            if (std::string_view(c->GetClass().name) == cls) added.push_back(c.get());
    ASSERT_EQ(added.size(), std::size(managers));
    for (std::size_t i = 0; i < added.size(); ++i) {
        EXPECT_STREQ(added[i]->GetClass().name, managers[i].first) << "in place " << i;
        EXPECT_EQ(Facade::Instance()->Lookup(managers[i].second), added[i]) << managers[i].second;
    }
}
