#include "host/app_facade.h"

#include "common/app_const.h"
#include "common/object_pool_manager.h"
#include "common/util.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "host/app_view.h"
#include "host/game_manager.h"
#include "host/lua_manager.h"
#include "host/sound/sound_manager.h"
#include "host/thread_manager.h"
#include "host/timer_manager.h"
#include "net/network_manager.h"
#include "resources/resource_manager.h"

namespace vantor {

AppFacade& AppFacade::Instance() {
    return static_cast<AppFacade&>(
        Facade::Install([]() -> std::unique_ptr<Facade> { return std::make_unique<AppFacade>(); }));
}

void AppFacade::InitFramework() {
    Facade::InitFramework();
    RegisterCommand<StartUpCommand>(NotiConst::START_UP);
}

void AppFacade::StartUp() {
    SendMessageCommand(NotiConst::START_UP);
    RemoveCommand(NotiConst::START_UP);
}

void StartUpCommand::Execute(const IMessage&) {
    auto* e = engine::Engine::Current();
    if (auto* gen = e->scene().Find("GlobalGenerator")) gen->AddComponent<AppView>();
    auto& f = AppFacade::Instance();
    f.RegisterCommand<SocketCommand>(NotiConst::DISPATCH_MESSAGE);
    // Each manager's creation step runs inside its AddManager, so a later one may rely on an earlier one.
    f.AddManager<LuaManager>(ManagerName::Lua);
    f.AddManager<SoundManager>(ManagerName::Sound);
    f.AddManager<TimerManager>(ManagerName::Timer);
    f.AddManager<NetworkManager>(ManagerName::Network);
    f.AddManager<ResourceManager>(ManagerName::Resource);
    f.AddManager<ThreadManager>(ManagerName::Thread);
    f.AddManager<ObjectPoolManager>(ManagerName::ObjectPool);
    f.AddManager<GameManager>(ManagerName::Game);
}

void SocketCommand::Execute(const IMessage& message) {
    auto* o = message.Body().AsObject();
    auto* m = o ? o->As<SocketMessage>() : nullptr;
    if (!m) return;
    script::Value args[] = {script::Value(static_cast<double>(m->key)), script::Value(m->buffer)};
    Util::CallMethod("Network", "OnSocket", args);
}

}  // namespace vantor
