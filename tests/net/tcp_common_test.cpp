/*
 * Checks the bounded settings that TCPCommon keeps as static state, and that its description can
 * be built under the name Zub.TCPCommon. The range test restores the defaults before it reads and
 * again at the end, so no changed value reaches another test.
 */
#include "net/tcp_common.h"

#include <gtest/gtest.h>

#include "engine/core/describe.h"

namespace {

using Zub::TCPCommon;
using K = TCPCommon::Constant;

TEST(TCPCommon, DefaultsAndRangeChecks) {
    TCPCommon::RestoreDefaults();
    EXPECT_EQ(TCPCommon::Get(K::SEND_BUFFERQUEUE_POWER), 24);
    EXPECT_EQ(TCPCommon::Get(K::RECV_BUFFERQUEUE_POWER), 24);
    EXPECT_EQ(TCPCommon::Get(K::SEND_BUFFER_SIZE), 163840);
    EXPECT_EQ(TCPCommon::Get(K::RECV_BUFFER_SIZE), 163840);
    EXPECT_EQ(TCPCommon::Get(K::PACKET_BUFFER_SIZE), 81920);
    EXPECT_EQ(TCPCommon::Get(K::PACKET_QUEUE_SIZE), 9);

    // 100 differs from the default 163840, so the last check can tell a kept value from a reset
    // one.
    TCPCommon::Write<K::RECV_BUFFER_SIZE>(100);
    EXPECT_EQ(TCPCommon::Read<K::RECV_BUFFER_SIZE>(), 100);
    EXPECT_THROW(TCPCommon::Set(K::RECV_BUFFER_SIZE, 0), std::out_of_range);
    EXPECT_THROW(TCPCommon::Set(K::SEND_BUFFERQUEUE_POWER, 40), std::out_of_range);
    EXPECT_THROW(TCPCommon::Set(K::PACKET_QUEUE_SIZE, 31), std::out_of_range);
    EXPECT_EQ(TCPCommon::Get(K::RECV_BUFFER_SIZE), 100);  // a refused value leaves the old one
    TCPCommon::RestoreDefaults();
}

TEST(TCPCommon, DescriptionCompiles) {
    engine::NullReader r;
    TCPCommon::Describe(r);
    EXPECT_STREQ(TCPCommon::StaticClass().name, "Zub.TCPCommon");
}

}  // namespace
