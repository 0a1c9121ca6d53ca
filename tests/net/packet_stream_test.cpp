#include "net/packet_stream.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/describe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Content(const Zub::PacketStream& s) {
    auto c = s.Content();
    return {c.begin(), c.end()};
}

TEST(PacketStream, WritesBigEndianAndReadsLittleEndian) {
    Zub::PacketStream s(10);
    s.Push(std::int32_t{1});
    EXPECT_EQ(Content(s), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(s.Position(), 4);
    EXPECT_EQ(s.Size(), 4);
    s.SetPosition(0);
    EXPECT_EQ(s.Int32(), 16777216);
    EXPECT_EQ(s.Position(), 4);

    Zub::PacketStream d(8);
    d.Push(1.0);  // what a script's Push of the number 1 writes
    EXPECT_EQ(Content(d), (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

TEST(PacketStream, EachWriterAdvancesPositionAndSize) {
    Zub::PacketStream s(64);
    s.WriteInt16(-2);
    s.WriteUInt16(0x0102);
    s.WriteInt32(-1);
    s.WriteUInt32(0x01020304);
    s.Push(std::int64_t{-1});
    s.Push(std::uint64_t{0x0102030405060708});
    s.Push(std::string_view("hé"));
    const Bytes raw{9, 8, 7};
    s.Push(raw, 2);
    s.WriteBuffer(raw);
    EXPECT_EQ(s.Size(), 2 + 2 + 4 + 4 + 8 + 8 + 3 + 2 + 3);
    EXPECT_EQ(s.Position(), s.Size());
    const Bytes expected{0xFF, 0xFE, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3,   4,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                         0xFF, 0xFF, 1, 2, 3,    4,    5,    6,    7, 8, 'h', 0xC3, 0xA9, 9,    8,    9,    8,    7};
    EXPECT_EQ(Content(s), expected);
    s.SetPosition(28);
    EXPECT_EQ(s.String(3), "hé");
}

TEST(PacketStream, OverwritingAtAnEarlierPositionStillGrowsSize) {
    Zub::PacketStream s(10);
    s.WriteBuffer(Bytes{1, 2, 3, 4, 5, 6});
    s.SetPosition(0);
    s.WriteInt16(7);
    EXPECT_EQ(s.Size(), 8);
    EXPECT_EQ(s.Buffer()[0], 0);
    EXPECT_EQ(s.Buffer()[1], 7);
}

TEST(PacketStream, AccessesOutsideTheArrayFailAndChangeNothing) {
    Zub::PacketStream s(6);
    s.WriteInt32(1);
    EXPECT_THROW(s.WriteInt32(2), std::out_of_range);
    EXPECT_EQ(s.Position(), 4);
    EXPECT_EQ(s.Size(), 4);

    // Reads are bounded by the array, not by Size.
    s.SetPosition(4);
    EXPECT_EQ(s.Int16(), 0);
    EXPECT_THROW(s.Int16(), std::out_of_range);
    s.SetPosition(-1);
    EXPECT_THROW(s.Int16(), std::out_of_range);
    EXPECT_THROW(s.WriteInt16(1), std::out_of_range);
    s.SetPosition(0);
    EXPECT_THROW(s.String(-1), std::out_of_range);
    EXPECT_THROW(s.String(7), std::out_of_range);
    EXPECT_THROW(s.Push(Bytes{1, 2}, 3), std::out_of_range);
    EXPECT_THROW(Zub::PacketStream(-1), std::out_of_range);

    Zub::PacketStream oversized(Bytes{1, 2}, 5);  // a Size past the array is kept, but never read past it
    EXPECT_THROW(oversized.Content(), std::out_of_range);
    Zub::PacketStream into(0);
    EXPECT_THROW(into.CopyFrom(oversized), std::out_of_range);
}

TEST(PacketStream, ReadBufferIsTheWholeArray) {
    Zub::PacketStream s(10240);
    s.WriteBuffer(Bytes{1, 2, 3});
    EXPECT_EQ(s.ReadBuffer().size(), 10240u);
}

TEST(PacketStream, CopyFromAStreamReplacesTheArrayOnlyWhenSizeIsSmaller) {
    Zub::PacketStream source(20);
    source.WriteBuffer(Bytes{1, 2, 3, 4, 5});
    source.SetPosition(2);

    Zub::PacketStream cleared(100);
    cleared.Clear();
    cleared.CopyFrom(source);
    EXPECT_EQ(cleared.Buffer().size(), 5u);  // exactly the content: the packet hand-off relies on it
    EXPECT_EQ(Content(cleared), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(cleared.Position(), 2);

    Zub::PacketStream empty(3);
    Zub::PacketStream keeps(Bytes{9, 9, 9, 9}, 0);
    keeps.CopyFrom(empty);
    EXPECT_EQ(keeps.Buffer().size(), 4u);
    EXPECT_EQ(keeps.Buffer()[0], 9);

    Zub::PacketStream bigger(Bytes(8, 7), 8);
    bigger.CopyFrom(source);
    EXPECT_EQ(bigger.Buffer().size(), 8u);
    EXPECT_EQ(bigger.Size(), 5);
    EXPECT_EQ(bigger.Buffer()[5], 7);
}

TEST(PacketStream, CopyFromAnArrayTakesItsLengthAndTheRange) {
    const Bytes array{0, 1, 2, 3, 4, 5, 6, 7};
    Zub::PacketStream s(2);
    s.CopyFrom(array, 2, 3);
    EXPECT_EQ(s.Buffer().size(), array.size());
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(Content(s), (Bytes{2, 3, 4}));
    EXPECT_EQ(s.Buffer()[3], 0);
    EXPECT_THROW(s.CopyFrom(array, 6, 3), std::out_of_range);
    EXPECT_THROW(s.CopyFrom(array, -1, 3), std::out_of_range);
}

TEST(PacketStream, DescriptionCompiles) {
    engine::NullReader r;
    Zub::PacketStream::Describe(r);
    EXPECT_STREQ(Zub::PacketStream::StaticClass().name, "Zub.PacketStream");
}

}  // namespace
