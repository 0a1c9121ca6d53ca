// The remote log against a loopback log server: every message once, the backlog, commands cut by their length
// and reaching Game.OnProcCmd, broken streams, and the frame form.
#include <future>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/base64.h"
#include "common/settings.h"
#include "lua_world.h"
#include "net/io_pool_impl.h"
#include "net/remote_log.h"
#include "net/remote_log_start.h"

namespace {

using namespace nettest;
using vantor::BuildRemoteLogFrame;
using vantor::RemoteLog;

std::string Text(const Bytes& b) {
    return {b.begin(), b.end()};
}

class RemoteLogTest : public LuaWorld {
  public:
    LoopbackPeer server;
    std::shared_ptr<RemoteLog> log = RemoteLog::Instance();

    void SetUp() override {
        LuaWorld::SetUp();
        Run(R"(
            cmds = {}; results = {}
            Game = { OnProcCmd = function(c) cmds[#cmds + 1] = c end }
            local log = RemoteLog.Instance
            log.connectCallback = function(ok) results[#results + 1] = tostring(ok) end
            log.disconnectCallback = function() results[#results + 1] = 'lost' end
        )");
    }
    void TearDown() override {
        log->Shutdown();
        Step();
        log->setConnectCallback(nullptr);
        log->setDisconnectCallback(nullptr);
        LuaWorld::TearDown();
    }
    void Connect(const std::string& results = "true") {
        Run("RemoteLog.Instance:Start('127.0.0.1', " + std::to_string(server.port()) + ")");
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(FramesUntil([&] { return Eval("table.concat(results, ',')") == results; }));
        EXPECT_EQ(log->connectState(), 1);
    }
    /// The next log message the server gets, decoded: the message text and its type.
    std::optional<std::pair<std::string, std::string>> NextMessage() {
        auto first = server.Read(1);
        if (!first) return std::nullopt;
        std::size_t n = (*first)[0];
        if (n == 0xFF) {
            auto len = server.Read(4);
            if (!len) return std::nullopt;
            n = (*len)[0] | ((*len)[1] << 8) | ((*len)[2] << 16) | (static_cast<std::size_t>((*len)[3]) << 24);
        }
        auto rest = server.Read(n);
        if (!rest) return std::nullopt;
        EXPECT_EQ((*rest)[0], 1);
        EXPECT_EQ((*rest)[1], 0);
        EXPECT_EQ(rest->back(), 0);
        const std::string line(rest->begin() + 2, rest->end() - 1);
        EXPECT_TRUE(line.ends_with("\r\n"));
        auto j = nlohmann::json::parse(line.substr(0, line.size() - 2));
        auto decode = [&](const char* k) { return Text(vantor::Base64Decode(j.at(k).get<std::string>())); };
        return std::make_pair(decode("log"), decode("type"));
    }
    /// Reads messages until one with `text` arrives; counts how many had it among those read.
    int ReadUntil(const std::string& text, const std::string& last) {
        int seen = 0;
        for (;;) {
            auto m = NextMessage();
            if (!m) return -1;
            seen += m->first == text;
            if (m->first == last) return seen;
        }
    }
};

TEST_F(RemoteLogTest, EveryMessageGoesOnceFromAnyThreadAndTheBacklogLeavesOnConnect) {
    // Logged after Start and before the connection is up: it waits, then leaves first. A loopback connect can
    // complete before the next line runs, so the pool's one thread is held until the message is filed.
    std::promise<void> release;
    asio::post(Zub::IoPool::Shared()->impl()->context, [held = release.get_future().share()] { held.wait(); });
    Run("RemoteLog.Instance:Start('127.0.0.1', " + std::to_string(server.port()) + ")");
    engine::LogInfo("before the connection");
    EXPECT_GE(log->pendingCount(), 1u);
    release.set_value();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(FramesUntil([&] { return log->connectState() == 1; }));
    EXPECT_EQ(ReadUntil("before the connection", "before the connection"), 1);

    Run("Util.Log('from the scripts')");
    std::thread([] { engine::LogWarning("from a worker"); }).join();
    engine::LogInfo("the end");
    Step();  // messages from other threads reach the main-thread event now; they must not go twice
    engine::LogInfo("after the frame");
    int scripts = 0, worker = 0;
    for (;;) {
        auto m = NextMessage();
        ASSERT_TRUE(m);
        scripts += m->first == "from the scripts";
        if (m->first == "from a worker") {
            ++worker;
            EXPECT_EQ(m->second, "Warning");
        }
        if (m->first == "after the frame") break;
    }
    EXPECT_EQ(scripts, 1);
    EXPECT_EQ(worker, 1);
}

TEST_F(RemoteLogTest, CommandsAreCutByTheirLengthAndReachTheGame) {
    Connect();
    auto hello = BuildRemoteLogFrame("hello!!");
    ASSERT_EQ(hello, (Bytes{0x0A, 1, 0, 'h', 'e', 'l', 'l', 'o', '!', '!', 0}));
    // Split across two sends, then two frames in one.
    ASSERT_TRUE(server.Send(std::span(hello).first(4)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(server.Send(std::span(hello).subspan(4)));
    Bytes joined = BuildRemoteLogFrame("a");
    auto big = BuildRemoteLogFrame(std::string(300, 'x'));
    joined.insert(joined.end(), big.begin(), big.end());
    ASSERT_TRUE(server.Send(joined));
    ASSERT_TRUE(FramesUntil([&] { return Eval("#cmds") == "3"; }));
    EXPECT_EQ(Eval("cmds[1] == 'hello!!\\0'"), "true");
    EXPECT_EQ(Eval("#cmds[2] .. ',' .. #cmds[3]"), "2,301");
    EXPECT_GE(Count("recv cmd : " + std::string("a") + '\0'), 1);
}

// A script hands over what a receive completed: split and joined commands arrive whole and apart, an empty receipt
// forgets a command begun, and an impossible length is a warning line, not an error to the script.
TEST_F(RemoteLogTest, ScriptsHandReceiptsToReadCallback) {
    auto text = [](const Bytes& b) {  // a Lua literal of the bytes
        std::string out = "'";
        for (auto byte : b) out += "\\" + std::to_string(byte);
        return out + "'";
    };
    Bytes joined = BuildRemoteLogFrame("one");
    auto two = BuildRemoteLogFrame("two");
    joined.insert(joined.end(), two.begin(), two.begin() + 3);
    Run("RemoteLog.ReadCallback(" + text(joined) + ")");
    Run("RemoteLog.ReadCallback(" + text(Bytes(two.begin() + 3, two.end())) + ")");
    Run("RemoteLog.ReadCallback(" + text(Bytes(two.begin(), two.begin() + 2)) + ")");
    Run("RemoteLog.ReadCallback('')");  // the begun command is forgotten
    Run("RemoteLog.ReadCallback(" + text(BuildRemoteLogFrame("three")) + ")");
    Run("RemoteLog.ReadCallback(" + text(Bytes{0x02, 1, 0}) + ")");
    EXPECT_EQ(Eval("#cmds"), "0");  // commands reach the game at the next frame
    Step();
    EXPECT_EQ(Eval("#cmds == 3 and cmds[1] == 'one\\0' and cmds[2] == 'two\\0' and cmds[3] == 'three\\0'"), "true");
    EXPECT_EQ(Count("RemoteLog: a command frame with an impossible length"), 1);
    Run("RemoteLog.ReadCallback(" + text(BuildRemoteLogFrame("four")) + ")");  // a fresh start after the break
    Step();
    EXPECT_EQ(Eval("#cmds"), "4");

    // The callbacks read back as the functions a script set, so that it can chain to them.
    Run("local log = RemoteLog.Instance; local before = log.connectCallback; "
        "log.connectCallback = function(ok) before(ok); results[#results + 1] = 'chained' end");
    Connect("true,chained");
}

TEST_F(RemoteLogTest, AnImpossibleLengthDisconnects) {
    for (Bytes bad : {Bytes{0x02, 1, 0}, Bytes{0xFF, 0x01, 0x00, 0x20, 0x00}}) {
        Run("results = {}");
        Connect();
        ASSERT_TRUE(server.Send(bad));
        EXPECT_TRUE(server.SeesClose());
        ASSERT_TRUE(FramesUntil([&] { return Eval("table.concat(results, ',')") == "true,lost"; }));
        EXPECT_EQ(log->connectState(), 0);
        EXPECT_EQ(Eval("#cmds"), "0");
    }
}

TEST_F(RemoteLogTest, TheServerClosingIsALoss) {
    Connect();
    server.CloseClient();
    ASSERT_TRUE(FramesUntil([&] { return Eval("table.concat(results, ',')") == "true,lost"; }));
}

TEST_F(RemoteLogTest, AScriptsOwnInstanceMayGoWhileItsWorkIsDue) {
    // Its connect, its shutdown and its callbacks are still due when the script lets it go: none may reach it.
    Run("local own = RemoteLog(); own.disconnectCallback = function() results[#results + 1] = 'own' end; "
        "own:Start('127.0.0.1', " +
        std::to_string(server.port()) + "); own:Shutdown(); own = nil");
    ASSERT_TRUE(server.Accept());
    lua->FullGC();
    // Nothing but its destruction closes the socket before a frame runs the shutdown.
    EXPECT_TRUE(server.SeesClose());
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(Eval("table.concat(results, ',')"), "");
}

TEST_F(RemoteLogTest, AHostNameOrAClosedPortFailsTheConnect) {
    Run("RemoteLog.Instance:Start('localhost', 12584)");
    ASSERT_TRUE(FramesUntil([&] { return Eval("table.concat(results, ',')") == "false"; }));
    bool warned = false;
    for (auto& [type, line] : engine.logger().Captured()) warned |= line.starts_with("RemoteLog网络错误：");
    EXPECT_TRUE(warned);
    Run("results = {}; RemoteLog.Instance:Start('127.0.0.1', " + std::to_string(ClosedPort()) + ")");
    ASSERT_TRUE(FramesUntil([&] { return Eval("table.concat(results, ',')") == "false"; }));
    EXPECT_EQ(log->connectState(), 0);
}

TEST_F(RemoteLogTest, TheStartComponentConnectsToItsHost) {
    auto* start = engine.scene().Create("log")->AddComponent<vantor::RemoteLogStart>();
    Global("starter", start);
    Run("starter.port = " + std::to_string(server.port()) + "; starter:StartConnect()");
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(FramesUntil([&] { return Eval("starter:getConnectState()") == "1"; }));
    Run("starter:Shutdown()");
    Step();  // the shutdown runs at the next frame
    EXPECT_TRUE(server.SeesClose());
    EXPECT_EQ(Eval("starter:getConnectState()"), "0");
}

TEST_F(RemoteLogTest, TheAutoConnectComponentRetriesTwoSecondsAfterEveryLoss) {
    vantor::Settings::Current().Load(R"({"RemoteLogHost":"127.0.0.1"})");
    auto* o = engine.scene().Create("auto");
    auto* autoLog = o->AddComponent<vantor::RemoteLogAutoConnect>();
    EXPECT_EQ(autoLog->host, "127.0.0.1");
    autoLog->port = server.port();
    Step();  // its start: the first attempt after two seconds of game time
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(log->connectState(), 0);
    ASSERT_TRUE(FramesUntil([&] { return log->connectState() == 1; }));
    ASSERT_TRUE(server.Accept());
    server.CloseClient();
    ASSERT_TRUE(FramesUntil([&] { return Count("disconnect log server, start reconnect") == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return log->connectState() == 1; }));
    ASSERT_TRUE(server.Accept());
    engine.scene().DestroyImmediate(o);
}

TEST(RemoteLogFrame, Forms) {
    EXPECT_EQ(BuildRemoteLogFrame("abc"), (Bytes{6, 1, 0, 'a', 'b', 'c', 0}));
    auto f = BuildRemoteLogFrame(std::string(252, 'q'));
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 5), (Bytes{0xFF, 0xFF, 0, 0, 0}));
    EXPECT_EQ(f.size(), 5u + 255u);
    vantor::LogItem item{"hi", "", engine::LogType::Error};
    EXPECT_EQ(item.ToJsonString(), R"({"log":"aGk=","stack":"","type":"RXJyb3I="})");

    // A byte at a time, the cutter waits; a length over the bound breaks it.
    vantor::RemoteLogCutter cut;
    auto frame = BuildRemoteLogFrame(std::string(400, 'z'));
    for (auto b : frame) {
        EXPECT_FALSE(cut.Next());
        cut.Feed(std::span(&b, 1));
    }
    EXPECT_EQ(cut.Next()->size(), 401u);
    cut.Feed(Bytes{0xFF, 0x01, 0x00, 0x10, 0x00});
    EXPECT_FALSE(cut.Next());
    EXPECT_TRUE(cut.broken());

    engine::NullReader r;
    RemoteLog::Describe(r);
    vantor::RemoteLogStart::Describe(r);
    vantor::RemoteLogAutoConnect::Describe(r);
}

}  // namespace
