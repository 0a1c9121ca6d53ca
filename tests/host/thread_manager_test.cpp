// The thread manager's jobs as the scripts queue them: each keeps its own function, which hears the job's events on
// the main thread and is let go once the job has completed, while the update flow's callback goes on unchanged.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../resources/loopback_server.h"
#include "host/thread_manager.h"
#include "script/machine.h"
#include "started_world.h"

namespace vantor::test {
namespace {

// Adds to the started world a way to read script state back and a shortcut to the thread manager
// the facade holds.
class ScriptJobs : public StartedWorld {
  protected:
    /// The value of a Lua expression, as text.
    std::string Eval(const std::string& expr) {
        // The value travels through the global `probe`. If the expression fails, the check is
        // reported but the test goes on, and `probe` keeps the value of an earlier call.
        auto* machine = lua()->lua();
        EXPECT_TRUE(machine->DoString("probe = tostring(" + expr + ")"));
        lua_State* L = machine->state();
        lua_getglobal(L, "probe");
        // Copied before the pop, because Lua guarantees the characters only while the value is on
        // the stack.
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return out;
    }
    ThreadManager* threads() { return Facade::Instance()->GetManager<ThreadManager>("ThreadManager"); }
};

TEST_F(ScriptJobs, AScriptsJobCallsItsOwnFunctionOnTheMainThreadAndLeavesTheFlowsCallbackInPlace) {
    LoopbackServer server;
    const std::string bytes = Payload(60000);
    server.http.Get("/f", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bytes, "application/octet-stream");
    });
    server.Start();

    // The update flow's callback, set by its own job just before a script queues one.
    Signal flow;
    std::vector<std::string> flowHeard;
    threads()->AddEvent(ThreadEvent{"UpdateDownload", {server.Url("/f"), (root / "flow.bin").string()}},
                        [&](const NotiData& d) {
                            {
                                // This callback runs outside the test's thread, so the list is
                                // guarded by the signal's mutex. The lock is released before
                                // Notify so that the woken waiter can take it.
                                std::lock_guard lock(flow.mutex);
                                flowHeard.push_back(d.evName);
                            }
                            flow.Notify();
                        });
    ASSERT_TRUE(
        lua()->lua()->DoString("url, file = '" + server.Url("/f") + "', '" + (root / "script.bin").string() + "'"));
    // `held` has weak values, so it never keeps a function alive itself. Once this chunk ends, its
    // locals are gone and only the manager can be holding onEvent.
    ASSERT_TRUE(lua()->lua()->DoString(R"(
        local tm = Engine.SceneObject.Find('GameManager'):GetComponent(ThreadManager)
        heard, bodies = {}, {}
        held = setmetatable({}, { __mode = 'v' })
        local function onEvent(name, body) heard[#heard + 1] = name; bodies[#bodies + 1] = tostring(body) end
        held.download = onEvent
        tm:AddEvent('UpdateDownload', { url, file }, onEvent)
        local function never() error('a dropped job is not called') end
        held.dropped = never
        tm:AddEvent('NoSuchJob', {}, never)
    )"));
    // A collection while the job may still be running: had the manager not kept the function,
    // `held.download` would be nil from here on.
    lua()->lua()->FullGC();

    auto scriptFileDone = [&] {
        return std::filesystem::exists(root / "script.bin") &&
               std::filesystem::file_size(root / "script.bin") == bytes.size() && threads()->RunningDownloads() == 0;
    };
    ASSERT_TRUE(flow.WaitFor([&] {
        return std::find(flowHeard.begin(), flowHeard.end(), "UpdateDownload") != flowHeard.end();
    })) << "the flow's callback was replaced";
    // Waits up to 2000 * 5 ms = 10 s by sleeping only. Running a frame here would deliver the
    // queued events and spoil the check that nothing has been heard yet.
    for (int i = 0; i < 2000 && !scriptFileDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(scriptFileDone());
    {
        std::lock_guard lock(flow.mutex);
        EXPECT_EQ(std::count(flowHeard.begin(), flowHeard.end(), "UpdateDownload"), 1)
            << "the script's job reached the flow's callback";
    }
    EXPECT_EQ(Eval("#heard"), "0") << "called off the main thread";
    EXPECT_EQ(Eval("held.download ~= nil"), "true") << "not kept alive until the job completed";

    // One frame delivers everything queued: progress first, completion last.
    e->Frame(1.0 / 30);
    EXPECT_EQ(Eval("heard[1]"), "UpdateProgress");
    EXPECT_EQ(Eval("heard[#heard]"), "UpdateDownload");
    // In a Lua pattern %% is a literal percent sign and $ anchors the end, so the last body must
    // end in "100%".
    EXPECT_EQ(Eval("bodies[#bodies]:match('100%%$') ~= nil"), "true") << Eval("bodies[#bodies]");
    lua()->lua()->FullGC();
    EXPECT_EQ(Eval("held.download"), "nil") << "still held after the job completed";
    EXPECT_EQ(Eval("held.dropped"), "nil") << "a dropped job still holds its function";
    // The dropped job's function raises an error when called, so a count of 0 also shows that it
    // never ran.
    EXPECT_EQ(e->uncaughtCount(), 0);
}

}  // namespace
}  // namespace vantor::test
