/*
 * Finds or makes the component that passes platform messages to a script function, and remembers
 * it per engine.
 */
#include "host/sdk_callback.h"

#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vantor {

namespace {
struct CallbackSlot : engine::Service {
    std::mutex mutex;  // the platform side may ask from its own thread
    engine::Ref<SDKCallback> instance;
};
}  // namespace

SDKCallback* SDKCallback::Instance() {
    auto* e = engine::Engine::Current();
    if (!e) return nullptr;
    auto& slot = e->Get<CallbackSlot>();
    // Held through search and creation, so two callers at once cannot each make an object.
    std::lock_guard lock(slot.mutex);
    if (auto* live = slot.instance.Get()) return live;
    SDKCallback* cb = nullptr;
    if (auto* found = e->scene().Find(CALLBACK_NAME)) {
        cb = found->GetComponent<SDKCallback>();
        if (!cb) cb = found->AddComponent<SDKCallback>();
    } else {
        auto* o = e->scene().Create(CALLBACK_NAME);
        o->SetKeepOnLoad(true);
        cb = o->AddComponent<SDKCallback>();
    }
    slot.instance = engine::Ref<SDKCallback>(cb);
    return cb;
}

void SDKCallback::SDKCallMessage(const std::string& param) {
    // Only the first '~' splits: "pay~ok~1" gives key "pay" and data "ok~1"; a message without one
    // is dropped.
    auto at = param.find('~');
    if (at == std::string::npos) return;
    SDKCallResult(param.substr(0, at), param.substr(at + 1));
}

void SDKCallback::SDKCallResult(const std::string& key, const std::string& data) {
    // With no function set, the message is dropped.
    if (callbackFunc) callbackFunc.Call(key, data);
}

void SDKCallback::OnDestroy() {
    callbackFunc.Reset();
}

}  // namespace vantor
