#pragma once
// The autokey byte cipher of HTTP response bodies. Its eight key values are shared with the server that enciphers
// the bodies; they are a setting ("HttpCipherKeys"), installed once at start with SetKeys, each engine its own.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantor {

class EncryptionAndDecryptionUtil {
  public:
    static constexpr std::size_t kKeyCount = 8;

    /// Installs the eight values into both tables (each taken modulo 256).
    static void SetKeys(const std::array<std::int32_t, kKeyCount>& values);
    /// A fresh copy of each table; empty until SetKeys.
    static std::vector<std::int32_t> GetDecryptionKeys();
    static std::vector<std::int32_t> GetEncryptionKeys();

    /// Deciphers data[startIndex, startIndex + length) in place; the table is the cipher state and changes.
    /// Returns false, leaving the data untouched, when the table has fewer than 8 entries.
    /// Throws std::out_of_range when the range leaves the array.
    static bool decryptCustom(std::span<std::uint8_t> data, std::int32_t startIndex, std::int32_t length,
                              std::span<std::int32_t> key);
    /// Deciphers a whole body in place with a fresh copy of the decryption table and returns it as text.
    /// Throws std::runtime_error naming the setting when the keys were never installed.
    static std::string decryptCustom(std::span<std::uint8_t> data);
    /// Enciphers data[startIndex, startIndex + length) in place; the table must have 8 entries.
    static void encryptCustom(std::span<std::uint8_t> data, std::span<std::int32_t> key, std::int32_t startIndex,
                              std::int32_t length);
};

}  // namespace vantor
