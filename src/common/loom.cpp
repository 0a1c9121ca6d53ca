#include "common/loom.h"

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/engine.h"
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

namespace {
/// How many of the engine's background actions run now. Shared with the actions, which give their place back on
/// a pool thread, whatever the order in which the engine's singletons go.
struct RunningActions : engine::Service {
    std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
};
}  // namespace

int Loom::RunningCount() {
    auto* running = engine::CurrentService<RunningActions>();
    return running ? running->count->load() : 0;
}

void Loom::RunAsync(std::function<void()> action) {
    Initialize();
    auto* e = engine::Engine::Current();
    if (!e) return;
    auto count = e->Get<RunningActions>().count;
    // Testing for a free slot and taking it is one step, so two callers cannot both take the last one.
    for (int running = count->load();;) {
        if (running >= maxThreads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            running = count->load();
        } else if (count->compare_exchange_weak(running, running + 1)) {
            break;
        }
    }
    e->Get<engine::ThreadPool>().Queue([a = std::move(action), count] {
        RunAction(a);
        --*count;
    });
}

void Loom::RunAction(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        // Errors of pool actions are swallowed; the running count is always given back.
    }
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
