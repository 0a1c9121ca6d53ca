/*
 * Checks how a client key is packed into one decimal number, how its fields are kept, and how
 * names and data are scrambled with them. InitEncrypt stores the three fields in static state, and
 * EncryptString and DecryptString then use the stored key, so a test that depends on them calls
 * InitEncrypt first. File names go through XOR and Base32 segment by segment, raw data through XOR
 * alone. The random string tests stand apart from this state.
 */
#include "common/data_encrypt_decrypt.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "common/app_const.h"
#include "engine/core/class_registry.h"
#include "engine/core/describe.h"
#include "engine/core/engine.h"
#include "script/binder.h"
#include "script/machine.h"
#include "script/register.h"

namespace vantor {
namespace {

using D = DataEncryptDecrypt;

TEST(DataEncryptDecrypt, DescriptionCompiles) {
    // A template member is compiled only when it is used, so this call makes the compiler check
    // Describe.
    engine::NullReader r;
    D::Describe(r);
    EXPECT_STREQ(D::StaticClass().name, "DataEncryptDecrypt");
}

TEST(DataEncryptDecrypt, ClientKeyFieldsDecodeAndRoundTrip) {
    // "15" "220" "3132": 5, octal 20, octal 132.
    std::int32_t r = -1, e = -1, k = -1;
    // Each field is one digit giving a length, then that many octal digits. For "3132" the length
    // is 3 and octal 132 is 64 + 24 + 2 = 90.
    ASSERT_TRUE(D::DecryptClientKey(152203132, r, e, k));
    EXPECT_EQ(r, 5);
    EXPECT_EQ(e, 16);
    EXPECT_EQ(k, 90);
    EXPECT_EQ(D::EncryptClientKey(5, 16, 90), 152203132);

    // 134217727 is octal 777777777, nine digits, the most that a one-digit length can announce.
    // Zero still takes one digit, so three zeros pack as 101010.
    const std::int32_t values[][3] = {{0, 0, 0}, {1, 2, 3}, {134217727, 7, 255}, {8, 64, 134217727}};
    for (auto& v : values) {
        auto key = D::EncryptClientKey(v[0], v[1], v[2]);
        ASSERT_TRUE(D::DecryptClientKey(key, r, e, k)) << key;
        EXPECT_EQ(r, v[0]);
        EXPECT_EQ(e, v[1]);
        EXPECT_EQ(k, v[2]);
    }
    // Three fields of nine octal digits each would need 30 decimal digits.
    EXPECT_THROW(D::EncryptClientKey(134217727, 134217727, 134217727), std::out_of_range);
}

TEST(DataEncryptDecrypt, MalformedClientKeysLeaveTheFieldsAlone) {
    // 11111 reads as "11", "11" and a length of 1 with no digit after it. In 1522031 the last
    // field announces three digits and has one; in 1522000 its length is 0.
    const std::int64_t bad[] = {11111,  0, -152203132, 182203132 /* digit 8 */, 1522031 /* cut */,
                                1522000 /* empty field */};
    for (auto key : bad) {
        // No octal field can decode to -1, so finding it afterwards proves that nothing was
        // written, not even the fields read before the error.
        std::int32_t r = -1, e = -1, k = -1;
        EXPECT_FALSE(D::DecryptClientKey(key, r, e, k)) << key;
        EXPECT_EQ(r, -1);
        EXPECT_EQ(e, -1);
        EXPECT_EQ(k, -1);
    }
    // Digits after the third field are ignored.
    std::int32_t r = 0, e = 0, k = 0;
    EXPECT_TRUE(D::DecryptClientKey(1522031329999, r, e, k));
    EXPECT_EQ(k, 90);
}

TEST(DataEncryptDecrypt, InitEncryptSetsOrClearsNothing) {
    ASSERT_TRUE(D::InitEncrypt(152203132));
    EXPECT_EQ(D::GetRandomLength(), 5);
    EXPECT_EQ(D::GetEncryptLength(), 16);
    EXPECT_EQ(D::GetEncryptKey(), 90);
    // 123 reads as "12" and then a length of 3 with nothing behind it. The refused key leaves the
    // earlier fields in force.
    EXPECT_FALSE(D::InitEncrypt(123));
    EXPECT_EQ(D::GetEncryptKey(), 90);
}

TEST(DataEncryptDecrypt, ScriptsInitialiseFromTheApplicationsClientKey) {
    engine::Engine engine;
    engine.logger().SetEcho(false);
    script::RegisterScriptClasses(engine.classes());
    script::Register<DataEncryptDecrypt>(engine.classes());
    script::Machine m(engine);
    m.InstallClasses(engine.classes());
    // The script calls InitEncrypt without an argument, which takes the key from here. The fields
    // pack as "13", "17" and "241", since 33 is octal 41.
    AppConst::ClientKey = D::EncryptClientKey(3, 7, 33);
    ASSERT_TRUE(m.DoString(R"(
        function Init()
            return DataEncryptDecrypt.InitEncrypt(), DataEncryptDecrypt.GetRandomLength(),
                   DataEncryptDecrypt.GetEncryptLength(), DataEncryptDecrypt.GetEncryptKey()
        end)"));
    auto out = m.CallFunction("Init", {});
    ASSERT_TRUE(out);
    // Lua cuts each call in a return list to one value except the last, so a count of four also
    // shows that GetEncryptKey returns just one.
    ASSERT_EQ(out->size(), 4u);
    EXPECT_EQ((*out)[0].AsBool(), true);
    EXPECT_EQ((*out)[1].AsNumber(), 3);
    EXPECT_EQ((*out)[2].AsNumber(), 7);
    EXPECT_EQ((*out)[3].AsNumber(), 33);
    // The machine was built on the engine, so it is closed while the engine is still running.
    m.Close();
    engine.Shutdown();
}

TEST(DataEncryptDecrypt, SegmentsScrambleToLowerCaseBase32) {
    // "abc" XOR 0x5a, Base32 "HM4DS===" lowered and unpadded.
    EXPECT_EQ(D::EncodeString("abc", 0x5a), "hm4ds");
    EXPECT_EQ(D::EncodeString("abc", 0x15a), "hm4ds");  // only the low byte counts
    // Key 0 changes no byte, which leaves plain Base32: 9 bytes are 72 bits, hence 15 characters.
    EXPECT_EQ(D::EncodeString("files.txt", 0), "mzuwyzltfz2hq5a");
    EXPECT_EQ(D::EncodeString("", 0x5a), "");
    for (const char* text : {"a", "Main.lua", "lua_logic_game.bytes", "UI/Panel 01"}) {
        auto coded = D::EncodeString(text, 77);
        // Pads are left out of the coded name, so DecodeString has to manage without them.
        EXPECT_EQ(coded.find('='), std::string::npos);
        for (char c : coded) EXPECT_FALSE(c >= 'A' && c <= 'Z') << coded;
        EXPECT_EQ(D::DecodeString(coded, 77), text);
    }
    // The digit 1 is not in the Base32 alphabet.
    EXPECT_THROW(D::DecodeString("hm4d1", 0), std::invalid_argument);
}

TEST(DataEncryptDecrypt, OnlyAsManyBytesAsUtf16UnitsAreScrambled) {
    // "é" is two UTF-8 bytes but one UTF-16 unit: only the first byte is XORed (stored names carry this form).
    EXPECT_EQ(D::EncodeString("\xc3\xa9", 0x5a), "tguq");
    // Such a name does not decode back to its text. ASCII names do, as there each byte is one
    // unit.
    EXPECT_NE(D::DecodeString("tguq", 0x5a), "\xc3\xa9");
    // A four-byte lead alone counts two units but is one byte: that byte is scrambled, and nothing past it.
    EXPECT_EQ(D::EncodeString("\xf0", 0x5a), "vi");
    // Three units against two bytes: the count stops at the end of the text, giving 3b aa before
    // Base32.
    EXPECT_EQ(D::EncodeString("a\xf0", 0x5a), "hova");
}

TEST(DataEncryptDecrypt, PathsKeepEverySeparator) {
    auto a = D::EncodeString("a", 3), b = D::EncodeString("b", 3);
    // Segments are coded one at a time and an empty one stays empty, so leading, double and
    // trailing separators keep their places.
    EXPECT_EQ(D::EncodePathString("a/b", 3), a + "/" + b);
    EXPECT_EQ(D::EncodePathString("a//b", 3), a + "//" + b);
    EXPECT_EQ(D::EncodePathString("/a/", 3), "/" + a + "/");
    EXPECT_EQ(D::DecodePathString("/" + a + "//" + b + "/", 3), "/a//b/");

    ASSERT_TRUE(D::InitEncrypt(152203132));
    EXPECT_EQ(D::EncryptString("lua/main.lua", true), D::EncodePathString("lua/main.lua", 90));
    EXPECT_EQ(D::EncryptString("lua/main.lua", false), "lua/main.lua");
    EXPECT_EQ(D::DecryptString(D::EncryptString("x/y", true), true), "x/y");
    AppConst::ResEncryptMode = false;  // as the scripts may set it: the next call follows
    // Without a second argument, the current ResEncryptMode decides whether the path is coded.
    EXPECT_EQ(D::EncryptString("lua/main.lua"), "lua/main.lua");
    AppConst::ResEncryptMode = true;
    EXPECT_EQ(D::EncryptString("lua/main.lua"), D::EncodePathString("lua/main.lua", 90));
}

TEST(DataEncryptDecrypt, EncryptXorsTheLeadingBytesInPlace) {
    std::vector<std::uint8_t> data{1, 2, 3, 4};
    // Only the low byte 0xff of the key counts: 1 becomes 0xfe, 2 becomes 0xfd, and the bytes past
    // the length of 2 stay.
    auto out = D::Encrypt(data, 2, 0x1ff);
    // The result refers to the caller's own buffer, so no copy is made and the input is changed.
    EXPECT_EQ(out.data(), data.data());
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0xfe, 0xfd, 3, 4}));
    EXPECT_THROW(D::Encrypt(data, 5, 1), std::out_of_range);
}

