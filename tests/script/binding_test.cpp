/*
 * Checks the binding between C++ classes and Lua by running small scripts against test classes and
 * comparing results or error texts. The classes list their members in Describe; the fixture
 * registers them with the engine, then installs them in a Machine. A test usually creates an
 * object in the scene, pushes it to Lua as a global and runs chunks through Run, which reads the
 * global `result`, or through Fail, which reads the last logged error. Scripts and C++ work on the
 * same objects, so effects are checked from both sides, also after an object, an engine or the
 * machine is gone.
 */
#include <gtest/gtest.h>

#include "engine/core/class_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

using namespace engine;
using script::Machine;

namespace {

// Its members cover the kinds of values that cross the binding: overloads, extra results, tables,
// events, references, properties and statics.
class Gadget : public Component {
    VANTOR_CLASS(Gadget, Component, "Test.Gadget")

  public:
    int count = 3;
    std::string label = "g";
    std::int64_t big = 0;
    Event<int, const std::string&> changed;
    Ref<Transform> target;

    int Add(int a, int b) const { return a + b; }
    std::string Add(const std::string& a, const std::string& b) const { return a + b; }
    // The reference parameters are not passed by the script; they come back as results after the
    // return value. Split(7) gives true, 3, 1.
    bool Split(int v, int& half, int& rest) const {
        half = v / 2;
        rest = v % 2;
        return true;
    }
    int Scale(int v, int factor) const { return v * factor; }
    std::vector<int> Evens(int n) const {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(i * 2);
        return out;
    }
    int Sum(const std::vector<int>& v) const {
        int s = 0;
        for (int x : v) s += x;
        return s;
    }
    void Fire(int v) { changed(v, label); }
    // Stands for any C++ exception in a bound method: the script must see an error with the
    // member's name in front, and the exception must not leave the machine.
    void Fail() { throw std::runtime_error("it broke"); }
    glm::vec3 Offset(glm::vec3 p) const { return p + glm::vec3(1, 2, 3); }
    virtual std::string Kind() const { return "gadget"; }
    static std::int64_t Twice(std::int64_t v) { return v * 2; }
    int limit() const { return limit_; }
    void SetLimit(int v) {
        if (v < 0) throw std::invalid_argument("no negative limit");
        limit_ = v;
    }
    int limit_ = 0;
    // One variable for the whole process, unlike level below, which starts at 7 in every engine.
    static int created;
    static inline PerEngine<int> level{7};
    static Event<int>& pinged();
};
int Gadget::created = 0;

// Kept as a service so that the event lives in an engine and not in the class.
struct GadgetEvents : Service {
    Event<int> pinged;
};
Event<int>& Gadget::pinged() {
    // Looks up the running engine at every call and does not check for null, so an engine must
    // exist.
    return Engine::Current()->Get<GadgetEvents>().pinged;
}

template <class C>
void Gadget::Describe(C& c) {
    c.Field("count", &Gadget::count);
    // Scripts use the name Label for this field, as in g.Label = 'hi'.
    c.Field("label", &Gadget::label).Bind("Label");
    c.Field("big", &Gadget::big);
    c.Field("target", &Gadget::target);
    c.Event("changed", &Gadget::changed);
    c.Property("limit", &Gadget::limit, &Gadget::SetLimit);
    // &Gadget::Add alone would be ambiguous, so the cast picks the overload. Both go under one
    // name, and the arguments of a call decide between them.
    c.Method("Add", static_cast<int (Gadget::*)(int, int) const>(&Gadget::Add));
    c.Method("Add", static_cast<std::string (Gadget::*)(const std::string&, const std::string&) const>(&Gadget::Add));
    c.Method("Split", &Gadget::Split);
    // The default belongs to the last parameter: Scale(3) is 3 * 10 = 30, while Scale(3, 2) is 6.
    c.Method("Scale", &Gadget::Scale, Defaults(10));
    c.Method("Evens", &Gadget::Evens);
    c.Method("Sum", &Gadget::Sum);
    c.Method("Fire", &Gadget::Fire);
    c.Method("Fail", &Gadget::Fail);
    c.Method("Offset", &Gadget::Offset);
    c.Method("Kind", &Gadget::Kind);
    c.Static("Twice", &Gadget::Twice);
    c.StaticField("created", &Gadget::created);
    c.StaticField("level", &Gadget::level);
    c.StaticEvent("pinged", &Gadget::pinged);
    c.Constant("KIND", "gadget");
    c.Enum("MODE", {{"OFF", 0}, {"ON", 1}});
}

/// Overrides a virtual member that only its base binds.
class Gizmo : public Gadget {
    VANTOR_CLASS(Gizmo, Gadget, "Test.Gizmo")

