#include "host/register.h"

#include "common/register.h"
#include "host/app_facade.h"
#include "host/app_view.h"
#include "host/entry.h"
#include "host/game_manager.h"
#include "host/lua_manager.h"
#include "net/register.h"
#include "script/binder.h"
#include "script/register.h"

namespace vantor {

void RegisterHostClasses(engine::ClassRegistry& r) {
    script::Register<Main>(r);
    script::Register<DontDestroy>(r);
    script::Register<AppView>(r);
    script::Register<SocketMessage>(r);
    script::Register<LuaManager>(r);
    script::Register<GameManager>(r);
}

void RegisterAllClasses(engine::ClassRegistry& r) {
    script::RegisterScriptClasses(r);
    RegisterCommonClasses(r);
    RegisterNetClasses(r);
    RegisterHostClasses(r);
}

}  // namespace vantor
