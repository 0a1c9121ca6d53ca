// Every member the scripts can reach, called with wrong arguments, nil, and destroyed objects as self or argument,
// in a started world. Each call may raise a Lua error; none may crash. The members are read from what the binding
// layer made of each class's description, so a class added later is swept without a change here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/class_registry.h"
#include "script/lua.h"
#include "script/machine.h"
#include "script/registry_keys.h"
#include "started_world.h"

using namespace vantor;

namespace {

/// Pushes the keys of the table at `idx` (an absolute index) that are strings, as a new array.
void PushNames(lua_State* L, int idx) {
    lua_newtable(L);
    int n = 0;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING) {
            lua_pushvalue(L, -1);
            lua_rawseti(L, -3, ++n);
        }
    }
}

/// The member table behind the `__index` of the metatable at `idx` (an absolute index) as {name = method or false}:
/// methods are the binding's functions, false marks a field, property or event.
void PushMembers(lua_State* L, int idx) {
    lua_newtable(L);
    const int out = lua_gettop(L);
    lua_getfield(L, idx, "__index");
    if (lua_iscfunction(L, -1) && lua_getupvalue(L, -1, 1)) {
        if (lua_istable(L, -1)) {
            const int members = lua_gettop(L);
            lua_pushnil(L);
            while (lua_next(L, members)) {
                if (lua_type(L, -2) == LUA_TSTRING) {
                    if (!lua_isfunction(L, -1)) {
                        lua_pop(L, 1);
                        lua_pushboolean(L, 0);
                    }
                    lua_pushvalue(L, -2);
                    lua_insert(L, -2);
                    lua_rawset(L, out);
                } else {
                    lua_pop(L, 1);
                }
            }
        }
        lua_pop(L, 1);
    }
    lua_settop(L, out);
}

/// SWEEP: one record per scripted class: {name, component, statics = {names...}, members = {name = method or false}}.
void PublishClasses(lua_State* L, const engine::ClassRegistry& classes) {
    lua_newtable(L);
    int n = 0;
    for (const engine::ClassInfo* c : classes.All()) {
        if (!c->scripted || !c->bindScript) continue;
        lua_newtable(L);
        const int rec = lua_gettop(L);
        lua_pushstring(L, c->name);
        lua_setfield(L, rec, "name");
        lua_pushboolean(L, c->addTo != nullptr);
        lua_setfield(L, rec, "component");

        // The class table, at its dotted name.
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        std::string path = c->name;
        for (std::size_t at = 0; lua_istable(L, -1);) {
            const auto dot = path.find('.', at);
            lua_getfield(L, -1, path.substr(at, dot - at).c_str());
            lua_remove(L, -2);
            if (dot == std::string::npos) break;
            at = dot + 1;
        }
        if (lua_istable(L, -1)) {
            PushNames(L, lua_gettop(L));  // callables and enumerations
            if (lua_getmetatable(L, -2)) {
                PushMembers(L, lua_gettop(L));  // static fields and properties
                const int names = lua_gettop(L) - 2;
                lua_pushnil(L);
                while (lua_next(L, -2)) {
                    lua_pop(L, 1);
                    lua_pushvalue(L, -1);
                    lua_rawseti(L, names, static_cast<int>(lua_objlen(L, names)) + 1);
                }
                lua_pop(L, 2);
            }
            lua_setfield(L, rec, "statics");
        }
        lua_pop(L, 1);

        // The instances' members, from the metatable the binding keeps per class.
        lua_pushlightuserdata(L, const_cast<char*>(&script::keys::kMetatables));
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_pushlightuserdata(L, const_cast<engine::ClassInfo*>(c));
        lua_rawget(L, -2);
        if (lua_istable(L, -1)) {
            PushMembers(L, lua_gettop(L));
            lua_setfield(L, rec, "members");
        }
        lua_pop(L, 2);
        lua_rawseti(L, -2, ++n);
    }
    lua_setglobal(L, "SWEEP");
}

