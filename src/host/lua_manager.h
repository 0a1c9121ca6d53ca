#pragma once
// The Lua host: the first manager that start-up adds. It owns the virtual machine, opens the native libraries,
// installs the bindings and the routine functions, and at the hand-over sets the search paths, registers the Lua
// bundles, starts the machine, runs "Main.lua" and adds the frame driver.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/base.h"
#include "common/lua_host.h"
#include "host/lua_loader.h"
#include "script/frame_driver.h"
#include "script/machine.h"

namespace vantor {

class LuaManager : public Manager, public ILuaHost {
    VANTOR_CLASS(LuaManager, Manager, "LuaManager")

  public:
    LuaManager();
    ~LuaManager() override;

    void Awake() override;
    /// Search paths, Lua bundles, machine start, "Main.lua" and its global Main, frame driver.
    void InitStart();
    /// Runs a chunk by name (the loader resolves it).
    void DoFile(const std::string& filename);
    std::optional<std::vector<script::Value>> CallFunction(const std::string& funcName,
                                                           std::span<const script::Value> args) override;
    void LuaGC() override;
    /// Destroys the frame driver and disposes the machine.
    void Close();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    script::Machine* lua() const { return lua_.get(); }
    LuaLoader* loader() const { return loader_.get(); }
    script::LuaLooper* loop() const { return loop_.Get(); }

  private:
    void RegisterLuaBundles();
    void CallGlobal(const char* name, std::span<const script::Value> args);
    std::unique_ptr<script::Machine> lua_;
    std::unique_ptr<LuaLoader> loader_;
    engine::Ref<script::LuaLooper> loop_;
};

template <class C>
void LuaManager::Describe(C& c) {
    c.Method("InitStart", &LuaManager::InitStart);
    c.Method("DoFile", &LuaManager::DoFile);
    c.Method("CallFunction", [](LuaManager& m, const std::string& name, const script::VarArgs& args) {
        return m.CallFunction(name, args.values);
    });
    c.Method("LuaGC", &LuaManager::LuaGC);
    // Called from a script, Close takes effect once Lua has returned.
    c.Method("Close", [](LuaManager& m) {
        engine::Ref<LuaManager> self(&m);
        m.engine().Post([self] {
            if (auto* l = self.Get()) l->Close();
        });
    });
}

}  // namespace vantor
