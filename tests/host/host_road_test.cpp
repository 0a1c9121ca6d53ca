/*
 * Runs the whole player in this process, headless and for a few fixed-step frames, on a throwaway
 * copy of the sample, and judges it by its exit status, its setup errors and what the scripts
 * wrote down. App owns the folder: it copies the sample, lets a test overwrite files, and hands
 * out options that point the player at the copy. The recording scripts append each call from the
 * host to journal.txt beside the app, which the test reads back after RunPlayer returns. Scripts
 * must therefore be written before the run whose journal is checked.
 */
#include <gtest/gtest.h>
#include "sample_copy.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/app_const.h"
#include "host/player.h"

namespace fs = std::filesystem;
using namespace vantor;

namespace {

/// A copy of the sample application in a fresh folder, with scripts of the test's own.
struct App {
    fs::path root;
    explicit App(const std::string& name) {
        // The process id keeps test processes running at the same time apart; remove_all then
        // clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("vantor-road-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        CopySample(root / "app");
    }
    ~App() { fs::remove_all(root); }
    fs::path app() const { return root / "app"; }
    // Creates the parent folders first, because ofstream does not. An existing file is truncated,
    // so a test can replace a sample script or write its own twice.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((app() / rel).parent_path());
        std::ofstream(app() / rel) << text;
    }
    // Gives an empty string when no script opened the journal, so a failed start shows as a
    // mismatch.
    std::string Journal() const {
        std::ifstream in(root / "journal.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The data folder lies beside the app, not inside it, and goes away with root. The frame limit
    // ends a run whose scripts do not quit.
    PlayerOptions Options(long long frames = 5) const {
        PlayerOptions o;
        o.app = app().string();
        o.data = (root / "data").string();
        o.platform = engine::Platform::Desktop;
        o.headless = true;
        o.fixedStep = true;
        o.frames = frames;
        return o;
    }
    /// Scripts that note every call into a journal, one line each.
    void RecordingScripts(const std::string& extraGame = "") const {
        // The journal is a global opened only if unset: opening it again with 'w' when Main.lua
        // runs a second time in the same Lua state would wipe the lines noted so far. Each note is
        // flushed, so lines survive a run that ends in an error.
        Write("Vantor/Lua/Main.lua",
              "journal = journal or io.open('" + (root / "journal.txt").string() + "', 'w')\n" + R"(
function note(...) journal:write(table.concat({...}, " "), "\n"); journal:flush() end
function Main() note("Main") end
function OnApplicationQuit() note("OnApplicationQuit") end
)");
        // extraGame comes last in the file, so a function it defines replaces the recording one of
        // the same name. With its own OnInitOK, the frame counter below is not added either.
        Write("Vantor/Lua/Logic/Game.lua", R"(
Game = {}
note("Logic/Game")
function Game.SetGameVersion(a, r) note("SetGameVersion", a, r) end
function Game.SetVerify(v) note("SetVerify", tostring(v)) end
function Game.SetGamePlatform(p) note("SetGamePlatform", p) end
function Game.SetGameConf(c) note("SetGameConf", c) end
local frames = 0
function Game.OnInitOK()
  note("OnInitOK")
  Engine.Update:Add(function(dt) frames = frames + 1; if frames == 2 then note("frames", frames) end end)
end
)" + extraGame);
    }
};

}  // namespace

TEST(HostRoad, MainToHandOverToFramesToQuit) {
    App a("main");
    a.RecordingScripts();
    a.Write("StreamingAssets/version", "1.2.3");
    EXPECT_EQ(RunPlayer(a.Options()), 0);
    // The 1.2.3 written to StreamingAssets/version arrives as the second argument of
    // SetGameVersion. The frame callback notes just its second call, which keeps the text the same
    // however many of the five frames follow.
    EXPECT_EQ(a.Journal(),
              "Main\nLogic/Game\nSetGameVersion 1.0.0 1.2.3\nSetVerify false\nSetGamePlatform PC\nOnInitOK\n"
              "frames 2\nOnApplicationQuit\n");
}

TEST(HostRoad, ExitStatusIsTheQuitCodeElseOneForAnUncaughtError) {
    App a("exit");
    a.RecordingScripts("function Game.OnInitOK() Engine.Quit(3) end");
    // The limit of 50 frames leaves room for the quit, and the status 3 can only come from the
    // script.
    EXPECT_EQ(RunPlayer(a.Options(50)), 3);
    a.RecordingScripts("function Game.OnInitOK() error('nobody catches this') end");
    EXPECT_EQ(RunPlayer(a.Options()), 1);
}

TEST(HostRoad, ConfigurationFromTheSdkInPackMode) {
    App a("sdk");
    a.RecordingScripts();
    auto o = a.Options();
    o.sdk = {
        {"isUseLocalConf", "false"}, {"host", "10.1.2.3"}, {"verify_host", "10.9.9.9"}, {"versionUrl", "http://v"}};
    EXPECT_EQ(RunPlayer(o), 0);
    EXPECT_NE(a.Journal().find(R"(SetGameConf {"host":"10.1.2.3","port":0,"versionUrl":"http://v"})"),
              std::string::npos)
        << a.Journal();
    o.sdk["verify_mode_time"] = "99999999999999";  // far in the future: verify mode
    // SDK values are strings; the port must reach the scripts as the JSON number 5001.
    o.sdk["port"] = "5001";
    EXPECT_EQ(RunPlayer(o), 0);
    EXPECT_NE(a.Journal().find(R"(SetGameConf {"host":"10.9.9.9","port":5001,"versionUrl":"http://v"})"),
              std::string::npos)
        << a.Journal();
}

TEST(HostRoad, ASecondHandOverRunsTheScriptsAgainWithOneFrameDriver) {
    App a("again");
    // handovers is a global that the file itself does not reset, so running Game.lua again keeps
    // the count. Only the first hand-over asks for another, which stops the repetition.
    a.RecordingScripts(R"(
function Game.OnInitOK()
  handovers = (handovers or 0) + 1
  note("OnInitOK", handovers)
  if handovers == 1 then LuaHelper.GetGameManager():OnResourceInited() end
end
)");
    EXPECT_EQ(RunPlayer(a.Options()), 0);
    auto j = a.Journal();
    EXPECT_NE(j.find("OnInitOK 1\nMain\nLogic/Game"), std::string::npos) << j;
}

TEST(HostRoad, BrokenFilesAreSetupErrors) {
    App a("broken");
    a.Write("Scenes/Start.json", R"({"objects": [{"name": "GameManager", "components": [{"type": "Mian"}]}]})");
    // Caught by hand rather than with EXPECT_THROW because the text matters too: it must name the
    // file, the object, the component and the reason.
    try {
        RunPlayer(a.Options());
        FAIL() << "no error";
    } catch (const PlayerSetupError& e) {
        EXPECT_STREQ(e.what(), R"(Scenes/Start.json: object "GameManager": component "Mian": unknown type)");
    }
    a.Write("app.json", R"({"version": "1.0.0"})");
    EXPECT_THROW(RunPlayer(a.Options()), PlayerSetupError);
}