TEST(DataEncryptDecrypt, RandomStrings) {
    // Length 0 gives no value, whatever characters are allowed; a positive length with no
    // characters to draw from throws.
    EXPECT_FALSE(D::GetRandomString(0, true, true, true, true, "xyz"));
    EXPECT_THROW(D::GetRandomString(3, false, false, false, false, ""), std::invalid_argument);

    // 4000 draws from ten digits: one that never turns up points to a wrong bound in the draw, not
    // to chance.
    std::set<char> seen;
    for (int i = 0; i < 200; ++i) {
        auto s = D::GetRandomString(20, true, false, false, false, "");
        ASSERT_TRUE(s);
        ASSERT_EQ(s->size(), 20u);
        for (char c : *s) {
            ASSERT_TRUE(c >= '0' && c <= '9') << *s;
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.size(), 10u);  // "9", the last of the set, included

    auto special = D::GetRandomString(2000, false, false, false, true, "");
    std::set<char> specials(special->begin(), special->end());
    // ASCII has 94 visible characters; without the 62 letters and digits, 32 remain.
    EXPECT_EQ(specials.size(), 32u);
    for (char c : specials) EXPECT_TRUE(c > ' ' && c < 127 && !std::isalnum(static_cast<unsigned char>(c)));

    auto custom = D::GetRandomString(50, false, false, false, false, "q");
    EXPECT_EQ(*custom, std::string(50, 'q'));
}

}  // namespace
}  // namespace vantor
