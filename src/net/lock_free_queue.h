#pragma once
// A single-producer single-consumer slot queue: one thread pushes and one thread pops a given queue, and neither
// ever waits for the other.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace Zub {

/// Boxes a value so that it can travel through a LockFreeQueue.
template <class T>
struct Const {
    Const() = default;
    explicit Const(T v) : Value(v) {}
    T Value{};
};

template <class T>
class LockFreeQueue {
  public:
    /// 2^capacityPower slots.
    explicit LockFreeQueue(int capacityPower) {
        if (capacityPower < 0 || capacityPower > 30)
            throw std::out_of_range("LockFreeQueue: capacity power out of range");
        mQueueMaxSize = PowerOfTwo(capacityPower);
        mQueueSizeMask = mQueueMaxSize - 1;
        mElements = std::make_unique<std::atomic<T*>[]>(static_cast<std::size_t>(mQueueMaxSize));
        for (std::int64_t i = 0; i < mQueueMaxSize; ++i) mElements[static_cast<std::size_t>(i)].store(nullptr);
    }
    LockFreeQueue(const LockFreeQueue&) = delete;
    LockFreeQueue& operator=(const LockFreeQueue&) = delete;
    ~LockFreeQueue() {
        for (std::int64_t i = 0; i < mQueueMaxSize; ++i) delete mElements[static_cast<std::size_t>(i)].load();
    }

    /// Producer: appends `elem`. A full queue refuses and leaves `elem` with the caller, so that no element the
    /// consumer has not taken is ever overwritten.
    bool Push(std::unique_ptr<T>& elem) {
        if (!elem) return false;
        // Each position has one writer, so plain stores do; the acquire on the other side's position orders this
        // side's use of a slot after the other side let go of it.
        const std::int64_t tail = mTailPos.load(std::memory_order_relaxed);
        if (tail - mHeadPos.load(std::memory_order_acquire) >= mQueueMaxSize) return false;
        // The count is reserved before the slot is filled: a consumer may briefly see the size grow first.
        mTailPos.store(tail + 1, std::memory_order_release);
        mElements[static_cast<std::size_t>(tail & mQueueSizeMask)].store(elem.release(), std::memory_order_release);
        return true;
    }
    /// Consumer: the oldest element, or none when the queue is empty or its slot is not filled yet.
    std::unique_ptr<T> Pop() {
        const std::int64_t head = mHeadPos.load(std::memory_order_relaxed);
        auto& slot = mElements[static_cast<std::size_t>(head & mQueueSizeMask)];
        T* taken = slot.load(std::memory_order_acquire);
        if (!taken) return nullptr;
        slot.store(nullptr, std::memory_order_relaxed);
        // Publishes the emptied slot; sequentially consistent, because a refused producer's wait for room pairs
        // this store with its own flag store and each side's later load of the other's.
        mHeadPos.store(head + 1);
        return std::unique_ptr<T>(taken);
    }
    /// Elements put and not yet taken (an element may be counted before its slot is filled).
    std::int64_t getSize() const { return mTailPos.load() - mHeadPos.load(); }
    /// Whether a Push would be refused now.
    bool Full() const { return getSize() >= mQueueMaxSize; }
    std::int64_t Capacity() const { return mQueueMaxSize; }

    static std::int64_t PowerOfTwo(int e) { return std::int64_t{1} << e; }

  private:
    // On lines of their own: the two threads write one each, and sharing a line would make every push and pop
    // wait for the other thread's cache.
    alignas(64) std::atomic<std::int64_t> mHeadPos{0};
    alignas(64) std::atomic<std::int64_t> mTailPos{0};
    alignas(64) std::unique_ptr<std::atomic<T*>[]> mElements;
    std::int64_t mQueueMaxSize = 0;
    std::int64_t mQueueSizeMask = 0;
};

}  // namespace Zub