// The sweep itself. Argument lists are the wrong kinds of value a script might pass; the selves are a live
// instance where one can be made, a destroyed one, an object of another class and values that are no object.
constexpr const char* kSweep = R"lua(
local SceneObject, DestroyImmediate = Engine.SceneObject, Engine.DestroyImmediate
local dead = SceneObject("dead")
DestroyImmediate(dead)
local deadTransform = Engine.SceneObject("deadTransform").transform
DestroyImmediate(deadTransform.sceneObject)
local argLists = {
    {}, {n = 3}, {true, false, true, n = 3}, {{}, {}, {}, n = 3}, {"", "\0", "x", n = 3}, {-1, -1, -1, n = 3},
    {0 / 0, 1 / 0, -1 / 0, n = 3}, {2 ^ 40, -(2 ^ 40), 1e300, n = 3}, {dead, dead, dead, n = 3},
    {deadTransform, deadTransform, deadTransform, n = 3}, {print, print, print, n = 3}, {-1LL, 0xFFFFFFFFFFFFFFFFULL, n = 2},
}
local calls = 0
local function try(fn, ...)
    calls = calls + 1
    local ok, err = pcall(fn, ...)
    if not ok and type(err) ~= "string" then error("a non-text error: " .. tostring(err)) end
end
local function each(fn)
    for _, args in ipairs(argLists) do try(fn, unpack(args, 1, args.n or #args)) end
end

for _, c in ipairs(SWEEP) do
    local class = c.name
    local ct = loadstring("return " .. class)()
    local live = SceneObject("live")
    for _, name in ipairs(c.statics or {}) do
        local ok, v = pcall(function() return ct[name] end)
        if ok and type(v) == "function" then each(v) end
        -- Only fields and properties are set: a function or enumeration of the class table is a plain value.
        if rawget(ct, name) == nil then
            for _, args in ipairs(argLists) do try(function() ct[name] = args[1] end) end
        end
    end
    if c.members then
        each(function(...) return ct(...) end)  -- construction with wrong arguments
        local inst, victim
        if c.component then
            pcall(function()
                inst = live:AddComponent(ct)
                local host = SceneObject("victim")
                victim = host:AddComponent(ct)
                DestroyImmediate(host)
            end)
        else
            pcall(function() inst = ct() end)
        end
        local selves = {{}, 1, "x", live, dead, deadTransform}
        if inst then selves[#selves + 1] = inst end
        if victim then selves[#selves + 1] = victim end
        for name, method in pairs(c.members) do
            for _, self in ipairs(selves) do
                try(function() return self[name] end)
                if method then
                    for _, args in ipairs(argLists) do try(method, self, unpack(args, 1, args.n or #args)) end
                end
            end
            if not method then
                for _, args in ipairs(argLists) do
                    if inst then try(function() inst[name] = args[1] end) end
                    if victim then try(function() victim[name] = args[1] end) end
                end
            end
        end
    end
end
SWEPT = calls
)lua";

struct WrongArguments : test::StartedWorld {
    void SetUp() override {
        StartedWorld::SetUp();
        // Relative names the sweep passes land in the test's own folder.
        std::filesystem::create_directories(root / "cwd");
        std::filesystem::current_path(root / "cwd");
    }
    void TearDown() override {
        std::filesystem::current_path(cwd);
        StartedWorld::TearDown();
    }
    script::Machine* Lua() { return lua()->lua(); }

    std::filesystem::path cwd = std::filesystem::current_path();
};

TEST_F(WrongArguments, EveryBoundMemberRaisesAtWorstALuaError) {
    lua_State* L = Lua()->state();
    PublishClasses(L, e->classes());
    lua_getglobal(L, "SWEEP");
    const auto classes = lua_objlen(L, -1);
    lua_pop(L, 1);
    EXPECT_GT(classes, 100u) << "the walk found too few classes to be the registered ones";

    ASSERT_TRUE(Lua()->DoString(kSweep, "=sweep"));
    lua_getglobal(L, "SWEPT");
    EXPECT_GT(lua_tonumber(L, -1), 10000);
    lua_pop(L, 1);
    // The world goes on after what the calls did to it.
    for (int i = 0; i < 3; ++i) e->Frame(1.0 / 30);
}

}  // namespace
