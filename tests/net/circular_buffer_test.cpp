/*
 * Checks a byte ring whose constructor takes a power of two: writes append, Peek copies, Remove
 * discards and Read does both. A request that doesn't fit is refused whole and leaves the contents
 * as they were.
 */
#include "net/circular_buffer.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Consecutive values make any lost or reordered byte visible.
std::vector<std::uint8_t> Count(std::uint8_t from, std::size_t n) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), from);
    return v;
}

TEST(CircularBuffer, HoldsOneLessThanItsCapacityAndWrapsInOrder) {
    Zub::CircularBuffer ring(4);
    // 2^4 = 16 slots, of which 15 can be filled.
    ASSERT_EQ(ring.Capacity(), 16);
    ASSERT_TRUE(ring.Write(Count(0, 15)));
    EXPECT_EQ(ring.GetStoredSize(), 15);
    EXPECT_FALSE(ring.Write(Count(99, 1)));
    EXPECT_EQ(ring.GetStoredSize(), 15);

    ASSERT_TRUE(ring.Remove(5));
    ASSERT_TRUE(ring.Write(Count(15, 5)));  // wraps around the end of the array in two pieces
    std::vector<std::uint8_t> out(15);
    ASSERT_TRUE(ring.Peek(out));
    EXPECT_EQ(out, Count(5, 15));
    EXPECT_EQ(ring.GetStoredSize(), 15);  // a peek removes nothing

    std::vector<std::uint8_t> first(10);
    ASSERT_TRUE(ring.Read(first));
    EXPECT_EQ(first, Count(5, 10));
    EXPECT_EQ(ring.GetStoredSize(), 5);
}

TEST(CircularBuffer, RefusesMoreThanIsStoredAndStaysUnchanged) {
    Zub::CircularBuffer ring(4);
    ASSERT_TRUE(ring.Write(Count(1, 3)));
    std::vector<std::uint8_t> four(4);
    EXPECT_FALSE(ring.Peek(four));
    EXPECT_FALSE(ring.Remove(4));
    // A negative count is refused, while empty peeks and writes succeed.
    EXPECT_FALSE(ring.Remove(-1));
    EXPECT_TRUE(ring.Peek(std::span<std::uint8_t>{}));
    EXPECT_TRUE(ring.Write({}));
    std::vector<std::uint8_t> three(3);
    ASSERT_TRUE(ring.Peek(three));
    EXPECT_EQ(three, Count(1, 3));
}

TEST(CircularBuffer, PowerOfTwo) {
    EXPECT_EQ(Zub::CircularBuffer::PowerOfTwo(0), 1);
    EXPECT_EQ(Zub::CircularBuffer::PowerOfTwo(24), 16777216);
    // 2^31 is one more than a signed 32-bit integer can hold.
    EXPECT_THROW(Zub::CircularBuffer(31), std::out_of_range);
}

}  // namespace
