#pragma once
#include <cstdint>
#include <string>

namespace vantor {

/// One record of a pack, in memory.
struct UPakEntry {
    /// The deciphered relative path ("/" separators).
    std::string filename;
    std::uint32_t version = 0;
    /// 1 when the stored data is enciphered.
    std::uint8_t isEncrypt = 0;
    /// Byte count of the stored data.
    std::int64_t length = 0;
    /// Absolute position of the first data byte in the pack file.
    std::int64_t offset = 0;
    /// The pack file once the pack table holds the entry; the source file in a pack being built; else empty.
    std::string fullname;
    /// Absolute position of the record's first byte.
    std::int64_t startPos = 0;
    /// Byte count of the whole record (offset + length - startPos).
    std::int64_t totalLength = 0;
};

}  // namespace vantor