  public:
    std::string Kind() const override { return "gizmo"; }
};
template <class C>
void Gizmo::Describe(C&) {}

class Blob : public Object {
    VANTOR_CLASS(Blob, Object, "Test.Blob")

  public:
    Blob() = default;
    explicit Blob(int s) : size(s) {}
    int size = 0;
};
template <class C>
void Blob::Describe(C& c) {
    // The type of c depends on the template parameter, so the word template is needed for the
    // compiler to read the angle brackets as arguments.
    c.template Constructor<>();
    c.template Constructor<int>();
    c.Field("size", &Blob::size);
}

struct Binding : ::testing::Test {
    Engine engine;
    std::unique_ptr<Machine> m;
    // The classes must be registered before InstallClasses, which hands the engine's registry to
    // the machine. Capture is switched on because LastError reads the error texts from the log.
    void SetUp() override {
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        script::RegisterScriptClasses(engine.classes());
        script::Register<Gadget>(engine.classes());
        script::Register<Gizmo>(engine.classes());
        script::Register<Blob>(engine.classes());
        m = std::make_unique<Machine>(engine);
        m->InstallClasses(engine.classes());
    }
    void TearDown() override {
        // The engine shuts down while the machine still exists, so that Lua functions held by
        // events or scripts are not left without their state in the meantime.
        engine.Shutdown();
        m.reset();
    }
    // Runs a chunk that must succeed, then returns global `result` as text.
    std::string Run(const std::string& code) {
        // A failed chunk marks the test as failed but does not stop here, so the text returned may
        // then be an older `result`.
        EXPECT_TRUE(m->DoString(code)) << LastError();
        auto r = m->CallFunction("tostring", std::vector<script::Value>{});
        lua_State* L = m->state();
        lua_getglobal(L, "result");
        lua_getglobal(L, "tostring");
        // Turns the stack from result, tostring into tostring, result, because lua_call expects
        // the function below its argument.
        lua_insert(L, -2);
        lua_call(L, 1, 1);
        // Copied before the pop, since the characters belong to the Lua value on the stack.
        std::string out = lua_tostring(L, -1);
        lua_pop(L, 1);
        return out;
    }
    // Runs a chunk that must fail, and returns its error.
    std::string Fail(const std::string& code) {
        int before = engine.uncaughtCount();
        EXPECT_FALSE(m->DoString(code));
        // The error must be counted exactly once, neither swallowed nor reported twice.
        EXPECT_EQ(engine.uncaughtCount(), before + 1);
        return LastError();
    }
    std::string LastError() {
        auto c = engine.logger().Captured();
        // Takes the newest log entry, so it has to be read before anything else is logged.
        return c.empty() ? "" : c.back().second;
    }
};

}  // namespace

