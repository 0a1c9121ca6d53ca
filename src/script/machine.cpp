/*
 * Builds a Lua state, connects it to the engine and runs script coroutines as engine routines. The
 * constructor puts the machine, the type tables and the traceback handler in the registry, from
 * which C functions get back to the machine through From. Host calls such as DoString and
 * CallFunction go through LuaFunction::ProtectedCall and restore the stack height they found.
 * Start adds the loader to require, so it has to run before scripts that require chunks from it.
 * RunLuaRoutine turns what a coroutine yields into an engine wait, and Close shuts everything down
 * in a fixed order.
 */
#include "script/machine.h"

#include <fmt/format.h>

#include "engine/core/class_registry.h"
#include "engine/scene/component.h"
#include "script/accessor.h"
#include "script/registry_keys.h"

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_bit(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
#ifdef VANTOR_HAVE_LUA_PB
int luaopen_pb(lua_State* L);
#endif
#ifdef VANTOR_HAVE_LUA_PROTOBUF_C
int luaopen_protobuf_c(lua_State* L);
#endif
}

namespace script {

namespace {

constexpr const char* kInt64Chunk = R"(
local ffi = require "ffi"
local i64, u64, istype = ffi.typeof("int64_t"), ffi.typeof("uint64_t"), ffi.istype
return i64, u64, function(v)
  if istype(i64, v) then return 1 elseif istype(u64, v) then return 2 end
  return 0
end
)";

// The first word each function yields is the wait kind that RunLuaRoutine compares against, so the
// two must change together.
constexpr const char* kRoutineChunk = R"(
local yield = coroutine.yield
function WaitForSeconds(t) return yield("seconds", t) end
function WaitForFixedUpdate() return yield("fixed") end
function WaitForEndOfFrame() return yield("endofframe") end
function Yield(v) return yield("yield", v) end
)";

// Pops the value on top of the stack and stores it under the address of key, not its text, so it
// cannot collide with string keys in the registry.
void SetRegistry(lua_State* L, const char* key) {
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

int Traceback(lua_State* L) {
    const char* msg = lua_tostring(L, 1);
    if (!msg) {
        // An error object with a __tostring method is reported by that text alone, without a
        // traceback.
        if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1)) return 1;
        msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 leaves this handler out of the trace, which then starts at the function that raised
    // the error.
    luaL_traceback(L, L, msg, 1);
    return 1;
}

int Print(lua_State* L) {
    std::string out;
    int n = lua_gettop(L);
    // The global tostring is looked up on each call, so __tostring methods and a script's
    // replacement of it take effect.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        std::size_t len = 0;
        const char* s = lua_tolstring(L, -1, &len);
        if (i > 1) out += '\t';
        if (s) out.append(s, len);
        lua_pop(L, 1);
    }
    engine::GetLogger().Write(engine::LogType::Log, out);
    return 0;
}

/// package.loaders entry: chunks from the search paths and the Lua bundles.
int Searcher(lua_State* L) {
    auto* m = Machine::From(L);
    std::string name = luaL_checkstring(L, 1);
    auto found = m->loader().Read(name);
    if (!found) {
        // A searcher reports a miss by returning text; require adds it to its error message and
        // goes on to the next searcher. A chunk that is found but does not compile raises an error
        // instead, which ends the search.
        lua_pushfstring(L, "\n\tno file '%s' in the Lua search paths or bundles", name.c_str());
        return 1;
    }
    std::string chunk = "@" + found->second;
    if (luaL_loadbuffer(L, found->first.data(), found->first.size(), chunk.c_str()) != 0) return lua_error(L);
    return 1;
}

