#pragma once
// The power-of-two byte ring behind the send and receive queues of one game connection. It takes no lock: its
// owner serialises access.
#include <cstdint>
#include <memory>
#include <span>

namespace Zub {

class CircularBuffer {
  public:
    /// A ring of 2^capacityPower bytes, which holds at most one byte less than that.
    explicit CircularBuffer(int capacityPower);

    /// Bytes stored and not yet removed.
    std::int32_t GetStoredSize() const;
    /// The ring's capacity in bytes.
    std::int32_t Capacity() const { return mCapacity; }
    /// Bytes that a Write can still take.
    std::int32_t FreeSize() const { return mCapacity - 1 - GetStoredSize(); }

    /// Appends all of `data`; refuses (false, nothing changes) when it does not fit.
    bool Write(std::span<const std::uint8_t> data);
    /// Copies the oldest dest.size() stored bytes to dest without removing them; false when fewer are stored.
    bool Peek(std::span<std::uint8_t> dest) const;
    /// Peek, then remove them.
    bool Read(std::span<std::uint8_t> dest);
    /// Drops the oldest `bytes` stored bytes; false when fewer are stored.
    bool Remove(std::int32_t bytes);
    /// Forgets every stored byte.
    void Clear() { mHead = mTail = 0; }
    /// The ring's storage, for inspection.
    std::span<const std::uint8_t> GetBuffer() const { return {mBuffer.get(), static_cast<std::size_t>(mCapacity)}; }

    /// 2^e for e >= 0 (1 for 0).
    static std::int64_t PowerOfTwo(int e);

  private:
    struct Unmap {
        std::size_t bytes;
        void operator()(std::uint8_t* p) const;
    };
    // Mapped straight from the system, so that the pages of a large ring stay untouched (and cost no memory)
    // until bytes reach them; an allocator may hand out reused, dirty memory and zero it.
    std::unique_ptr<std::uint8_t[], Unmap> mBuffer;
    std::int32_t mCapacity;
    std::int32_t mCapacityMask;
    std::int32_t mHead = 0;
    std::int32_t mTail = 0;
};

}  // namespace Zub
