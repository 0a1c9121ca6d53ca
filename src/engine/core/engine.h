#pragma once
// The running engine: owner of the scene, the time, the logger, the device, the routines, the systems that draw
// and take input, and every lazily made singleton. A test gets a fresh world by making a new engine.
//
// A frame: starts, fixed steps, pointer events, updates (in order of creation), routines, late updates, deferred
// destruction, layout, meshes, cameras, immediate-mode interface, end-of-frame waits.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Scene;
class Component;
class ClassRegistry;

/// Points in the frame where systems (input, canvas, drawing, the immediate-mode interface) do their work.
enum class FrameStage { BeginFrame, PointerEvents, Layout, Meshes, Render, BeginGui, EndGui, EndOfFrame };

class System {
  public:
    virtual ~System() = default;
    virtual void OnFrame(FrameStage) {}
    /// Before the scene is destroyed at shutdown.
    virtual void OnShutdown() {}
};

/// A lazily made singleton that the engine owns. It is made with the engine when it takes one (`T(Engine&)`),
/// else with no arguments: state that belonged to the process elsewhere is a small Service kept by its one user.
class Service {
  public:
    virtual ~Service() = default;
};

class Engine {
  public:
    explicit Engine(Device device = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that runs on this process now (the last one made and not yet destroyed).
    static Engine* Current();
    /// The engine that runs now; throws std::runtime_error when none does.
    static Engine& Running();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Logger& logger() { return logger_; }
    Device& device() { return device_; }
    ClassRegistry& classes() { return *classes_; }

    /// Runs `fn` on the main thread at the start of the next frame. Any thread.
    void Post(std::function<void()> fn);
    bool IsMainThread() const;

    /// One frame in which `dt` seconds of real time passed.
    void Frame(double dt);
    /// Starts queued components now (also done at the start of every frame).
    void RunStarts();

    void RequestQuit(int code);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    /// Quit callbacks, the scene destroyed (the scripts still run), then the singletons, last made first.
    void Shutdown();
    bool shutDown() const { return shutDown_; }

    void AddSystem(std::shared_ptr<System> s);
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// The singleton of type T, made on first use.
    template <class T>
    T& Get() {
        std::lock_guard lock(servicesMutex_);
        for (auto& [type, svc] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*svc);
        std::unique_ptr<T> owned;
        if constexpr (std::is_constructible_v<T, Engine&>) {
            owned = std::make_unique<T>(*this);
        } else {
            owned = std::make_unique<T>();
        }
        T& ref = *owned;
        services_.emplace_back(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* Find() {
        std::lock_guard lock(servicesMutex_);
        for (auto& [type, svc] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(svc.get());
        return nullptr;
    }

    /// Whether the pointer is over the interface now; set by the event system (false without one).
    std::function<bool()> pointerOverInterface;
    /// Raised when the game asks to release assets that nothing references any more.
    Event<> unloadUnusedAssets;

    /// Raised when an error escapes a callback or a routine (after it was logged).
    Event<const std::string&> uncaughtError;
    /// Reports an error that escaped a callback or routine: logged with its place, and counted.
    void ReportUncaught(const std::string& where, const std::string& what);
    int uncaughtCount() const { return uncaught_; }

    // Routines (see routine.h); normally reached through Component::StartRoutine.
    RoutineHandle StartRoutine(Component* owner, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(Component* owner);
    std::shared_ptr<RoutineState> FindRoutine(RoutineState* raw) const;
    std::size_t routineCount() const { return routines_.size(); }

    // Per-frame lists; kept by the scene as components are enabled and disabled.
    void Track(Component* c);
    void Untrack(Component* c);
    void QueueStart(Component* c);

  private:
    void RunPhase(std::uint32_t phase);
    void ResumeRoutines(WaitKind kind);
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Stage(FrameStage s);
    void RunPosted();

    Device device_;
    Time time_;
    Logger logger_;
    std::unique_ptr<ClassRegistry> classes_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::shared_ptr<System>> systems_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
    std::recursive_mutex servicesMutex_;  // singletons are reached from worker threads too

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    struct Tracked {
        Component* c;
        std::uint64_t seq;
    };
    std::vector<Tracked> update_, late_, fixed_, gui_;
    std::vector<Component*> starts_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 0;

    double fixedAccumulator_ = 0;
    std::atomic<bool> quit_{false};
    int exitCode_ = 0;
    int uncaught_ = 0;
    bool shutDown_ = false;
    std::thread::id mainThread_;
    Engine* previous_ = nullptr;
};

/// The running engine's singleton T, or null where no engine runs (a tool, a test of plain values).
template <class T>
T* CurrentService() {
    auto* e = Engine::Current();
    return e ? &e->Get<T>() : nullptr;
}

/// The running engine's singleton T; where no engine runs (a tool, a test of plain values), one T that the process
/// keeps.
template <class T>
T& CurrentOrProcessService() {
    if (auto* s = CurrentService<T>()) return *s;
    static T outside;
    return outside;
}

}  // namespace engine
