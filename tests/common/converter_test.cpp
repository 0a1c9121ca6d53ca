/*
 * Checks byte order conversion of 16-, 32- and 64-bit integers and of floats on a little-endian
 * host.
 */
#include <gtest/gtest.h>

#include "common/converter.h"

using namespace vantor;

TEST(Converter, ReversesBytesOnThisLittleEndianMachine) {
    // Bytes 01 00 00 00 become 00 00 00 01, which is 1 << 24.
    EXPECT_EQ(Converter::GetBigEndian(std::int32_t{1}), 16777216);
    EXPECT_EQ(Converter::GetLittleEndian(std::int32_t{1}), 1);
    EXPECT_EQ(Converter::swapByteOrder(std::uint16_t{0x1234}), 0x3412);
    // Two swaps cancel out.
    float f = 1.5f, back = Converter::GetBigEndian(Converter::GetBigEndian(f));
    EXPECT_EQ(back, f);
    EXPECT_EQ(Converter::swapByteOrder(std::int64_t{1}), std::int64_t{1} << 56);
}
