#pragma once
// The main-thread queue: any thread queues an action that runs on the main thread at the next frame, and RunAsync
// runs an action on the thread pool, at most 8 at once (the caller waits while 8 run).
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/component.h"

namespace vantor {

class Loom : public engine::Component {
    VANTOR_CLASS(Loom, engine::Component, "Loom")

  public:
    static constexpr int maxThreads = 8;

    /// Makes the queue when needed (once per process, while playing), then the live instance, or null.
    static Loom* Current();
    static void Initialize();
    /// Any thread. Without a live instance the action is lost. A non-zero time is a moment of engine time since
    /// start: the action runs at the first frame that reaches it.
    static void QueueOnMainThread(std::function<void()> action, float time = 0);
    /// Runs on the thread pool; waits while 8 actions run. Errors inside the action are swallowed.
    static void RunAsync(std::function<void()> action);
    /// Pool actions running now.
    static int RunningCount();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    struct DelayedQueueItem {
        float time;
        std::function<void()> action;
    };
    static void RunAction(const std::function<void()>& action);

    std::mutex actionsLock_;
    std::vector<std::function<void()>> _actions;
    std::mutex delayedLock_;
    std::vector<DelayedQueueItem> _delayed;
};

template <class C>
void Loom::Describe(C& c) {
    c.NotScripted();
}

}  // namespace vantor
