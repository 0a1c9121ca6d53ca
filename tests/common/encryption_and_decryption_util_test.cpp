/*
 * Checks a cipher for HTTP bodies in which each output byte feeds into the next, along with a
 * table of eight keys that is rewritten during the run. Both sides therefore have to start each
 * body from the same fresh table. SetKeys stores that table, and the two getters hand it out.
 */
#include "common/encryption_and_decryption_util.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantor {
namespace {

using U = EncryptionAndDecryptionUtil;

TEST(HttpBodyCipher, MatchesAWorkedExample) {
    // Keys 1..8, plain 10 20 30:
    //   k0 = (1 + 0) ^ 0 = 01, c0 = (01 ^ 10) + 00 = 11
    //   k1 = (2 + 11) ^ 1 = 12, c1 = (12 ^ 20) + 11 = 43
    //   k2 = (3 + 43) ^ 2 = 44, c2 = (44 ^ 30) + 43 = b7
    std::vector<std::int32_t> key{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint8_t> data{0x10, 0x20, 0x30};
    U::encryptCustom(data, key, 0, 3);
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x11, 0x43, 0xb7}));
    // The used entries now hold the running keys k0 to k2, so this table can't serve for a second
    // body.
    EXPECT_EQ(key, (std::vector<std::int32_t>{1, 0x12, 0x44, 4, 5, 6, 7, 8}));
}

TEST(HttpBodyCipher, RoundTripsAndEachBodyStartsAfresh) {
    U::SetKeys({201, 17, 255, 0, 99, 300, 7, 42});
    // Entries are cut to their low byte: 300 becomes 300 - 256 = 44.
    EXPECT_EQ(U::GetDecryptionKeys(), (std::vector<std::int32_t>{201, 17, 255, 0, 99, 44, 7, 42}));
    EXPECT_EQ(U::GetDecryptionKeys(), U::GetEncryptionKeys());

    std::string text = "{\"code\":0,\"msg\":\"a body longer than the eight key entries\"}";
    std::vector<std::uint8_t> plain(text.begin(), text.end());
    auto body = plain;
    auto ekey = U::GetEncryptionKeys();
    U::encryptCustom(body, ekey, 0, static_cast<std::int32_t>(body.size()));
    EXPECT_NE(body, plain);

    auto first = body, second = body;
    EXPECT_EQ(U::decryptCustom(first), text);
    // The second result matches because the first call did not use up the stored keys.
    EXPECT_EQ(U::decryptCustom(second), text);

    // A range in the middle, with an explicit table.
    std::vector<std::uint8_t> framed{9, 9, 1, 2, 3, 9};
    auto k1 = U::GetEncryptionKeys();
    // Offset 2 and length 3 cover the bytes 1, 2, 3; the nines around them must stay as they are.
    U::encryptCustom(framed, k1, 2, 3);
    auto k2 = U::GetDecryptionKeys();
    ASSERT_TRUE(U::decryptCustom(framed, 2, 3, k2));
    EXPECT_EQ(framed, (std::vector<std::uint8_t>{9, 9, 1, 2, 3, 9}));
}

TEST(HttpBodyCipher, ShortTablesAndBadRanges) {
    std::vector<std::uint8_t> data{1, 2, 3};
    std::vector<std::int32_t> shortKey{1, 2, 3};
    // With fewer than eight keys decryption returns false and leaves the data alone, whereas
    // encryption throws.
    EXPECT_FALSE(U::decryptCustom(data, 0, 3, shortKey));
    EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_TRUE(U::decryptCustom(data, 0, 0, shortKey));  // nothing to do
    EXPECT_THROW(U::encryptCustom(data, shortKey, 0, 3), std::invalid_argument);
    std::vector<std::int32_t> key(8, 1);
    // Offset 2 plus length 2 ends at 4, past the three bytes.
    EXPECT_THROW(U::decryptCustom(data, 2, 2, key), std::out_of_range);
    EXPECT_THROW(U::encryptCustom(data, key, -1, 1), std::out_of_range);
}

}  // namespace
}  // namespace vantor
