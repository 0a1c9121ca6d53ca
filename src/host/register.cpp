/*
 * Fills the engine's class registry, each floor adding its own classes and the host floor last.
 * RunPlayer calls RegisterAllClasses right after creating the engine, before the settings are
 * applied and the start scene is loaded.
 */
#include "host/register.h"

#include "common/register.h"
#include "host/app_facade.h"
#include "host/app_view.h"
#include "host/entry.h"
#include "host/game_manager.h"
#include "host/go_util.h"
#include "host/lua_behaviour.h"
#include "host/lua_helper.h"
#include "host/lua_manager.h"
#include "host/notifications/local_notification_plugin.h"
#include "host/notifications/notification_sender.h"
#include "host/param_component.h"
#include "host/sdk_callback.h"
#include "host/sdk_interface.h"
#include "host/sound/sound_manager.h"
#include "host/thread_manager.h"
#include "host/timer_manager.h"
#include "host/ui_extract_bundle_res.h"
#include "net/register.h"
#include "resources/register.h"
#include "script/binder.h"
#include "script/register.h"
#include "ui/guide_register.h"
#include "ui/register.h"
#include "world/register.h"
#include "world/scene_component_classes.h"

namespace vantor {

// A new host class needs its own line here to be registered. The list does not depend on the
// platform: the SDKInterface variants below are registered in every run.
void RegisterHostClasses(engine::ClassRegistry& r) {
    script::Register<Main>(r);
    script::Register<DontDestroy>(r);
    script::Register<ExitListener>(r);
    script::Register<AppView>(r);
    script::Register<SocketMessage>(r);
    script::Register<LuaManager>(r);
    script::Register<ThreadManager>(r);
    script::Register<GameManager>(r);
    script::Register<LuaBehaviour>(r);
    script::Register<LuaHelper>(r);
    script::Register<SDKInterface>(r);
    script::Register<SDKInterfaceAndroid>(r);
    script::Register<SDKInterfaceDefault>(r);
    script::Register<SDKInterfaceIOS>(r);
    script::Register<SDKCallback>(r);
    script::Register<UIExtractBundleRes>(r);
    script::Register<SoundManager>(r);
    script::Register<TimerInfo>(r);
    script::Register<TimerManager>(r);
    // Registered in its own right because the sender's functions take such records.
    script::Register<NotificationInfo>(r);
    // The facade alone is registered; its back end is reached through the static functions.
    script::Register<NotificationSender>(r);
    script::Register<LocalNotificationPlugin>(r);
    script::Register<GoUtil>(r);
    // The keyed records in its lists need no line, since they cross to scripts as plain tables.
    script::Register<ParamComponent>(r);
}

void RegisterAllClasses(engine::ClassRegistry& r) {
    script::RegisterScriptClasses(r);
    RegisterCommonClasses(r);
    RegisterNetClasses(r);
    RegisterResourcesClasses(r);
    RegisterWorldClasses(r);
    RegisterSceneComponentClasses(r);
    RegisterUiClasses(r);
    RegisterGuideClasses(r);
    RegisterHostClasses(r);
}

}  // namespace vantor
