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
// Every error must be text that names the class and the member; an argument error names the argument (or self)
// and what it got, and a property's value is no argument. Failures are grouped by the shape of their message.
constexpr const char* kSweep = R"lua(
local SceneObject, DestroyImmediate = Engine.SceneObject, Engine.DestroyImmediate
local live = SceneObject("live")
local dead = SceneObject("dead")
DestroyImmediate(dead)
local deadTransform = Engine.SceneObject("deadTransform").transform
DestroyImmediate(deadTransform.sceneObject)
local inside = {"x", true, n = 2, position = "x", color = true, uv = 1}  -- wrong values within a table
local argLists = {
    {}, {n = 3}, {true, false, true, n = 3}, {{}, {}, {}, n = 3}, {"", "\0", "x", n = 3}, {-1, -1, -1, n = 3},
    {0 / 0, 1 / 0, -1 / 0, n = 3}, {2 ^ 40, -(2 ^ 40), 1e300, n = 3}, {dead, dead, dead, n = 3},
    {deadTransform, deadTransform, deadTransform, n = 3}, {print, print, print, n = 3}, {-1LL, 0xFFFFFFFFFFFFFFFFULL, n = 2},
    {live, live, live, n = 3}, {inside, inside, inside, n = 3},
}
local eventMeta = debug.getregistry()["vantor.event"]

-- The name the binding gives a value's type in its messages.
local function typeName(v)
    local t = type(v)
    if t == "cdata" then
        local ok, s = pcall(tostring, v)
        return ok and s:find("ULL$") and "uint64" or ok and s:find("LL$") and "int64" or "cdata"
    end
    if t == "userdata" and getmetatable(v) ~= eventMeta then return (tostring(v):match("^[^%s:]+")) end
    return t
end
local function destroyed(v) return type(v) == "userdata" and tostring(v):find("(destroyed)", 1, true) ~= nil end
local function plain(s) return (s:gsub("%p", "%%%0")) end

