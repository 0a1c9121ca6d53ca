/*
 * Gives each test a scratch folder that is emptied before and removed after it, and a chainable
 * builder for the exact bytes of a pack. A test composes its content with Bytes, stores the string
 * through Write and can read files back with Read.
 */
#pragma once
// A scratch folder per test, and byte builders for hand-made packs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::test {

inline constexpr std::string_view kKey = "7305918264cfaebd";

class PakFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests that run at the same time in separate
        // folders.
        dir = std::filesystem::temp_directory_path() / ("vantor_" + std::string(info->test_suite_name()) + "_" +
                                                        info->name() + "_" + std::to_string(::getpid()));
        // An aborted run may have left a folder of the same name behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Write(const std::string& rel, std::string_view bytes) const {
        auto p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    static std::string Read(const std::filesystem::path& p) {
        // The buffer gets its full size first, because read fills existing storage and does not
        // grow the string.
        std::string out(static_cast<std::size_t>(std::filesystem::file_size(p)), '\0');
        std::ifstream(p, std::ios::binary).read(out.data(), static_cast<std::streamsize>(out.size()));
        return out;
    }

    std::filesystem::path dir;
};

/// Little-endian byte builder.
struct Bytes {
    std::string s;
    Bytes& Raw(std::string_view v) {
        s += v;
        return *this;
    }
    Bytes& U8(std::uint8_t v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& U32(std::uint32_t v) {
        // The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& I64(std::int64_t v) {
        // Shifting the unsigned form keeps the bit pattern of negative values, so -1 becomes eight
        // bytes of FF.
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    /// A counted string of up to 127 bytes.
    Bytes& Str(std::string_view v) { return U8(static_cast<std::uint8_t>(v.size())).Raw(v); }
    Bytes& Hex(std::string_view hex) {
        // Takes two digits per byte, so 0aff gives 0A and FF; a single digit left at the end is
        // ignored.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            U8(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
        return *this;
    }
};

}  // namespace vantor::test
