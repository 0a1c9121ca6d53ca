// GoUtil's coordinate calls from Lua against hand-written functions, and a warm pool against cloning.
#include "bench.h"
#include "common/object_pool_manager.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "host/go_util.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace {

// The static cast relies on CheckObjectAt being asked for Transform's own class. Both callers
// still test the pointer for null.
engine::Transform* CheckTransform(lua_State* L) {
    return static_cast<engine::Transform*>(
        script::CheckObjectAt(L, 1, engine::Transform::StaticClass(), script::Site{"hand", 1}, true));
}
// All three numbers are read before the transform is touched, so an argument that is no number
// raises a Lua error and leaves the position as it was.
int HandSet(lua_State* L) {
    auto* t = CheckTransform(L);
    float x = static_cast<float>(luaL_checknumber(L, 2)), y = static_cast<float>(luaL_checknumber(L, 3)),
          z = static_cast<float>(luaL_checknumber(L, 4));
    if (t) t->SetLocalPosition({x, y, z});
    return 0;
}
// The returned 3 tells Lua how many pushed values to take, in the order x, y, z; a null transform
// yields three zeros.
int HandGet(lua_State* L) {
    auto* t = CheckTransform(L);
    glm::vec3 p = t ? t->localPosition() : glm::vec3(0);
    lua_pushnumber(L, p.x);
    lua_pushnumber(L, p.y);
    lua_pushnumber(L, p.z);
    return 3;
}

// Repeats the body inside one Lua chunk, so compiling and entering the chunk is paid once and
// spread over n. The body may use the loop's i and the local t, which spares it a global lookup.
double Loop(script::Machine& m, const std::string& body, long n) {
    std::string code = "local t = ...\nfor i = 1, " + std::to_string(n) + " do " + body + " end";
    lua_State* L = m.state();
    // The chunk is pushed first and its argument above it; lua_call pops both and leaves no
    // result, so the stack ends as it began.
    luaL_loadstring(L, code.c_str());
    lua_getglobal(L, "t");
    lua_call(L, 1, 0);
    return 0;
}

std::vector<bench::Result> GoUtilCalls() {
    std::vector<bench::Result> out;
    // The second round hangs 1,000 children under the moved object, so a cost that grows with
    // descendants shows up there.
    for (int children : {0, 1000}) {
        engine::Engine e;
        e.logger().SetEcho(false);
        script::RegisterScriptClasses(e.classes());
        script::Register<vantor::GoUtil>(e.classes());
        script::Machine m(e);
        m.InstallClasses(e.classes());
        auto* o = e.scene().Create("o");
        for (int i = 0; i < children; ++i) e.scene().Create("c", o->transform());
        script::PushObject(m.state(), o->transform());
        lua_setglobal(m.state(), "t");
        // The hand-written pair sits in a global table, as the bound class does.
        lua_newtable(m.state());
        // Each setfield pops the function it stores, which puts the table back on top; -2 is the
        // table while the function lies above it.
        lua_pushcfunction(m.state(), HandSet);
        lua_setfield(m.state(), -2, "SetLocalPos");
        lua_pushcfunction(m.state(), HandGet);
        lua_setfield(m.state(), -2, "GetLocalPos");
        lua_setglobal(m.state(), "Hand");
        const long n = 200000;
        auto time = [&](const std::string& body) {
            return bench::TimePerCall([&](long k) { Loop(m, body, k); }, n) * 1e9;
        };
        std::string tag = " (" + std::to_string(children) + " descendants)";
        out.push_back({"GoUtil.SetLocalPos from Lua" + tag, time("GoUtil.SetLocalPos(t, i, 2, 3)"),
                       time("Hand.SetLocalPos(t, i, 2, 3)"), 1.5, "ns"});
        out.push_back({"GoUtil.GetLocalPos from Lua" + tag, time("local x, y, z = GoUtil.GetLocalPos(t)"),
                       time("local x, y, z = Hand.GetLocalPos(t)"), 1.5, "ns"});
    }
    return out;
}

std::vector<bench::Result> WarmPool() {
    engine::Engine e;
    e.logger().SetEcho(false);
    auto* prefab = e.scene().Create("unit");
    for (int i = 0; i < 19; ++i) e.scene().Create("part", prefab->transform());
    auto* poolHost = e.scene().Create("GameManager")->AddComponent<vantor::ObjectPoolManager>();
    poolHost->CreatePool("unit", 1, 1, prefab);
    const long n = 2000;
    double pooled = bench::TimePerCall(
                        [&](long k) {
                            // Get runs first, as Release's argument, so this loop has no more than
                            // one object out at a time.
                            for (long i = 0; i < k; ++i) poolHost->Release("unit", poolHost->Get("unit"));
                        },
                        n) *
                    1e6;
    double cloned = bench::TimePerCall(
                        [&](long k) {
                            // Each clone is destroyed in the pass that made it, so the scene does
                            // not grow with k.
                            for (long i = 0; i < k; ++i) e.scene().DestroyImmediate(engine::Instantiate(*prefab));
                        },
                        n) *
                    1e6;
    return {{"take a 20-node object from a warm pool and give it back", pooled, cloned, 0.2, "us"}};
}

bench::Registrar reg1("services", GoUtilCalls);
bench::Registrar reg2("services", WarmPool);

}  // namespace
