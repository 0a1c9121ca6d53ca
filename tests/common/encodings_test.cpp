/*
 * Checks Base32, Base64 and MD5 against the vectors of their RFCs. The two encodings are run in
 * both directions and must throw on malformed text instead of returning part of it. MD5 is also
 * run over a file, whose digest must equal that of the same bytes in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/base32.h"
#include "common/base64.h"
#include "common/md5.h"
#include "support/bytes.h"

namespace vantor {
namespace {

using test::Bytes;

// RFC 4648, section 10.
TEST(Base32, MatchesThePublishedVectorsBothWays) {
    // Five bits go into each character and pads fill up to eight: "fo" is 16 bits, so four
    // characters and four pads.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "MY======"},
        {"fo", "MZXQ===="},
        {"foo", "MZXW6==="},
        {"foob", "MZXW6YQ="},
        {"fooba", "MZXW6YTB"},
        {"foobar", "MZXW6YTBOI======"},
    };
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(Base32::Encode(AsBytes(plain)), coded) << plain;
        EXPECT_EQ(Base32::Decode(coded), Bytes(plain)) << coded;
    }
    // Without pads the same bytes come back; leftover bits are dropped.
    EXPECT_EQ(Base32::Decode("MZXW6YTBOI"), Bytes("foobar"));
}

TEST(Base32, RejectsCharactersOutsideTheAlphabet) {
    // Lower case is refused too, so a caller holding lowered text must raise it before decoding.
    for (const char* bad : {"mzxw6===", "MZXW1===", "MZ XW", "MZXW6\n"})
        EXPECT_THROW(Base32::Decode(bad), std::invalid_argument) << bad;
}

// RFC 4648, section 10.
TEST(Base64, MatchesThePublishedVectorsAndRejectsMalformedText) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, coded] : vectors) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), coded);
        EXPECT_EQ(Base64Decode(coded), Bytes(plain));
    }
    // In turn: a length that is no multiple of four, a lone character with too few bits for a
    // byte, a foreign character, data after the pads, and a pad in front.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg="})
        EXPECT_THROW(Base64Decode(bad), std::invalid_argument) << bad;
}

// RFC 1321, appendix A.5.
TEST(Md5, MatchesThePublishedVectors) {
    EXPECT_EQ(md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5("a"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // These 80 characters exceed MD5's 64-byte block, so the state has to carry over between
    // blocks.
    EXPECT_EQ(md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Md5, HashesAFileAndNamesTheFailure) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("md5_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string big(200000, 'x');
    // The unnamed stream closes at the end of this statement, so all bytes are written before the
    // file is hashed.
    std::ofstream(dir / "f.bin", std::ios::binary) << big;
    EXPECT_EQ(md5file(dir / "f.bin"), md5(big));
    try {
        md5file(dir / "missing");
        FAIL();
    } catch (const std::runtime_error& e) {
        // A result of 0 means that the message starts with this prefix; the rest may vary.
        EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u) << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantor
