#pragma once
// A class-wide variable that the host and the scripts use as one value, but that each engine holds for itself:
// every engine starts from the initial value, and what one engine sets another does not see. Where no engine
// runs (a tool), the process keeps one copy.
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/engine.h"

namespace engine {

/// An engine's copies of the class-wide variables, made from their initial values on first use.
class PerEngineValues : public Service {
  public:
    template <class T>
    T& Of(const void* variable, const T& initial) {
        std::lock_guard lock(mutex_);
        auto& slot = values_[variable];
        if (!slot) slot = std::make_shared<T>(initial);
        return *static_cast<T*>(slot.get());
    }

  private:
    std::mutex mutex_;
    std::map<const void*, std::shared_ptr<void>> values_;
};

template <class T>
class PerEngine {
  public:
    PerEngine() = default;
    PerEngine(T initial) : initial_(initial), outside_(std::move(initial)) {}  // NOLINT: reads as the variable
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    /// The running engine's value.
    T& get() {
        auto* e = Engine::Current();
        return e ? e->Get<PerEngineValues>().Of(this, initial_) : outside_;
    }
    const T& get() const { return const_cast<PerEngine*>(this)->get(); }
    operator const T&() const { return get(); }  // NOLINT: reads as the variable
    T& operator*() { return get(); }
    const T& operator*() const { return get(); }
    T* operator->() { return &get(); }
    const T* operator->() const { return &get(); }
    PerEngine& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    /// The value every engine starts from.
    const T& initial() const { return initial_; }

  private:
    const T initial_{};
    T outside_{};
};

}  // namespace engine