int DoFileFn(lua_State* L) {
    auto* m = Machine::From(L);
    std::string name = luaL_checkstring(L, 1);
    auto found = m->loader().Read(name);
    if (!found) return luaL_error(L, "cannot open %s", name.c_str());
    std::string chunk = "@" + found->second;
    if (luaL_loadbuffer(L, found->first.data(), found->first.size(), chunk.c_str()) != 0) return lua_error(L);
    // base counts the loaded chunk, which the call replaces with its results. With the name at 1
    // and the chunk at 2, three results end at 4, and 4 - 2 + 1 gives 3.
    int base = lua_gettop(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base + 1;
}

int LoadFileFn(lua_State* L) {
    auto* m = Machine::From(L);
    std::string name = luaL_checkstring(L, 1);
    auto found = m->loader().Read(name);
    if (!found) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot open %s", name.c_str());
        return 2;
    }
    std::string chunk = "@" + found->second;
    if (luaL_loadbuffer(L, found->first.data(), found->first.size(), chunk.c_str()) != 0) {
        // The load left its message on top; nil goes beneath it, so the script receives nil and
        // the message rather than an error.
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

int WrapLuaCoroutine(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    auto* m = Machine::From(L);
    int id = m->StartLuaRoutine(1, lua_gettop(L) - 1);
    lua_pushinteger(L, id);
    return 1;
}
int StopCoroutine(lua_State* L) {
    if (lua_isnumber(L, 1)) Machine::From(L)->StopLuaRoutine(static_cast<int>(lua_tointeger(L, 1)));
    return 0;
}
int StopAllCoroutines(lua_State* L) {
    Machine::From(L)->StopAllLuaRoutines();
    return 0;
}

}  // namespace

Machine::Machine(engine::Engine& engine) : engine_(engine) {
    L_ = luaL_newstate();
    if (!L_) throw std::runtime_error("the Lua machine could not be created");
    // LuaRefs hold this token weakly and read the state through it, so clearing it in Close cuts
    // them all off at once.
    alive_ = std::make_shared<lua_State*>(L_);
    luaL_openlibs(L_);
    lua_pushlightuserdata(L_, this);
    SetRegistry(L_, &keys::kMachine);
    lua_newtable(L_);
    SetRegistry(L_, &keys::kMetatables);
    lua_newtable(L_);  // the object cache: one Lua value per object, weak so that Lua may collect it
    lua_createtable(L_, 0, 1);
    lua_pushstring(L_, "v");
    lua_setfield(L_, -2, "__mode");
    lua_setmetatable(L_, -2);
    SetRegistry(L_, &keys::kObjects);
    lua_pushcfunction(L_, Traceback);
    SetRegistry(L_, &keys::kTraceback);
    if (luaL_loadstring(L_, kInt64Chunk) != 0 || lua_pcall(L_, 0, 3, 0) != 0)
        throw std::runtime_error(std::string("the Lua machine could not start: ") + lua_tostring(L_, -1));
    // The chunk's three results are stored from the top down: the function first, then the
    // unsigned type, then the signed one.
    SetRegistry(L_, &keys::kInt64Kind);
    SetRegistry(L_, &keys::kUInt64Type);
    SetRegistry(L_, &keys::kInt64Type);
    lua_pushcfunction(L_, Print);
    lua_setglobal(L_, "print");
}

Machine::~Machine() {
    Close();
}

// Coroutines share the registry of their main state, so this also works with the lua_State of a
// running coroutine.
Machine* Machine::From(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&keys::kMachine));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* m = static_cast<Machine*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return m;
}

void Machine::OpenNativeLibraries() {
    auto open = [this](lua_CFunction fn, const char* name) {
        lua_pushcfunction(L_, fn);
        lua_pushstring(L_, name);
        // The opener's result is discarded, so a library opened this way has to register itself. A
        // failure is logged and the remaining libraries still open.
        if (lua_pcall(L_, 1, 0, 0) != 0) {
            engine::LogError("Lua library {} failed to open: {}", name, lua_tostring(L_, -1));
            lua_pop(L_, 1);
        }
    };
#ifdef VANTOR_HAVE_LUA_PB
    open(luaopen_pb, "pb");
#endif
#ifdef VANTOR_HAVE_LUA_PROTOBUF_C
    open(luaopen_protobuf_c, "protobuf.c");
#endif
    open(luaopen_lpeg, "lpeg");
    open(luaopen_bit, "bit");
    open(luaopen_socket_core, "socket.core");
    lua_getfield(L_, LUA_REGISTRYINDEX, "_LOADED");
    struct Opener {
        lua_CFunction fn;
        const char* name;
    };
    // These openers' results are stored in _LOADED, the table behind package.loaded, so require
    // finds them there without a search.
    for (auto [fn, name] : {Opener{luaopen_cjson, "cjson"}, Opener{luaopen_cjson_safe, "cjson.safe"}}) {
        lua_pushcfunction(L_, fn);
        if (lua_pcall(L_, 0, 1, 0) != 0) {
            engine::LogError("Lua library {} failed to open: {}", name, lua_tostring(L_, -1));
            lua_pop(L_, 1);
            continue;
        }
        lua_setfield(L_, -2, name);
    }
    // This empties the whole stack, so the method must not be called while a caller still has
    // values on it.
    lua_settop(L_, 0);
}