TEST_F(Binding, MethodsPropertiesAndOverloads) {
    auto* g = engine.scene().Create("thing")->AddComponent<Gadget>();
    m->CallFunction("print");  // a function of the base library
    lua_State* L = m->state();
    script::PushObject(L, g);
    lua_setglobal(L, "g");
    EXPECT_EQ(Run("result = g:Add(2, 3) .. ',' .. g:Add('a', 'b')"), "5,ab");
    EXPECT_EQ(Run("result = g.count + 1"), "4");
    Run("g.count = 9; g.Label = 'hi'");
    EXPECT_EQ(g->count, 9);
    EXPECT_EQ(g->label, "hi");
    EXPECT_EQ(Run("local ok, h, r = g:Split(7); result = tostring(ok) .. h .. r"), "true31");
    EXPECT_EQ(Run("result = g:Scale(3) + g:Scale(3, 2)"), "36");
    // A vector arrives as a table counted from 1, with its length in n: the values 0, 2, 4 at e[1]
    // to e[3].
    EXPECT_EQ(Run("local e = g:Evens(3); result = e.n .. ':' .. e[1] .. e[2] .. e[3]"), "3:024");
    EXPECT_EQ(Run("result = g:Sum({1, 2, 3, n = 3})"), "6");
    // (1, 1, 1) + (1, 2, 3) is (2, 3, 4), which sums to 9.
    EXPECT_EQ(Run("local p = g:Offset({x = 1, y = 1, z = 1}); result = p.x + p.y + p.z"), "9");
    EXPECT_EQ(Run("result = g.sceneObject.name .. g.transform.childCount"), "thing0");
    EXPECT_EQ(Run("result = Test.Gadget.KIND .. Test.Gadget.MODE.ON"), "gadget1");
    EXPECT_EQ(Run("Test.Gadget.created = 5; result = Test.Gadget.created"), "5");
    EXPECT_EQ(Gadget::created, 5);
}

TEST_F(Binding, AVirtualMemberBoundOnTheBaseCallsTheOverride) {
    auto* o = engine.scene().Create("x");
    o->AddComponent<Gadget>();
    o->AddComponent<Gizmo>();
    script::PushObject(m->state(), o);
    lua_setglobal(m->state(), "o");
    // Gizmo binds no Kind of its own, so the second call goes through the member bound on Gadget
    // and must still reach the override.
    EXPECT_EQ(Run("result = o:GetComponent(Test.Gadget):Kind() .. ',' .. o:GetComponent(Test.Gizmo):Kind()"),
              "gadget,gizmo");
}

TEST_F(Binding, OneObjectIsOneLuaValue) {
    auto* o = engine.scene().Create("a");
    lua_State* L = m->state();
    script::PushObject(L, o);
    lua_setglobal(L, "a");
    script::PushObject(L, o);
    lua_setglobal(L, "b");
    // rawequal ignores metamethods, so this proves one identical Lua value, whether the object is
    // pushed twice or reached through its transform.
    EXPECT_EQ(Run("result = rawequal(a, b) and rawequal(a.transform.sceneObject, a)"), "true");
}

TEST_F(Binding, SixtyFourBitIntegersAreExact) {
    // The result is 2^63 - 2. A double has 53 bits of precision and would round it to 2^63.
    EXPECT_EQ(Run("result = Test.Gadget.Twice(0x3FFFFFFFFFFFFFFFLL)"), "9223372036854775806LL");
    // A plain Lua number is accepted as the argument, but the result is still a 64-bit integer,
    // hence the LL.
    EXPECT_EQ(Run("result = Test.Gadget.Twice(21)"), "42LL");
    auto* g = engine.scene().Create("x")->AddComponent<Gadget>();
    script::PushObject(m->state(), g);
    lua_setglobal(m->state(), "g");
    // The magnitude is 2^53 + 1, the first whole number a double cannot hold; a detour through one
    // would end in 992.
    Run("g.big = -9007199254740993LL");
    EXPECT_EQ(g->big, -9007199254740993LL);
}

TEST_F(Binding, EventsTakeLuaFunctions) {
    auto* g = engine.scene().Create("x")->AddComponent<Gadget>();
    script::PushObject(m->state(), g);
    lua_setglobal(m->state(), "g");
    // The handler has a name because Remove needs the same function value that Add was given.
    Run("seen = ''; function h(v, s) seen = seen .. v .. s end; g.changed:Add(h)");
    g->Fire(1);
    g->Fire(2);
    Run("g.changed:Remove(h)");
    g->Fire(3);
    EXPECT_EQ(Run("result = seen"), "1g2g");
}

