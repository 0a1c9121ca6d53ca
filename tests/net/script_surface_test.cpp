// What the scripts reach of the byte containers and the size constants, driven from Lua: the overload that each
// Push takes, a buffer made from nothing, and settings out of range refused with a message that names them.
#include <gtest/gtest.h>

#include "lua_world.h"

namespace {

using namespace nettest;

class ScriptSurface : public LuaWorld {
  public:
    /// Runs `code` in a protected call: its result as text, or "error: " and the message.
    std::string Try(const std::string& code) {
        Run("local ok, r = pcall(function() " + code + " end); __try = ok and tostring(r) or 'error: ' .. r");
        return Eval("__try");
    }
};

TEST_F(ScriptSurface, PushChoosesItsOverloadByTheArguments) {
    Run("function hex(p) return ByteBuffer.ByteArrayToHexString(p:ReadBuffer():sub(1, p.Size)) end");
    struct Case {
        const char* push;
        const char* bytes;
    };
    for (const Case& c : {
             Case{"p:Push(1)", "3F F0 00 00 00 00 00 00 "},     // a number is a double
             Case{"p:Push(-2LL)", "FF FF FF FF FF FF FF FE "},  // a signed 64-bit integer
             Case{"p:Push(3ULL)", "00 00 00 00 00 00 00 03 "},  // an unsigned one
             Case{"p:Push('ab')", "61 62 "},                    // a text: its bytes alone
             Case{"p:Push('abc', 2)", "61 62 "},                // a byte string and a count
             Case{"p:WriteInt16(-2); p:WriteUInt32(1)", "FF FE 00 00 00 01 "},
         }) {
        EXPECT_EQ(Try(std::string("local p = Zub.PacketStream(16); ") + c.push + "; return hex(p)"), c.bytes) << c.push;
    }
    EXPECT_NE(Try("Zub.PacketStream(16):Push(true)").find("error: "), std::string::npos);
    EXPECT_NE(Try("Zub.PacketStream(4):Push(1)").find("past the end of the array"), std::string::npos);
}

TEST_F(ScriptSurface, AByteBufferFromNothingWritesAndOneFromBytesReads) {
    EXPECT_EQ(Try("local b = ByteBuffer(nil); b:WriteShort(258); return ByteBuffer.ByteArrayToHexString(b:ToBytes())"),
              "02 01 ");
    EXPECT_EQ(Try("return ByteBuffer('\\255\\255'):ReadShort()"), "65535");
    EXPECT_NE(Try("ByteBuffer('\\1'):WriteByte(1)").find("no writer"), std::string::npos);
}

TEST_F(ScriptSurface, SizeConstantsOutOfRangeAreErrorsThatNameThem) {
    EXPECT_EQ(Try("Zub.TCPCommon.PACKET_QUEUE_SIZE = 4; return Zub.TCPCommon.PACKET_QUEUE_SIZE"), "4");
    const std::string refused = Try("Zub.TCPCommon.RECV_BUFFERQUEUE_POWER = 40");
    EXPECT_NE(refused.find("RECV_BUFFERQUEUE_POWER"), std::string::npos) << refused;
    EXPECT_NE(refused.find("40 is outside 16 to 26"), std::string::npos) << refused;
    EXPECT_EQ(Try("return Zub.TCPCommon.RECV_BUFFERQUEUE_POWER"), "24");
}

}  // namespace