void Machine::InstallClasses(const engine::ClassRegistry& classes) {
    for (auto* info : classes.All())
        if (info->scripted && info->bindScript) info->bindScript(L_);
    // The scripts' frame events live on the machine; the `Engine` table carries them.
    lua_getglobal(L_, "Engine");
    // If binding the classes left no Engine table, one is made here so that the events have a
    // place to go.
    if (!lua_istable(L_, -1)) {
        lua_pop(L_, 1);
        lua_newtable(L_);
        lua_pushvalue(L_, -1);
        lua_setglobal(L_, "Engine");
    }
    lua_pushstring(L_, "Update");
    PushEventProxy(L_, &update, EventOpsOf<float, float>(), 0, "Engine.Update");
    // The raw store bypasses any __newindex on the Engine table.
    lua_rawset(L_, -3);
    lua_pushstring(L_, "LateUpdate");
    PushEventProxy(L_, &lateUpdate, EventOpsOf<>(), 0, "Engine.LateUpdate");
    lua_rawset(L_, -3);
    lua_pushstring(L_, "FixedUpdate");
    PushEventProxy(L_, &fixedUpdate, EventOpsOf<float>(), 0, "Engine.FixedUpdate");
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
}

void Machine::InstallRoutines(engine::Component* host) {
    routineHost_ = host;
    lua_register(L_, "WrapLuaCoroutine", WrapLuaCoroutine);
    lua_register(L_, "StopCoroutine", StopCoroutine);
    lua_register(L_, "StopAllCoroutines", StopAllCoroutines);
    DoString(kRoutineChunk, "=routines");
}

void Machine::Start() {
    // A second run would insert the searcher twice.
    if (started_) return;
    started_ = true;
    // Our searcher goes right after the preload one, so chunks come from the paths and bundles.
    lua_getglobal(L_, "package");
    lua_getfield(L_, -1, "loaders");
    int n = static_cast<int>(lua_objlen(L_, -1));
    // Entries move up from the last one down, so none is overwritten before it is copied: with
    // four loaders, 4 goes to 5, 3 to 4 and 2 to 3, which frees slot 2.
    for (int i = n; i >= 2; --i) {
        lua_rawgeti(L_, -1, i);
        lua_rawseti(L_, -2, i + 1);
    }
    lua_pushcfunction(L_, Searcher);
    lua_rawseti(L_, -2, 2);
    lua_pop(L_, 2);
    lua_register(L_, "dofile", DoFileFn);
    lua_register(L_, "loadfile", LoadFileFn);
}

bool Machine::DoFile(const std::string& name) {
    if (!L_) return false;
    auto found = loader_.Read(name);
    if (!found) {
        engine::LogError("[Lua] cannot open {}", name);
        return false;
    }
    return DoString(found->first, "@" + found->second);
}

bool Machine::DoString(const std::string& code, const std::string& chunkName) {
    if (!L_) return false;
    int top = lua_gettop(L_);
    if (luaL_loadbuffer(L_, code.data(), code.size(), chunkName.c_str()) != 0) {
        std::string err = lua_tostring(L_, -1);
        lua_settop(L_, top);
        // ProtectedCall reports errors raised while running; a chunk that does not compile never
        // gets there, so it is reported here.
        engine_.ReportUncaught("Lua", err);
        return false;
    }
    bool ok = LuaFunction::ProtectedCall(L_, 0, 0);
    lua_settop(L_, top);
    return ok;
}

// Walks a dotted name from the globals, so "Game.UI.Open" reads Game, then UI, then Open. It
// leaves exactly one value on the stack, nil if a step before the last is not a table.
void Machine::PushPath(const std::string& name) {
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    for (;;) {
        auto dot = name.find('.', start);
        std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!lua_istable(L_, -1)) {
            lua_pop(L_, 1);
            lua_pushnil(L_);
            return;
        }
        lua_getfield(L_, -1, part.c_str());
        lua_remove(L_, -2);
        if (dot == std::string::npos) return;
        start = dot + 1;
    }
}

LuaFunction Machine::GetFunction(const std::string& name) {
    if (!L_) return {};
    int top = lua_gettop(L_);
    PushPath(name);
    LuaFunction f;
    if (lua_isfunction(L_, -1)) f = LuaFunction(L_, -1);
    lua_settop(L_, top);
    return f;
}

std::optional<std::vector<Value>> Machine::CallFunction(const std::string& name, std::span<const Value> args) {
    if (!L_) return std::nullopt;
    int top = lua_gettop(L_);
    PushPath(name);
    if (!lua_isfunction(L_, -1)) {
        lua_settop(L_, top);
        if (debugLog_) engine::LogWarning("[Lua] function {} not found", name);
        return std::nullopt;
    }
    for (auto& a : args) Stack<Value>::Push(L_, a);
    std::vector<Value> results;
    // A failed call gives an empty list, just like a function that returns nothing; nullopt means
    // that the machine is closed or the function was not found.
    if (LuaFunction::ProtectedCall(L_, static_cast<int>(args.size()), LUA_MULTRET)) {
        // The call replaced the function and its arguments, so the results start right above the
        // old top. They are converted before the stack is cut back.
        for (int i = top + 1; i <= lua_gettop(L_); ++i) results.push_back(Stack<Value>::Check(L_, i, Site{"results"}));
    }
    lua_settop(L_, top);
    return results;
}