// A class-wide variable or event of an engine is the running engine's: a script's change stays with its engine.
TEST_F(Binding, StaticFieldsAndEventsOfAnEngineStayWithIt) {
    Run("Test.Gadget.level = 9; heard = 0; Test.Gadget.pinged:Add(function(v) heard = heard + v end)");
    EXPECT_EQ(*Gadget::level, 9);
    Gadget::pinged()(2);
    {
        // While it exists this engine is the current one, so level reads 7 again and the ping of
        // 100 reaches no script. At the end of the block the first engine is current again.
        Engine other;
        EXPECT_EQ(*Gadget::level, 7);
        Gadget::pinged()(100);  // nobody listens in this engine
        Gadget::level = 1;
    }
    EXPECT_EQ(*Gadget::level, 9);
    Gadget::pinged()(3);
    // The handler heard 2 and 3 but not 100, and the 1 written to level in the other engine did
    // not carry over.
    EXPECT_EQ(Run("result = Test.Gadget.level .. ' ' .. heard"), "9 5");
}

TEST_F(Binding, SharedValuesAreConstructed) {
    EXPECT_EQ(Run("local b = Test.Blob(); local c = Test.Blob(7); result = b.size .. c.size"), "07");
}

TEST_F(Binding, ErrorsNameTheClassAndMember) {
    auto* o = engine.scene().Create("x");
    auto* g = o->AddComponent<Gadget>();
    script::PushObject(m->state(), g);
    lua_setglobal(m->state(), "g");
    EXPECT_NE(Fail("g:Add({}, 1)").find("Test.Gadget.Add: no overload takes"), std::string::npos);
    EXPECT_NE(Fail("g:Scale('x')").find("Test.Gadget.Scale: argument #1: number expected, got string"),
              std::string::npos);
    EXPECT_NE(Fail("g:Scale()").find("Test.Gadget.Scale: 1 to 2 arguments expected, got 0"), std::string::npos);
    EXPECT_NE(Fail("local x = g.nothing").find("Test.Gadget has no member 'nothing'"), std::string::npos);
    EXPECT_NE(Fail("g.isActiveAndEnabled = false").find("read-only"), std::string::npos);
    EXPECT_NE(Fail("g:Fail()").find("Test.Gadget.Fail: it broke"), std::string::npos);
    // Called with a dot, so the 1 takes the place of the object itself.
    EXPECT_NE(Fail("g.Add(1, 2, 3)").find("no overload"), std::string::npos);
    EXPECT_NE(Fail("Test.Gadget()").find("cannot be constructed"), std::string::npos);
    // A destroyed object is an error, never a crash; Engine.IsAlive tells.
    engine.scene().DestroyImmediate(o);
    // The global g still holds its Lua value; what it refers to is gone, and IsAlive may be asked
    // about it without an error.
    EXPECT_EQ(Run("result = Engine.IsAlive(g)"), "false");
    EXPECT_NE(Fail("return g.count").find("was destroyed"), std::string::npos);
    EXPECT_NE(Fail("g:Add(1, 2)").find("was destroyed"), std::string::npos);
}