-- What is wrong with the error of one call, or nil. `at` = {kind, class, member, self, args}; kind is "call"
-- (args counted after self, when there is one), "new", "get" or "set" (args[1] is the value).
local function fault(at, err)
    if type(err) ~= "string" then return "a non-text error" end
    if not err:find(at.class, 1, true) then return "the class is not named" end
    if at.member and not (err:find("." .. at.member, 1, true) or err:find("'" .. at.member .. "'", 1, true)) then
        return "the member is not named"
    end
    if err:find("arguments? expected, got %d") then return nil end  -- the count of arguments
    local label, what, got = err:match(": ([^:]-): ([^:]-) expected, got (.-)$")
    if not label then what, got = err:match(": ([^:]-) expected, got (.-)$") end
    if got == "no value" then got = "nil" end
    local gone = err:match(": ([^:]-): the [^%s]+ was destroyed$")
    if at.kind == "get" or at.kind == "set" then
        if label or gone then return "a property's value is named as an argument" end
        if got and got ~= typeName(at.args[1]) then return "the value's type is misnamed" end
        return nil
    end
    if not what and not err:find("was destroyed", 1, true) then return nil end
    label = label or gone
    if not label then return "the argument is not named" end
    local value
    if label == "self" then
        if not at.hasSelf then return "a static's argument is named self" end
        value = at.self
    else
        local k = tonumber(label:match("^argument #(%d+)$"))
        if not k then return "the argument is not named" end
        if k > (at.args.n or #at.args) then return "the argument number is past those given" end
        value = at.args[k]
    end
    if gone then return not destroyed(value) and "a live argument is called destroyed" or nil end
    if got and not what:find(" in the table$") and got ~= typeName(value) then return "the argument's type is misnamed" end
    return nil
end

local calls, failed, groups, order = 0, 0, {}, {}
local function try(at, fn, ...)
    calls = calls + 1
    local ok, err = pcall(fn, ...)
    if ok then return end
    local why = fault(at, err)
    if not why then return end
    failed = failed + 1
    local shape = tostring(err):gsub(plain(at.class), "<class>")
    if at.member then shape = shape:gsub(plain(at.member), "<member>") end
    local key = why .. ": " .. shape:gsub("0x%x+", "<address>"):gsub("%d+", "<n>")
    if not groups[key] then
        groups[key] = {count = 0, example = at.kind .. " " .. at.class .. "." .. (at.member or "new") .. ": " .. tostring(err)}
        order[#order + 1] = key
    end
    groups[key].count = groups[key].count + 1
end
local function withArgs(at, fn, self)
    for _, args in ipairs(argLists) do
        at.args = args
        if at.hasSelf then
            try(at, fn, self, unpack(args, 1, args.n or #args))
        else
            try(at, fn, unpack(args, 1, args.n or #args))
        end
    end
end
-- An event's Add and Remove, given what is not a function.
local function sweepEvent(class, member, ev)
    if getmetatable(ev) ~= eventMeta then return end
    for _, args in ipairs(argLists) do
        local at = {kind = "call", class = class, member = member, self = ev, hasSelf = true, args = {args[1], n = 1}}
        try(at, ev.Add, ev, args[1])
        try(at, ev.Remove, ev, args[1])
    end
end

for _, c in ipairs(SWEEP) do
    local class = c.name
    local ct = loadstring("return " .. class)()
    for _, name in ipairs(c.statics or {}) do
        -- The class table holds the methods too; they are swept with their selves below.
        local ok, v = pcall(function() return ct[name] end)
        if c.members and c.members[name] then ok = false end
        if ok and type(v) == "function" then withArgs({kind = "call", class = class, member = name}, v) end
        if ok then sweepEvent(class, name, v) end
        -- Only fields and properties are set: a function or enumeration of the class table is a plain value.
        if rawget(ct, name) == nil then
            for _, args in ipairs(argLists) do
                try({kind = "set", class = class, member = name, args = args}, function() ct[name] = args[1] end)
            end
        end
    end
    if c.members then
        withArgs({kind = "new", class = class}, function(...) return ct(...) end)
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
                -- Indexing what is no object of ours is the language's own affair.
                local ours = type(self) == "userdata"
                local selfClass = ours and typeName(self) or class
                local at = {kind = "get", class = selfClass, member = name, args = {n = 0}}
                if ours then
                    try(at, function() return self[name] end)
                else
                    pcall(function() return self[name] end)
                end
                if method then withArgs({kind = "call", class = class, member = name, self = self, hasSelf = true}, method, self) end
            end
            if not method then
                if inst then
                    local ok, v = pcall(function() return inst[name] end)
                    if ok then sweepEvent(class, name, v) end
                end
                for _, args in ipairs(argLists) do
                    for _, self in ipairs({inst, victim}) do
                        if self then
                            local at = {kind = "set", class = typeName(self), member = name, args = args}
                            try(at, function() self[name] = args[1] end)
                        end
                    end
                end
            end
        end
    end
end
SWEPT, SWEEP_FAILED = calls, failed
table.sort(order, function(a, b) return groups[a].count > groups[b].count end)
local lines = {}
for i = 1, math.min(#order, 40) do
    local g = groups[order[i]]
    lines[#lines + 1] = string.format("%6d x %s\n         e.g. %s", g.count, order[i], g.example)
end
if #order > 40 then lines[#lines + 1] = string.format("... and %d more kinds", #order - 40) end
SWEEP_REPORT = string.format("%d of %d calls failed, in %d kinds:\n", failed, calls, #order) .. table.concat(lines, "\n")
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
    lua_getglobal(L, "SWEEP_FAILED");
    lua_getglobal(L, "SWEEP_REPORT");
    EXPECT_EQ(lua_tonumber(L, -2), 0) << lua_tostring(L, -1);
    lua_pop(L, 3);
    // The world goes on after what the calls did to it.
    for (int i = 0; i < 3; ++i) e->Frame(1.0 / 30);
}

}  // namespace
