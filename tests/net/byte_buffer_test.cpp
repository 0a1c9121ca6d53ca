/*
 * Pins down the byte layout that ByteBuffer writes and checks that its readers take the same
 * layout back. A default-constructed buffer collects writes and yields them through ToBytes; one
 * constructed from bytes is read from front to back. The data carries no type tags, so reads must
 * come in the order of the writes. Misuse and most damaged input end in std::runtime_error, but a
 * byte array cut short comes back shortened.
 */
#include "net/byte_buffer.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/describe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vantor::ByteBuffer;

// Texts end with a zero byte, while byte arrays start with a 32-bit count, low byte first: {7, 8,
// 9} becomes 3, 0, 0, 0, 7, 8, 9.
TEST(ByteBuffer, WritersAreLittleEndianWithSelfDelimitingTexts) {
    struct Case {
        const char* what;
        std::function<void(ByteBuffer&)> write;
        Bytes bytes;
    };
    const Case cases[] = {
        {"string", [](ByteBuffer& b) { b.write_string("abc"); }, {0x61, 0x62, 0x63, 0}},
        {"bytes",
         [](ByteBuffer& b) {
             b.write_bytes(Bytes{7, 8, 9});
         },
         {3, 0, 0, 0, 7, 8, 9}},
        {"bool", [](ByteBuffer& b) { b.write_bool(true), b.write_bool(false); }, {1, 0}},
        {"int16", [](ByteBuffer& b) { b.write_int16(-2); }, {0xFE, 0xFF}},
        {"int32", [](ByteBuffer& b) { b.WriteInt(0x01020304); }, {4, 3, 2, 1}},
        {"int64", [](ByteBuffer& b) { b.WriteLong(-1); }, Bytes(8, 0xFF)},
        {"float", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, {0, 0, 0x80, 0x3F}},
        {"double", [](ByteBuffer& b) { b.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
    };
    for (const auto& c : cases) {
        // A fresh buffer for each case, since ToBytes returns everything written so far.
        ByteBuffer b;
        c.write(b);
        EXPECT_EQ(b.ToBytes(), c.bytes) << c.what;
    }
}

TEST(ByteBuffer, ReadsBackWhatWasWritten) {
    ByteBuffer w;
    w.write_bool(true);
    w.WriteByte(200);
    w.write_int16(-1);
    // Above the largest signed 32-bit value, so a signed read would turn it negative; 1ULL << 63
    // does the same for 64 bits.
    w.write_uint32(4000000000u);
    w.write_int64(-5);
    w.write_uint64(1ULL << 63);
    // 2.5 and -0.25 are exact in binary, which allows plain equality below.
    w.write_float(2.5f);
    w.write_double(-0.25);
    w.WriteString("héllo");
    w.WriteBytes(Bytes{1, 2});
    ByteBuffer r(w.ToBytes());
    EXPECT_TRUE(r.read_bool());
    EXPECT_EQ(r.read_int8(), 200);  // one byte, 0 to 255, whatever the name says
    EXPECT_EQ(r.read_int16(), -1);
    EXPECT_EQ(r.read_uint32(), 4000000000u);
    EXPECT_EQ(r.ReadLong(), -5);
    EXPECT_EQ(r.read_uint64(), 1ULL << 63);
    EXPECT_EQ(r.ReadFloat(), 2.5f);
    EXPECT_EQ(r.ReadDouble(), -0.25);
    EXPECT_EQ(r.ReadString(), "héllo");
    EXPECT_EQ(r.ReadBytes(), (Bytes{1, 2}));
    // Everything has been consumed, so one more byte is one too many.
    EXPECT_THROW(r.ReadByte(), std::runtime_error);

    // The same two bytes read both ways: ReadShort is unsigned, read_int16 is signed.
    ByteBuffer shorts(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(shorts.ReadShort(), 65535);
    EXPECT_EQ(shorts.read_int16(), -1);
}

TEST(ByteBuffer, ShortAndBrokenData) {
    // The count says 5 but two bytes follow.
    ByteBuffer shortBytes(Bytes{5, 0, 0, 0, 1, 2});
    EXPECT_EQ(shortBytes.read_bytes(), (Bytes{1, 2}));  // fewer when the data ends first
    // As a signed count these four bytes are -1.
    ByteBuffer negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(negative.read_bytes(), std::runtime_error);
    // The text has no closing zero.
    ByteBuffer unterminated(Bytes{'a', 'b'});
    EXPECT_THROW(unterminated.read_string(), std::runtime_error);
    ByteBuffer truncated(Bytes{1, 2, 3});
    EXPECT_THROW(truncated.read_int32(), std::runtime_error);
}

// The constructor fixes the direction for good, and ToBytes belongs to the writing side only.
TEST(ByteBuffer, AWriterDoesNotReadAReaderDoesNotWriteAndClosedDoesNeither) {
    ByteBuffer w;
    EXPECT_THROW(w.read_int32(), std::runtime_error);
    ByteBuffer r(Bytes{1});
    EXPECT_THROW(r.write_int32(1), std::runtime_error);
    EXPECT_THROW(r.ToBytes(), std::runtime_error);
    w.Close();
    EXPECT_THROW(w.write_int8(1), std::runtime_error);
    EXPECT_THROW(w.ToBytes(), std::runtime_error);
    r.Close();
    EXPECT_THROW(r.read_uint8(), std::runtime_error);
}

TEST(ByteBuffer, HexStringKeepsItsTrailingBlank) {
    // Each byte gives two uppercase digits and a blank, the last one included, so an empty array
    // gives an empty string.
    EXPECT_EQ(ByteBuffer::ByteArrayToHexString(Bytes{0x0A, 0xFF}), "0A FF ");
    EXPECT_EQ(ByteBuffer::ByteArrayToHexString({}), "");
}

TEST(ByteBuffer, DescriptionCompiles) {
    engine::NullReader r;
    ByteBuffer::Describe(r);
    EXPECT_STREQ(ByteBuffer::StaticClass().name, "ByteBuffer");
}

}  // namespace
