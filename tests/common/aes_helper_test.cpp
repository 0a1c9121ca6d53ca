/*
 * Checks the AES helper against a published vector and values made with OpenSSL. The plain forms
 * work on bytes or on Base64 text with a caller's key; the password pair also takes a salt.
 * Failures are reported in three ways, which the tests keep apart: an empty result, an exception,
 * or an empty result with a log entry.
 */
#include "common/aes_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/base64.h"
#include "engine/core/log.h"

namespace vantor {
namespace {

// Takes two digits per byte, so "69c4" gives 0x69, 0xc4. An odd last digit would be dropped.
std::vector<std::uint8_t> Hex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

constexpr std::string_view kPakKey = "7305918264cfaebd";

// FIPS 197, appendix C.1.
TEST(AesHelper, MatchesTheAes128Vector) {
    auto key = Hex("000102030405060708090a0b0c0d0e0f");
    // Built from a range because the key's first byte is zero, which would end a C string at once.
    std::string keyText(key.begin(), key.end());
    auto cipher = AesHelper::Encrypt(Hex("00112233445566778899aabbccddeeff"), keyText);
    EXPECT_EQ(cipher, Hex("69c4e0d86a7b0430d8cdb78070b4c55a"));
    EXPECT_EQ(*AesHelper::Decrypt(cipher, keyText), Hex("00112233445566778899aabbccddeeff"));
}

// Values made with `openssl enc -aes-128-ecb -nopad` over the zero-filled text.
TEST(AesHelper, TextFormsZeroFillAndMatchOpenssl) {
    // Sizes go up to whole 16-byte blocks: 11 characters fill one block, 21 fill two.
    const std::pair<const char*, const char*> vectors[] = {
        {"hello world", "REUyleW9hvAeMfh60d/5iw=="},
        {"0123456789abcdef", "C7oCHqwvkxaRfRX0oElXoA=="},  // a whole block: no fill
        {"lua/logic/game.bytes!", "Ttyxr0GZS3TqV2mDQXQrT3DcFPUGA7Pz0vSlAbnXvz8="},
    };
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(AesHelper::Encrypt(plain, kPakKey), coded);
        // The text form drops the zero fill again, unlike the byte form tested below.
        EXPECT_EQ(AesHelper::Decrypt(coded, kPakKey), plain);
    }
}

TEST(AesHelper, ByteFormsKeepTheFillAndNoKeyGivesNothing) {
    std::vector<std::uint8_t> one{0x41};
    auto cipher = AesHelper::Encrypt(one, kPakKey);
    ASSERT_EQ(cipher.size(), 16u);
    auto plain = *AesHelper::Decrypt(cipher, kPakKey);
    // The 15 fill bytes stay, as the byte form does not tell them from data.
    std::vector<std::uint8_t> expected(16, 0);
    expected[0] = 0x41;
    EXPECT_EQ(plain, expected);
    // Empty input gives empty output, not a block of zeros.
    EXPECT_TRUE(AesHelper::Encrypt(std::span<const std::uint8_t>{}, kPakKey).empty());

    // A missing key yields no value, while a key of the wrong length throws.
    EXPECT_FALSE(AesHelper::Decrypt(cipher, std::nullopt));
    EXPECT_FALSE(AesHelper::Decrypt(std::string_view("REUyleW9hvAeMfh60d/5iw=="), std::nullopt));
}

TEST(AesHelper, BadKeysAndTextsAreErrors) {
    EXPECT_THROW(AesHelper::Encrypt("x", "short"), std::invalid_argument);
    EXPECT_THROW(AesHelper::Decrypt(std::string_view("REUyleW9hvAeMfh60d/5iw=="), "short"), std::invalid_argument);
    EXPECT_THROW(AesHelper::Decrypt(std::string_view("not base64!"), kPakKey), std::invalid_argument);
    // Valid Base64, but not a whole cipher block.
    EXPECT_THROW(AesHelper::Decrypt(std::string_view("Zm9v"), kPakKey), std::invalid_argument);  // 3 bytes
}

// Made with `openssl enc -aes-256-cbc -pbkdf2 -iter 1000 -md sha1 -S <hex of "saltsalt"> -k secret`.
TEST(AesHelper, PasswordPairMatchesOpensslAndLogsFailures) {
    // The 14 bytes of text are padded to one block of 16.
    auto cipher = AesHelper::AesEncryptBytes(AsBytes("attack at dawn"), "secret", "saltsalt");
    EXPECT_EQ(cipher, Hex("e642f40d0486799999ab72e48f39da09"));
    auto plain = AesHelper::AesDecryptBytes(cipher, "secret", "saltsalt");
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "attack at dawn");

    EXPECT_THROW(AesHelper::AesEncryptBytes(AsBytes("x"), "secret", "short"), std::invalid_argument);
    auto& log = engine::GetLogger();
    log.SetCapture(true);
    log.ClearCaptured();
    auto damaged = cipher;
    // Fifteen bytes are no whole block, so decryption must fail.
    damaged.pop_back();
    EXPECT_FALSE(AesHelper::AesDecryptBytes(damaged, "secret", "saltsalt"));
    EXPECT_FALSE(log.Captured().empty());
    // The log may tell of the failure but must not repeat the password.
    for (auto& [type, text] : log.Captured()) EXPECT_EQ(text.find("secret"), std::string::npos);
    log.SetCapture(false);
}

}  // namespace
}  // namespace vantor