TEST_F(Binding, ArgumentErrorsNameTheArgumentThatIsWrong) {
    auto* g = engine.scene().Create("x")->AddComponent<Gadget>();
    script::PushObject(m->state(), g);
    lua_setglobal(m->state(), "g");
    auto* gone = engine.scene().Create("gone");
    // Pushed before the object is destroyed, so the script keeps a reference to a transform that
    // no longer exists.
    script::PushObject(m->state(), gone->transform());
    lua_setglobal(m->state(), "gone");
    engine.scene().DestroyImmediate(gone);
    const std::pair<const char*, const char*> cases[] = {
        // A value within a table is named by the argument that holds the table, not by where it sits on the stack.
        {"g:Sum({1, 'x', n = 2})", "Test.Gadget.Sum: argument #1: number expected in the table, got string"},
        // A property's value is no argument.
        {"g.count = 'x'", "Test.Gadget.count: number expected, got string"},
        {"g.target = gone", "Test.Gadget.target: the Engine.Transform was destroyed"},
        {"g.target = g", "Test.Gadget.target: Engine.Transform expected, got Test.Gadget"},
        // A method called with a dot.
        {"g.Scale({}, 1)", "Test.Gadget.Scale: self: Test.Gadget expected, got table"},
        {"g.Scale()", "Test.Gadget.Scale: self: Test.Gadget expected, got no value"},
        {"g.transform:SetParent(gone, false)",
         "Engine.Transform.SetParent: argument #1: the Engine.Transform was destroyed"},
        {"gone:SetParent(g.transform, false)", "Engine.Transform.SetParent: self: the Engine.Transform was destroyed"},
        // An event's handler comes after the event.
        {"g.changed:Add(1)", "Test.Gadget.changed: argument #1: function expected, got number"},
        {"g.changed:Remove('h')", "Test.Gadget.changed: argument #1: function expected, got string"},
        // What a property's setter throws names the property.
        {"g.limit = -1", "Test.Gadget.limit: no negative limit"},
    };
    for (const auto& [code, message] : cases) {
        const std::string error = Fail(code);
        const std::string first = error.substr(0, error.find('\n'));  // past it, the traceback
        // Compares the end of the line, which leaves room for a script position in front of the
        // message.
        EXPECT_TRUE(first.ends_with(message)) << code << "\n  gave " << first << "\n  not   " << message;
    }
}

TEST_F(Binding, SceneObjectsFromScripts) {
    // Map stays at the origin, so the flag's world y is its local 2; then come the default count 3
    // and the comparison, together "23true". The comparison holds because one component is one Lua
    // value.
    EXPECT_EQ(Run(R"(
        local map = Engine.SceneObject("Map")
        local flag = Engine.SceneObject("Flag")
        flag.transform:SetParent(Engine.SceneObject.Find("Map").transform, false)
        flag.transform.localPosition = { x = 1, y = 2, z = 0 }
        local g = flag:AddComponent(Test.Gadget)
        result = flag.transform.position.y .. g.count .. tostring(flag:GetComponent(Test.Gadget) == g)
    )"),
              "23true");
    // Finding the flag by its path from C++ shows that the script's SetParent changed the scene
    // itself.
    auto* flag = engine.scene().Find("Map/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_NE(flag->GetComponent<Gadget>(), nullptr);
}

TEST_F(Binding, ReferencesOutliveTheirMachineHarmlessly) {
    m->DoString("function f() end");
    auto f = m->GetFunction("f");
    EXPECT_TRUE(f.Call());
    m->Close();
    // A call after Close reports failure through its return value; it must not touch the closed
    // Lua state.
    EXPECT_FALSE(f.Call());
    EXPECT_FALSE(m->CallFunction("f").has_value());
}

TEST_F(Binding, DestroyingAnObjectFromItsOwnCallbackIsSafe) {
    auto* o = engine.scene().Create("x");
    auto* g = o->AddComponent<Gadget>();
    script::PushObject(m->state(), g);
    lua_setglobal(m->state(), "g");
    // The first handler destroys the gadget that is raising the event. The second must still run,
    // so the list of handlers has to outlast its owner until the raise is over.
    Run(R"(
        after = "not reached"
        g.changed:Add(function(v) Engine.DestroyImmediate(g.sceneObject); after = tostring(Engine.IsAlive(g)) end)
        g.changed:Add(function(v) after = after .. ", second handler ran" end)
    )");
    g->Fire(1);  // the event's owner is gone while it is being raised
    EXPECT_EQ(Run("result = after"), "false, second handler ran");
    // Once the raise has ended, the old Lua value is refused like any other destroyed object.
    EXPECT_NE(Fail("g:Fire(2)").find("was destroyed"), std::string::npos);
}
