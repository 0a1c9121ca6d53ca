#pragma once
// A plain stack pool of values: Get pops, Release pushes. The pool never makes elements itself; `countAll` is
// the caller's own count of what it made.
#include <cstdint>
#include <functional>
#include <stack>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

namespace vantor {

template <class T>
class ObjectPool {
  public:
    using Action = std::function<void(T&)>;

    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

    /// Elements made by the caller; never counted up by the pool.
    std::int32_t countAll = 0;
    std::int32_t countInactive() const { return static_cast<std::int32_t>(m_Stack.size()); }
    std::int32_t countActive() const { return countAll - countInactive(); }

    /// The last released element. Throws std::out_of_range when none waits.
    T Get() {
        if (m_Stack.empty()) throw std::out_of_range("ObjectPool: Get on an empty pool");
        T element = std::move(m_Stack.top());
        m_Stack.pop();
        if (m_ActionOnGet) m_ActionOnGet(element);
        return element;
    }
    /// Gives an element back; releasing the element released last is reported, and pushed all the same.
    void Release(T element) {
        if (!m_Stack.empty() && m_Stack.top() == element)
            engine::LogError("Internal error. Trying to destroy object that is already released to pool.");
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push(std::move(element));
    }

  private:
    std::stack<T> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
};

/// A pool's description as the editor fills it.
struct PoolInfo {
    std::string poolName;
    engine::Ref<engine::SceneObject> prefab;
    std::int32_t poolSize = 0;
    bool fixedSize = false;
};

}  // namespace vantor
