#include "common/loom.h"

#include <thread>

#include "engine/core/guard.h"
#include "engine/core/thread_pool.h"
#include "engine/scene/scene.h"

namespace vantor {

namespace {
/// The live queue of the running engine.
struct LoomSlot : engine::Service {
    explicit LoomSlot(engine::Engine&) {}
    std::atomic<Loom*> current{nullptr};
    bool initialized = false;
};
LoomSlot* Slot() {
    auto* e = engine::Engine::Current();
    return e ? &e->Get<LoomSlot>() : nullptr;
}
}  // namespace

void Loom::Initialize() {
    auto* e = engine::Engine::Current();
    if (!e || !e->device().playing) return;
    auto& slot = e->Get<LoomSlot>();
    if (slot.initialized) return;
    slot.initialized = true;
    auto* o = e->scene().Create("Loom");
    o->SetKeepOnLoad(true);
    o->AddComponent<Loom>();
}

Loom* Loom::Current() {
    Initialize();
    auto* s = Slot();
    return s ? s->current.load() : nullptr;
}

void Loom::Awake() {
    auto& slot = engine().Get<LoomSlot>();
    slot.current = this;
    slot.initialized = true;
}

void Loom::OnDisable() {
    auto& slot = engine().Get<LoomSlot>();
    Loom* self = this;
    slot.current.compare_exchange_strong(self, nullptr);
}

void Loom::QueueOnMainThread(std::function<void()> action, float time) {
    auto* s = Slot();
    Loom* q = s ? s->current.load() : nullptr;
    if (!q) return;
    if (time == 0) {
        std::lock_guard lock(q->actionsLock_);
        q->_actions.push_back(std::move(action));
    } else {
        std::lock_guard lock(q->delayedLock_);
        q->_delayed.push_back({time, std::move(action)});
    }
}

void Loom::RunAsync(std::function<void()> action) {
    Initialize();
    // Testing for a free slot and taking it is one step, so two callers cannot both take the last one.
    for (int running = numThreads.load();;) {
        if (running >= maxThreads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            running = numThreads.load();
        } else if (numThreads.compare_exchange_weak(running, running + 1)) {
            break;
        }
    }
    auto* e = engine::Engine::Current();
    if (!e) {
        --numThreads;
        return;
    }
    e->Get<engine::ThreadPool>().Queue([a = std::move(action)] { RunAction(a); });
}

void Loom::RunAction(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        // Errors of pool actions are swallowed; the running count is always given back.
    }
    --numThreads;
}

void Loom::Update() {
    std::vector<std::function<void()>> current;
    {
        std::lock_guard lock(actionsLock_);
        current.swap(_actions);
    }
    // A failing action is logged and the others of this frame still run.
    for (auto& a : current) engine::Guarded(engine(), "Loom action", a);

    std::vector<DelayedQueueItem> due;
    {
        std::lock_guard lock(delayedLock_);
        double now = engine().time().time;
        for (auto it = _delayed.begin(); it != _delayed.end();) {
            if (it->time <= now) {
                due.push_back(std::move(*it));
                it = _delayed.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& d : due) engine::Guarded(engine(), "Loom action", d.action);
}

}  // namespace vantor
