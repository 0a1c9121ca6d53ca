/*
 * Runs the resolver over a table of byte buffers and checks which starts of a stream count as
 * complete, incomplete or invalid frames.
 */
#include "net/frame_resolver.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using Status = Zub::FrameCut::Status;

TEST(BytesProtocolResolver, CutsOneFrameAtTheStart) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        Status status;
        // frameSize counts the two length bytes plus the body, so a length of 0x7FFF gives 0x8001;
        // while the length itself is still partial it is 2.
        std::size_t bodySize, frameSize;
    };
    const Case cases[] = {
        {{}, Status::Incomplete, 0, 2},
        {{0x00}, Status::Incomplete, 0, 2},
        {{0x00, 0x03, 'a', 'b'}, Status::Incomplete, 0, 5},
        {{0x00, 0x03, 'a', 'b', 'c', 0x00}, Status::Complete, 3, 5},  // a second frame's first byte stays
        {{0x00, 0x00}, Status::Complete, 0, 2},
        {{0x7F, 0xFF}, Status::Incomplete, 0, 0x8001},
        {{0x80, 0x00, 1, 2}, Status::Invalid, 0, 0},
        {{0xFF, 0xFF}, Status::Invalid, 0, 0},
    };
    Zub::BytesProtocolResolver resolver;
    for (const auto& c : cases) {
        const auto cut = resolver.PacketProtocolResolve(c.bytes);
        EXPECT_EQ(cut.status, c.status) << c.bytes.size();
        EXPECT_EQ(cut.frameSize, c.frameSize) << c.bytes.size();
        // bodyOffset and bodySize are compared for complete frames only.
        if (c.status == Status::Complete) {
            EXPECT_EQ(cut.bodyOffset, 2u);
            EXPECT_EQ(cut.bodySize, c.bodySize);
        }
    }
}

}  // namespace
