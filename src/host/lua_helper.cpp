/*
 * Finds managers and classes for scripts and invokes Lua callbacks. The manager getters share one
 * lookup by name in the Facade, repeated on each call, so no pointer is cached here.
 */
#include "host/lua_helper.h"

#include "common/app_const.h"
#include "common/facade.h"
#include "engine/core/class_registry.h"
#include "engine/core/engine.h"

namespace vantor {

namespace {
engine::Object* Manager(const char* name) {
    auto* f = Facade::Instance();
    return f ? f->Lookup(name) : nullptr;
}
}  // namespace

const engine::ClassInfo* LuaHelper::GetType(const std::string& classname) {
    auto* e = engine::Engine::Current();
    // Null means either that no engine is current or that the class is unknown.
    return e ? e->classes().Find(classname) : nullptr;
}

engine::Object* LuaHelper::GetResManager() {
    return Manager(ManagerName::Resource);
}
engine::Object* LuaHelper::GetNetManager() {
    return Manager(ManagerName::Network);
}
engine::Object* LuaHelper::GetSoundManager() {
    return Manager(ManagerName::Sound);
}
engine::Object* LuaHelper::GetPoolManager() {
    return Manager(ManagerName::ObjectPool);
}
engine::Object* LuaHelper::GetGameManager() {
    return Manager(ManagerName::Game);
}

void LuaHelper::OnCallLuaFunc(const std::shared_ptr<ByteBuffer>& data, const script::LuaFunction& func) {
    // The cast shares ownership with data instead of creating a second owner of the buffer.
    if (func) func.Call(std::static_pointer_cast<engine::Object>(data));
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const script::LuaFunction& func) {
    // The text is handed over as it is; nothing parses it here.
    if (func) func.Call(data);
}

}  // namespace vantor
