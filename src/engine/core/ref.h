#pragma once
// Ref<T>: a checked handle to an object that someone else owns (the scene). It turns empty when the object is
// destroyed, so a late callback for a destroyed owner finds nothing instead of freed memory.
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : anchor_(obj ? obj->Anchor() : nullptr) {  // NOLINT: implicit by design
        if (anchor_) anchor_->Retain();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor_) {  // NOLINT
        if (anchor_) anchor_->Retain();
    }
    Ref(const Ref& other) : anchor_(other.anchor_) {
        if (anchor_) anchor_->Retain();
    }
    Ref(Ref&& other) noexcept : anchor_(std::exchange(other.anchor_, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(anchor_, other.anchor_);
        return *this;
    }
    ~Ref() {
        if (anchor_) anchor_->Release();
    }

    /// The object, or null when it was destroyed (or never set).
    T* Get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() { *this = Ref(); }

  private:
    template <class U>
    friend class Ref;
    RefAnchor* anchor_ = nullptr;
};

}  // namespace engine
