/*
 * Holds the running engine's state and drives it one frame at a time. Track and QueueStart put
 * components on its lists; Frame then runs posted calls, starts, fixed steps, updates, layout,
 * rendering and GUI in a set order, calling the systems at the stages between. Routines are
 * coroutines that run at once when started and are resumed by Frame when their wait is over. The
 * code called may change the lists being walked, hence the indexes, snapshots and nulled entries.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/class_registry.h"
#include "engine/core/guard.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
Engine* current = nullptr;
}

Engine* Engine::Current() {
    return current;
}

Engine& Engine::Running() {
    if (!current) throw std::runtime_error("no engine is running");
    return *current;
}

// The scene is built while the previous engine is still current; this one takes over in the body,
// before the classes are registered.
Engine::Engine(Device device)
    : device_(std::move(device)),
      classes_(std::make_unique<ClassRegistry>()),
      scene_(std::make_unique<Scene>(*this)),
      mainThread_(std::this_thread::get_id()),
      previous_(current) {
    current = this;
    logger_.SetMainThread(mainThread_);
    SetLogger(&logger_);
    RegisterEngineClasses(*classes_);
}

Engine::~Engine() {
    Shutdown();
    if (current == this) current = previous_;
    SetLogger(current ? &current->logger_ : nullptr);
}

bool Engine::IsMainThread() const {
    return std::this_thread::get_id() == mainThread_;
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

// The batch is taken under the lock but run without it, so a posted call may post again; the new
// call waits for the next RunPosted.
void Engine::RunPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) Guarded(*this, "posted call", fn);
}

void Engine::ReportUncaught(const std::string& where, const std::string& what) {
    ++uncaught_;
    logger_.Write(LogType::Exception, "[" + where + "] " + what);
    uncaughtError(what);
}

void Engine::AddSystem(std::shared_ptr<System> s) {
    systems_.push_back(std::move(s));
}

void Engine::Stage(FrameStage s) {
    // Uses an index and a copied pointer because OnFrame may add a system and move the vector's
    // storage; a system added that way still gets this stage.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        auto sys = systems_[i];
        Guarded(*this, "system", [&] { sys->OnFrame(s); });
    }
}

// ---- per-frame lists ----

void Engine::Track(Component* c) {
    auto add = [c](std::vector<Tracked>& list) {
        auto it = std::lower_bound(list.begin(), list.end(), c->creationIndex(),
                                   [](const Tracked& t, std::uint64_t s) { return t.seq < s; });
        // An entry nulled by Untrack and not yet compacted is reused, so disabling and enabling
        // during a phase leaves no duplicate.
        if (it != list.end() && it->seq == c->creationIndex()) {
            it->c = c;
            return;
        }
        list.insert(it, {c, c->creationIndex()});
    };
    auto p = c->phases();
    if (p & kPhaseUpdate) add(update_);
    if (p & kPhaseLateUpdate) add(late_);
    if (p & kPhaseFixedUpdate) add(fixed_);
    if (p & kPhaseGui) add(gui_);
}

void Engine::Untrack(Component* c) {
    auto drop = [c](std::vector<Tracked>& list) {
        auto it = std::lower_bound(list.begin(), list.end(), c->creationIndex(),
                                   [](const Tracked& t, std::uint64_t s) { return t.seq < s; });
        if (it != list.end() && it->seq == c->creationIndex()) it->c = nullptr;  // compacted after the phase
    };
    auto p = c->phases();
    if (p & kPhaseUpdate) drop(update_);
    if (p & kPhaseLateUpdate) drop(late_);
    if (p & kPhaseFixedUpdate) drop(fixed_);
    if (p & kPhaseGui) drop(gui_);
    if (c->startQueued_) {
        starts_[c->startSlot_] = nullptr;  // its slot, found without a search
        c->startQueued_ = false;
    }
}

void Engine::QueueStart(Component* c) {
    if (c->startQueued_ || c->started()) return;
    c->startQueued_ = true;
    c->startSlot_ = starts_.size();
    starts_.push_back(c);
}

void Engine::RunStarts() {
    // A component added during a start is started in the same pass.
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Component* c = starts_[i];
        if (!c) continue;
        // Cleared before the checks, so a component skipped here as inactive can be queued again.
        c->startQueued_ = false;
        if (c->started() || !c->isActiveAndEnabled()) continue;
        // Set before the call, so Start runs at most once even if it fails.
        c->started_ = true;
        Guarded(*this, c->GetClass().name, [c] { c->Start(); });
    }
    starts_.clear();
}

void Engine::RunPhase(std::uint32_t phase) {
    std::vector<Tracked>* list = phase == kPhaseUpdate        ? &update_
                                 : phase == kPhaseLateUpdate  ? &late_
                                 : phase == kPhaseFixedUpdate ? &fixed_
                                                              : &gui_;
    // Entries may be added (sorted in) and removed (nulled) while the phase runs: walk by creation index.
    std::uint64_t last = 0;
    // Each turn searches afresh for the first entry above `last`, since an iterator may not
    // survive a change to the list. With entries 3, 5 and 9, a started component 7 added by 5 runs
    // in this pass, while 4 waits for the next. Creation indexes must be above 0 to be reached.
    for (;;) {
        auto it = std::upper_bound(list->begin(), list->end(), last,
                                   [](std::uint64_t s, const Tracked& t) { return s < t.seq; });
        if (it == list->end()) break;
        last = it->seq;
        Component* c = it->c;
        if (!c || !c->started()) continue;
        Guarded(*this, c->GetClass().name, [&] {
            switch (phase) {
                case kPhaseUpdate:
                    c->Update();
                    break;
                case kPhaseLateUpdate:
                    c->LateUpdate();
                    break;
                case kPhaseFixedUpdate:
                    c->FixedUpdate();
                    break;
                default:
                    c->OnGUI();
                    break;
            }
        });
    }
    std::erase_if(*list, [](const Tracked& t) { return t.c == nullptr; });
}

// ---- routines ----

std::shared_ptr<RoutineState> Engine::FindRoutine(RoutineState* raw) const {
    for (auto& s : routines_)
        if (s.get() == raw) return s;
    return nullptr;
}

RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
    if (!r) return {};
    if (owner && (!owner->sceneObject() || !owner->sceneObject()->activeInHierarchy())) {
        logger_.Write(LogType::Warning,
                      fmt::format("{}: a routine cannot start while its object is inactive", owner->GetClass().name));
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->engine = this;
    s->owner = owner;
    // Kept apart from owner, which reads null once the component is gone: that ends the routine,
    // while one started without an owner goes on.
    s->hasOwner = owner != nullptr;
    s->id = ++nextRoutineId_;
    auto h = r.Release();
    h.promise().state = s.get();
    s->root = h;
    s->leaf = h;
    // Listed before its first part runs, so StopRoutine can find it from inside. Resume takes it
    // up to its first wait, so the returned handle may name a routine that has already finished.
    routines_.push_back(s);
    Resume(s);
    return {s->id};
}

void Engine::Resume(const std::shared_ptr<RoutineState>& s) {
    // The reference must not name an element of routines_, since the erase would shift it; callers
    // pass a pointer of their own. The root is emptied before it is destroyed, so code run by that
    // destruction finds nothing left to destroy.
    auto finish = [this, &s] {
        std::erase(routines_, s);
        auto root = std::exchange(s->root, {});
        if (root) root.destroy();
    };
    // An inactive owner ends the routine for good; it does not pause it.
    if (s->hasOwner) {
        Component* o = s->owner.Get();
        if (!o || !o->sceneObject() || !o->sceneObject()->activeInHierarchy()) {
            finish();
            return;
        }
    }
    s->wait = WaitKind::None;
    s->ready = false;
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if (s->done) {
        auto root = Routine::Handle::from_address(s->root.address());
        if (auto err = root.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& ex) {
                ReportUncaught("routine", ex.what());
            } catch (...) {
                ReportUncaught("routine", "unknown error");
            }
        }
        finish();
    } else if (s->cancelled) {
        finish();
    }
}

void Engine::ResumeRoutines(WaitKind kind) {
    // The snapshot keeps the states alive while resumed routines start and stop others; ended ones
    // are known by their empty root.
    auto snapshot = routines_;
    for (auto& s : snapshot) {
        if (!s->root || s->running) continue;
        bool go = false;
        switch (s->wait) {
            case WaitKind::NextFrame:
                go = kind == WaitKind::NextFrame && s->frame < time_.frameCount;
                break;
            case WaitKind::Seconds:
                // With `until` at 2.5 and frames at times 2.2, 2.4 and 2.6, the routine goes on at
                // 2.6.
                go = kind == WaitKind::NextFrame && s->frame < time_.frameCount && time_.time >= s->until;
                break;
            case WaitKind::UnscaledSeconds:
                go = kind == WaitKind::NextFrame && s->frame < time_.frameCount && time_.unscaledTime >= s->until;
                break;
            case WaitKind::External:
                go = kind == WaitKind::NextFrame && s->ready;
                break;
            case WaitKind::FixedStep:
                go = kind == WaitKind::FixedStep;
                break;
            case WaitKind::EndOfFrame:
                go = kind == WaitKind::EndOfFrame;
                break;
            case WaitKind::None:
                break;
        }
        if (go) Resume(s);
    }
}

void Engine::StopRoutine(RoutineHandle h) {
    for (auto& s : routines_) {
        if (s->id == h.id) {
            auto keep = s;
            // A coroutine must not be destroyed while it runs, so one that stops itself is only
            // marked; Resume ends it once it suspends.
            if (keep->running) {
                keep->cancelled = true;
            } else {
                std::erase(routines_, keep);
                if (keep->root) std::exchange(keep->root, {}).destroy();
            }
            return;
        }
    }
}

void Engine::StopRoutines(Component* owner) {
    // Routines whose owner no longer exists are stopped along with this owner's.
    auto snapshot = routines_;
    for (auto& s : snapshot)
        if (s->hasOwner && (s->owner.Get() == owner || !s->owner)) StopRoutine({s->id});
}

// ---- the frame ----

void Engine::Frame(double dt) {
    if (shutDown_) return;
    const auto startWall = std::chrono::steady_clock::now();
    time_.unscaledDeltaTime = static_cast<float>(dt);
    // At a time scale of 0 scaled time stands still and feeds no fixed steps, while Update still
    // runs.
    time_.deltaTime = static_cast<float>(dt) * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += dt;
    ++time_.frameCount;

    logger_.Pump();
    RunPosted();
    Stage(FrameStage::BeginFrame);
    RunStarts();

    fixedAccumulator_ += time_.deltaTime;
    // From an empty accumulator and with a fixed step of 0.02, a delta of 0.05 runs two steps and
    // carries 0.01 over. A delta of 0.3 stops after eight steps and the remaining 0.14 is dropped
    // below, so a slow frame does not burden the next ones.
    for (int steps = 0; fixedAccumulator_ >= time_.fixedDeltaTime && steps < 8; ++steps) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        RunPhase(kPhaseFixedUpdate);
        ResumeRoutines(WaitKind::FixedStep);
    }
    if (fixedAccumulator_ > time_.fixedDeltaTime) fixedAccumulator_ = 0;

    Stage(FrameStage::PointerEvents);
    RunPhase(kPhaseUpdate);
    ResumeRoutines(WaitKind::NextFrame);
    RunPhase(kPhaseLateUpdate);
    // Comes after the last update and before layout, so objects destroyed during the updates are
    // flushed before meshes are made.
    scene_->FlushDestroyed();
    Stage(FrameStage::Layout);
    Stage(FrameStage::Meshes);
    Stage(FrameStage::Render);
    Stage(FrameStage::BeginGui);
    RunPhase(kPhaseGui);
    Stage(FrameStage::EndGui);
    ResumeRoutines(WaitKind::EndOfFrame);
    Stage(FrameStage::EndOfFrame);
    (void)startWall;
}

void Engine::RequestQuit(int code) {
    exitCode_ = code;
    quit_ = true;
}

void Engine::SetPaused(bool paused) {
    for (auto* o : scene_->All()) {
        // Disabled components are told too, provided they have awoken.
        for (auto& c : o->components())
            if (c->awoken()) Guarded(*this, c->GetClass().name, [&] { c->OnApplicationPause(paused); });
    }
}

void Engine::SetFocused(bool focused) {
    for (auto* o : scene_->All()) {
        for (auto& c : o->components())
            if (c->awoken()) Guarded(*this, c->GetClass().name, [&] { c->OnApplicationFocus(focused); });
    }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // The quit callbacks come first, while the scene and the systems are still whole.
    for (auto* o : scene_->All()) {
        for (auto& c : o->components())
            if (c->awoken()) Guarded(*this, c->GetClass().name, [&] { c->OnApplicationQuit(); });
    }
    for (auto& s : systems_) Guarded(*this, "system", [&] { s->OnShutdown(); });
    scene_->Clear();
    for (auto& s : routines_)
        if (s->root) std::exchange(s->root, {}).destroy();
    routines_.clear();
    systems_.clear();
    for (;;) {  // last made first; a singleton's destructor may still look others up
        // Declared outside the locked block, so the service is destroyed after the mutex is
        // released and its destructor may take that mutex itself.
        std::unique_ptr<Service> last;
        {
            std::lock_guard lock(servicesMutex_);
            if (services_.empty()) break;
            last = std::move(services_.back().second);
            services_.pop_back();
        }
    }
    RunPosted();
    shutDown_ = true;
}

}  // namespace engine
