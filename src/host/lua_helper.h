#pragma once
// Manager lookups and two callback invokers for the scripts and for host code.
#include <memory>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "net/byte_buffer.h"
#include "script/function.h"

namespace vantor {

class LuaHelper {
    VANTOR_STATIC_CLASS(LuaHelper, "LuaHelper")

  public:
    /// The class of that full name among the program's own classes (its class table), or null.
    static const engine::ClassInfo* GetType(const std::string& classname);
    static engine::Object* GetResManager();
    static engine::Object* GetNetManager();
    static engine::Object* GetSoundManager();
    static engine::Object* GetPoolManager();
    static engine::Object* GetGameManager();
    /// Calls func with the byte buffer, when func is set.
    static void OnCallLuaFunc(const std::shared_ptr<ByteBuffer>& data, const script::LuaFunction& func);
    /// Calls func with the text, when func is set.
    static void OnJsonCallFunc(const std::string& data, const script::LuaFunction& func);
};

template <class C>
void LuaHelper::Describe(C& c) {
    c.Static("GetType", &LuaHelper::GetType);
    c.Static("GetResManager", &LuaHelper::GetResManager);
    c.Static("GetNetManager", &LuaHelper::GetNetManager);
    c.Static("GetSoundManager", &LuaHelper::GetSoundManager);
    c.Static("GetPoolManager", &LuaHelper::GetPoolManager);
    c.Static("GetGameManager", &LuaHelper::GetGameManager);
    c.Static("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc);
    c.Static("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc);
}

}  // namespace vantor
