/*
 * Keeps a byte queue in a fixed ring: Write copies in at mHead, while Peek copies out from mTail
 * and Remove advances it; Read joins the two. Both indexes stay below the capacity and wrap by
 * masking, which works because the capacity is a power of two. Equal indexes mean empty, so one
 * byte always stays free.
 */
#include "net/circular_buffer.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <stdexcept>

namespace Zub {

std::int64_t CircularBuffer::PowerOfTwo(int e) {
    if (e < 0 || e > 62) throw std::out_of_range("PowerOfTwo: exponent out of range");
    return std::int64_t{1} << e;
}

CircularBuffer::CircularBuffer(int capacityPower) {
    // Up to 2^30, an index plus a byte count below the capacity still fits in 32 signed bits.
    // Power 0 gives a ring that can hold nothing.
    if (capacityPower < 0 || capacityPower > 30) throw std::out_of_range("CircularBuffer: capacity power out of range");
    mCapacity = static_cast<std::int32_t>(PowerOfTwo(capacityPower));
    mCapacityMask = mCapacity - 1;
    const auto bytes = static_cast<std::size_t>(mCapacity);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    mBuffer = std::unique_ptr<std::uint8_t[], Unmap>(static_cast<std::uint8_t*>(p), Unmap{bytes});
}

void CircularBuffer::Unmap::operator()(std::uint8_t* p) const {
    ::munmap(p, bytes);
}

std::int32_t CircularBuffer::GetStoredSize() const {
    if (mHead > mTail) return mHead - mTail;
    // The stored bytes wrap past the end: capacity 8, head 2, tail 6 gives 4.
    if (mHead < mTail) return mHead + mCapacity - mTail;
    return 0;
}

bool CircularBuffer::Write(std::span<const std::uint8_t> data) {
    // Compared at full width, before the cast below could cut a large size short.
    if (data.size() >= static_cast<std::size_t>(mCapacity)) return false;
    const auto bytes = static_cast<std::int32_t>(data.size());
    // Equality is refused too, since filling the last byte would bring mHead onto mTail and read
    // as empty.
    if (GetStoredSize() + bytes >= mCapacity) return false;
    if (bytes == 0) return true;
    if (mHead + bytes <= mCapacity) {
        std::memcpy(mBuffer.get() + mHead, data.data(), data.size());
    } else {
        // Capacity 8, head 6, 4 bytes: 10 & 7 leaves 2 for the start of the ring, after 2 at its
        // end.
        const std::int32_t wrapped = (mHead + bytes) & mCapacityMask;
        const std::int32_t first = bytes - wrapped;
        std::memcpy(mBuffer.get() + mHead, data.data(), static_cast<std::size_t>(first));
        std::memcpy(mBuffer.get(), data.data() + first, static_cast<std::size_t>(wrapped));
    }
    mHead = (mHead + bytes) & mCapacityMask;
    return true;
}

bool CircularBuffer::Peek(std::span<std::uint8_t> dest) const {
    if (dest.size() > static_cast<std::size_t>(GetStoredSize())) return false;
    const auto bytes = static_cast<std::int32_t>(dest.size());
    if (bytes == 0) return true;
    if (mTail + bytes <= mCapacity) {
        std::memcpy(dest.data(), mBuffer.get() + mTail, dest.size());
    } else {
        const std::int32_t wrapped = (mTail + bytes) & mCapacityMask;
        const std::int32_t first = bytes - wrapped;
        std::memcpy(dest.data(), mBuffer.get() + mTail, static_cast<std::size_t>(first));
        std::memcpy(dest.data() + first, mBuffer.get(), static_cast<std::size_t>(wrapped));
    }
    return true;
}

bool CircularBuffer::Read(std::span<std::uint8_t> dest) {
    if (!Peek(dest)) return false;
    // Cannot fail here, as Peek has just confirmed that this many bytes are stored.
    return Remove(static_cast<std::int32_t>(dest.size()));
}

bool CircularBuffer::Remove(std::int32_t bytes) {
    if (bytes < 0 || bytes > GetStoredSize()) return false;
    mTail = (mTail + bytes) & mCapacityMask;
    // An emptied ring starts again at its first byte, so that a quiet connection keeps reusing the same pages.
    if (mTail == mHead) mHead = mTail = 0;
    return true;
}

}  // namespace Zub