void Machine::FullGC() {
    if (L_) lua_gc(L_, LUA_GCCOLLECT, 0);
}

void Machine::Close() {
    if (!L_) return;
    // Routines and event handlers go first, while the state is open and their Lua references can
    // still be released.
    StopAllLuaRoutines();
    update.Clear();
    lateUpdate.Clear();
    fixedUpdate.Clear();
    *alive_ = nullptr;
    alive_.reset();
    // L_ is cleared before lua_close, so a finalizer that calls back into the machine finds it
    // already closed.
    lua_State* L = std::exchange(L_, nullptr);
    lua_close(L);
}

// ---- routines ----

int Machine::StartLuaRoutine(int fnIdx, int nargs) {
    lua_State* co = lua_newthread(L_);
    // The reference keeps the thread from being collected while it is suspended and on no stack.
    LuaRef thread(L_, -1);
    lua_pop(L_, 1);
    lua_pushvalue(L_, fnIdx);
    for (int i = 1; i <= nargs; ++i) lua_pushvalue(L_, fnIdx + i);
    lua_xmove(L_, co, nargs + 1);
    int id = ++nextRoutine_;
    auto* host = routineHost_.Get();
    // The entry exists before the routine starts. If the routine finishes inside StartRoutine, its
    // cleanup removes the entry, and the check below then avoids putting a finished id back.
    routines_[id] = {};
    auto h = host ? host->StartRoutine(RunLuaRoutine(std::move(thread), id, nargs))
                  : engine_.StartRoutine(nullptr, RunLuaRoutine(std::move(thread), id, nargs));
    if (routines_.count(id)) routines_[id] = h;
    return id;
}

void Machine::StopLuaRoutine(int id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    // The handle is copied and the entry erased before stopping, because destroying the routine
    // also erases its id and would invalidate the iterator.
    auto h = it->second;
    routines_.erase(it);
    engine_.StopRoutine(h);
}

void Machine::StopAllLuaRoutines() {
    // The map is moved out first, so routines that erase their ids as they stop do not alter the
    // map being walked.
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& [id, h] : all) engine_.StopRoutine(h);
}

engine::Routine Machine::RunLuaRoutine(LuaRef thread, int id, int nargs) {
    // Removes the id however the coroutine ends: by finishing, by an error or by being stopped.
    // The token check avoids using the machine after it closed.
    struct Done {
        Machine* m;
        int id;
        std::weak_ptr<lua_State*> alive;
        ~Done() {
            if (auto a = alive.lock(); a && *a) m->routines_.erase(id);
        }
    } done{this, id, alive_};
    for (;;) {
        // The state is fetched anew on each turn, since the machine may have closed during the
        // wait.
        lua_State* L = thread.State();
        if (!L) co_return;
        thread.Push(L);
        lua_State* co = lua_tothread(L, -1);
        lua_pop(L, 1);
        int status = 0;
        {
            CallScope call(this);
            status = lua_resume(co, nargs);
        }
        // Only the first resume passes arguments; later ones pass none, so the script's yield
        // returns nothing.
        nargs = 0;
        if (status == 0) co_return;
        if (status != LUA_YIELD) {
            const char* msg = lua_tostring(co, -1);
            // A failed coroutine keeps its stack, so the trace can still be read from it; level 0
            // is the function that failed.
            luaL_traceback(L, co, msg ? msg : "error in routine", 0);
            std::string err = lua_tostring(L, -1);
            lua_pop(L, 1);
            engine_.ReportUncaught("Lua routine", err);
            co_return;
        }
        // A bare coroutine.yield() has no word in slot 1 and counts as "yield", a wait of one
        // frame. Yield(7) puts 7 in slot 2 and waits for routine 7.
        std::string kind = lua_type(co, 1) == LUA_TSTRING ? lua_tostring(co, 1) : "yield";
        double amount = lua_isnumber(co, 2) ? lua_tonumber(co, 2) : 0;
        bool waitsForRoutine = kind == "yield" && lua_isnumber(co, 2);
        // The yielded values are cleared only after kind and amount have been copied out of them.
        lua_settop(co, 0);
        if (kind == "seconds") {
            co_await engine::Seconds(amount);
        } else if (kind == "fixed") {
            co_await engine::FixedStep();
        } else if (kind == "endofframe") {
            co_await engine::EndOfFrame();
        } else if (waitsForRoutine) {
            int other = static_cast<int>(amount);
            // At least one frame passes even if the other routine has already ended.
            do co_await engine::NextFrame();
            while (!closed() && LuaRoutineRunning(other));
        } else {
            co_await engine::NextFrame();
        }
    }
}

}  // namespace script
