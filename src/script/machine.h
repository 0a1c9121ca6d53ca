#pragma once
// The Lua virtual machine and what the host asks of it: the native libraries, the bound classes, the file loader,
// calls by name, the per-frame script events and the routine functions.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "script/function.h"
#include "script/loader.h"

namespace engine {
class ClassRegistry;
class Component;
}  // namespace engine

namespace script {

class Machine {
  public:
    explicit Machine(engine::Engine& engine);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    /// The machine that owns a state (or one of its threads).
    static Machine* From(lua_State* L);

    lua_State* state() const { return L_; }
    engine::Engine& engine() const { return engine_; }
    Loader& loader() { return loader_; }
    bool closed() const { return L_ == nullptr; }
    /// Watched by references into this machine: empty once it closed.
    std::weak_ptr<lua_State*> AliveToken() const { return alive_; }

    /// The binding layer's own debug log (missing functions and the like).
    void SetDebugLog(bool on) { debugLog_ = on; }

    /// Opens the native libraries in order: pb and protobuf_c (when the build has them), lpeg, bit,
    /// socket.core, then cjson and cjson.safe into the loaded-modules table.
    void OpenNativeLibraries();
    /// Installs every registered class that the scripts see, and the `Engine` table's frame events.
    void InstallClasses(const engine::ClassRegistry& classes);
    /// Registers the routine-control functions and runs their support chunk; routines run on `host`.
    void InstallRoutines(engine::Component* host);
    /// Starts the machine: the loader serves `require`, `dofile` and `loadfile`.
    void Start();
    bool started() const { return started_; }

    /// Runs a chunk by name through the loader. Errors are logged and reported; returns success.
    bool DoFile(const std::string& name);
    bool DoString(const std::string& code, const std::string& chunkName = "=chunk");
    /// Looks up a function by global name (dots reach into tables) and calls it; nullopt when it is missing.
    std::optional<std::vector<Value>> CallFunction(const std::string& name, std::span<const Value> args = {});
    LuaFunction GetFunction(const std::string& name);
    void FullGC();
    /// Disposes the machine; references that outlive it do nothing. Not while it runs (see running()).
    void Close();

    /// Whether a call into the scripts is under way: a script that destroys what owns the machine is still running,
    /// so the owner closes it only once Lua has returned.
    bool running() const { return callDepth_ > 0; }
    /// Counts one call into the scripts for as long as it lives.
    class CallScope {
      public:
        explicit CallScope(Machine* m) : m_(m) {
            if (m_) ++m_->callDepth_;
        }
        ~CallScope() {
            if (m_) --m_->callDepth_;
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

      private:
        Machine* m_;
    };

    /// The scripts' per-frame events, raised by the frame driver.
    engine::Event<float, float> update;
    engine::Event<> lateUpdate;
    engine::Event<float> fixedUpdate;

    // Routines started by scripts (WrapLuaCoroutine).
    int StartLuaRoutine(int fnIdx, int nargs);
    void StopLuaRoutine(int id);
    void StopAllLuaRoutines();
    bool LuaRoutineRunning(int id) const { return routines_.count(id) != 0; }
    std::size_t luaRoutineCount() const { return routines_.size(); }

  private:
    friend class LuaRef;
    engine::Routine RunLuaRoutine(LuaRef thread, int id, int nargs);
    /// Pushes the value at a dotted global path (nil when any step is missing).
    void PushPath(const std::string& name);

    engine::Engine& engine_;
    lua_State* L_ = nullptr;
    int callDepth_ = 0;
    std::shared_ptr<lua_State*> alive_;  // LuaRef cells watch this
    Loader loader_;
    bool debugLog_ = true;
    bool started_ = false;
    engine::Ref<engine::Component> routineHost_;
    std::map<int, engine::RoutineHandle> routines_;
    int nextRoutine_ = 0;
};

}  // namespace script
