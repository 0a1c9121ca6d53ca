// A bound method call and a property read against hand-written functions that check the same arguments.
#include <string>

#include "bench.h"
#include "engine/core/class_registry.h"
#include "engine/scene/scene.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace {

// Both the bound call and the hand-written one end in this Add, so the difference between them is
// the cost of the binding. Add changes `count` and returns it, so every call has an effect and a
// new result.
class Counter : public engine::Component {
    VANTOR_CLASS(Counter, engine::Component, "Bench.Counter")

  public:
    double count = 1;
    double Add(double a, double b) { return count += a + b; }
};
template <class C>
void Counter::Describe(C& c) {
    // These names are the ones the Lua loop bodies use, as `c.count` and `c:Add`; a change here
    // must be made there too.
    c.Field("count", &Counter::count);
    c.Method("Add", &Counter::Add);
}

// The hand-written equals: check the self userdata's class and the numbers, as the bound ones do.
Counter* CheckCounter(lua_State* L) {
    // luaL_error does not return, so the next line is reached only with an object that passed the
    // class test.
    if (!script::IsObject(L, 1, Counter::StaticClass(), false)) luaL_error(L, "Counter expected");
    return static_cast<Counter*>(script::CheckObjectAt(L, 1, Counter::StaticClass(), script::Site{"hand", 1}, false));
}
int HandAdd(lua_State* L) {
    Counter* c = CheckCounter(L);
    double a = luaL_checknumber(L, 2), b = luaL_checknumber(L, 3);
    lua_pushnumber(L, c->Add(a, b));
    return 1;
}
int HandCount(lua_State* L) {
    lua_pushnumber(L, CheckCounter(L)->count);
    return 1;
}

// Runs `body` n times inside one compiled chunk and returns the sum `s`, or -1 if the chunk does
// not compile. The loop is in Lua, so crossing from C++ happens once per run. With count at 1, the
// body "s = s + c.count" and n = 3 give 3.
double RunLua(script::Machine& m, const std::string& body, long n) {
    std::string code =
        "local c, hadd, hcount = ...\nlocal s = 0\nfor i = 1, " + std::to_string(n) + " do " + body + " end\nreturn s";
    lua_State* L = m.state();
    if (luaL_loadstring(L, code.c_str()) != 0) return -1;
    // The globals are passed as arguments and become locals of the chunk; otherwise each iteration
    // would also pay for global table lookups.
    lua_getglobal(L, "c");
    lua_getglobal(L, "hadd");
    lua_getglobal(L, "hcount");
    lua_call(L, 3, 1);
    double s = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return s;
}

double Kilobytes(script::Machine& m) {
    // Lua reports its memory in two parts, whole KiB and the remaining bytes: 2 and 512 make 2.5.
    return lua_gc(m.state(), LUA_GCCOUNT, 0) + lua_gc(m.state(), LUA_GCCOUNTB, 0) / 1024.0;
}

std::vector<bench::Result> Binding() {
    engine::Engine e;
    e.logger().SetEcho(false);
    script::RegisterScriptClasses(e.classes());
    // Counter must be in the registry before InstallClasses receives it, or the machine would not
    // learn of the class there.
    script::Register<Counter>(e.classes());
    script::Machine m(e);
    m.InstallClasses(e.classes());
    auto* c = e.scene().Create("c")->AddComponent<Counter>();
    lua_State* L = m.state();
    script::PushObject(L, c);
    lua_setglobal(L, "c");
    lua_pushcfunction(L, HandAdd);
    lua_setglobal(L, "hadd");
    lua_pushcfunction(L, HandCount);
    lua_setglobal(L, "hcount");

    std::vector<bench::Result> out;
    const long n = 2000000;
    // RunLua loads a new chunk each time, so loops run after `jit.off()` do not reuse the traces
    // of loops timed before it.
    for (bool jit : {true, false}) {
        m.DoString(jit ? "jit.on()" : "jit.off()");
        std::string mode = jit ? " (JIT on)" : " (JIT off)";
        auto time = [&](const std::string& body) {
            // Seconds per call become nanoseconds.
            return bench::TimePerCall([&](long k) { RunLua(m, body, k); }, n) * 1e9;
        };
        // The first loop timed pays for warming the processor and the caches: time the bound call twice.
        time("s = s + c:Add(1, 2)");
        double bound = time("s = s + c:Add(1, 2)");
        double hand = time("s = s + hadd(c, 1, 2)");
        out.push_back({"bound method call, number arguments" + mode, bound, hand, 1.3, "ns"});
        double prop = time("s = s + c.count");
        double handGet = time("s = s + hcount(c)");
        out.push_back({"property read" + mode, prop, handGet, 1.5, "ns"});
        // Loading a chunk allocates its prototype: the difference between two loop lengths is what calls cost.
        auto grown = [&](long calls) {
            RunLua(m, "s = s + c:Add(1, 2) + c.count", calls);  // warm: traces are compiled once
            // A full collection gives a clean starting point, and stopping the collector keeps it
            // from freeing anything between the two readings, so the growth is all that was
            // allocated.
            m.DoString("collectgarbage('collect'); collectgarbage('stop')");
            double before = Kilobytes(m);
            RunLua(m, "s = s + c:Add(1, 2) + c.count", calls);
            double kb = Kilobytes(m) - before;
            m.DoString("collectgarbage('restart')");
            return kb * 1024;
        };
        // The chunk costs the same for both lengths and cancels out: (L + 200000c) - (L + 100000c)
        // = 100000c, and the division leaves c bytes per iteration.
        double perCall = (grown(200000) - grown(100000)) / 100000;
        // The floor is zero, so no ratio could express the limit; the result is marked absolute
        // and may reach 0.01 byte.
        out.push_back({"bytes allocated per call and read" + mode, perCall, 0, 0.01, "B", true});
    }
    return out;
}

bench::Registrar reg("binding", Binding);

}  // namespace
