/*
 * Fills a class registry with the types that Lua scripts may use: the core scene types and the
 * binding layer's own directly, the rest through three helpers that receive the same registry.
 * Machine::InstallClasses installs what a registry holds, so this has to run before it.
 */
#include "script/register.h"

#include "engine/assets/text_asset.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "script/binder.h"
#include "script/engine_api.h"
#include "script/frame_driver.h"

namespace script {

// The three helpers are not declared in register.h, so these declarations must match the
// definitions in namespace and parameters, or the link fails.
void RegisterMediaScriptClasses(engine::ClassRegistry& r);             // register_media.cpp
void RegisterTilemapScriptClasses(engine::ClassRegistry& r);           // register_tilemap.cpp
void RegisterPhysicsAnimationScriptClasses(engine::ClassRegistry& r);  // register_physics_animation.cpp

void RegisterScriptClasses(engine::ClassRegistry& r) {
    Register<engine::Object>(r);
    Register<engine::SceneObject>(r);
    Register<engine::Component>(r);
    Register<engine::Transform>(r);
    Register<engine::TextAsset>(r);
    Register<engine::Template>(r);
    Register<EngineApi>(r);
    Register<TimeApi>(r);
    Register<LuaLooper>(r);
    RegisterMediaScriptClasses(r);
    RegisterTilemapScriptClasses(r);
    RegisterPhysicsAnimationScriptClasses(r);
}

}  // namespace script
