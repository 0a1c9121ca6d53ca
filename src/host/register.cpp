#include "host/register.h"

#include "common/register.h"
#include "host/app_facade.h"
#include "host/app_view.h"
#include "host/entry.h"
#include "host/game_manager.h"
#include "host/lua_behaviour.h"
#include "host/lua_helper.h"
#include "host/lua_manager.h"
#include "script/binder.h"
#include "script/register.h"
#include "world/scene_component_classes.h"

namespace vantor {

void RegisterHostClasses(engine::ClassRegistry& r) {
    script::Register<Main>(r);
    script::Register<DontDestroy>(r);
    script::Register<ExitListener>(r);
    script::Register<AppView>(r);
    script::Register<SocketMessage>(r);
    script::Register<LuaManager>(r);
    script::Register<GameManager>(r);
    script::Register<LuaBehaviour>(r);
    script::Register<LuaHelper>(r);
}

void RegisterAllClasses(engine::ClassRegistry& r) {
    script::RegisterScriptClasses(r);
    RegisterCommonClasses(r);
    RegisterSceneComponentClasses(r);
    RegisterHostClasses(r);
}

}  // namespace vantor
