#pragma once
// Frame-stepped work as C++ coroutines. A routine is owned by a component: it runs at once to its first wait, and
// ends when its object is deactivated or destroyed. Waits: NextFrame, Seconds, UnscaledSeconds, FixedStep,
// EndOfFrame, another Routine, or a Future that another thread completes.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

class Engine;
class Component;

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, UnscaledSeconds, FixedStep, EndOfFrame, External };

/// What the scheduler keeps of one running routine (shared with the awaiters and late completions).
struct RoutineState {
    Engine* engine = nullptr;
    Ref<Component> owner;  // checked before every resume
    bool hasOwner = false;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed next
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::int64_t frame = 0;
    bool ready = false;  // an External wait was completed
    bool done = false;
    bool running = false;
    bool cancelled = false;
    std::uint64_t id = 0;
};

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    if (p.state) p.state->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return bool(h_); }

    // Awaiting a routine runs it inside the caller, which goes on when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) {
        h_.promise().state = parent.promise().state;
        h_.promise().continuation = parent;
        if (auto* s = parent.promise().state) s->leaf = h_;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

  private:
    Handle h_;
};

/// A started routine, as StopRoutine takes it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits until the next frame's routine step.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
/// Waits for this much game time (scaled).
inline detail::WaitAwaiter Seconds(double s) {
    return {WaitKind::Seconds, s};
}
inline detail::WaitAwaiter UnscaledSeconds(double s) {
    return {WaitKind::UnscaledSeconds, s};
}
/// Waits for the next fixed step.
inline detail::WaitAwaiter FixedStep() {
    return {WaitKind::FixedStep, 0};
}
/// Waits for the end of this frame, after drawing.
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

/// The result of work done elsewhere, delivered on the main thread. A routine awaits it with co_await.
template <class T>
class Future {
  public:
    struct Shared {
        std::mutex mutex;
        std::optional<T> value;
        std::weak_ptr<RoutineState> waiter;
        std::function<void(std::function<void()>)> post;  // runs a call on the main thread
    };
    explicit Future(std::shared_ptr<Shared> s) : s_(std::move(s)) {}

    bool await_ready() const {
        std::lock_guard lock(s_->mutex);
        return s_->value.has_value();
    }
    void await_suspend(Routine::Handle h);
    T await_resume() { return std::move(*s_->value); }

  private:
    std::shared_ptr<Shared> s_;
};

/// The completing side of a Future. Complete may be called on any thread; the value reaches the main thread.
template <class T>
class Promise {
  public:
    explicit Promise(const std::function<void(std::function<void()>)>& post)
        : s_(std::make_shared<typename Future<T>::Shared>()) {
        s_->post = post;
    }
    Future<T> GetFuture() const { return Future<T>(s_); }
    void Complete(T value) {
        auto s = s_;
        s->post([s, v = std::move(value)]() mutable {
            {
                std::lock_guard lock(s->mutex);
                s->value = std::move(v);
            }
            if (auto w = s->waiter.lock()) w->ready = true;
        });
    }

  private:
    std::shared_ptr<typename Future<T>::Shared> s_;
};

std::shared_ptr<RoutineState> FindRoutineState(Engine& engine, RoutineState* raw);

template <class T>
void Future<T>::await_suspend(Routine::Handle h) {
    auto* st = h.promise().state;
    st->wait = WaitKind::External;
    st->ready = false;
    std::lock_guard lock(s_->mutex);
    s_->waiter = FindRoutineState(*st->engine, st);
}

}  // namespace engine
