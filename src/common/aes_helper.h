#pragma once
// AES with a 128-bit block, ECB mode and zero fill, keyed by the UTF-8 bytes of a key text: the cipher of pack names
// and enciphered pack data, and of the pack-mode file list. Also a password-based pair (CBC, PKCS #7) kept for tools.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class AesHelper {
  public:
    /// Base64 of the AES-ECB encryption of the text's bytes, zero-filled to a multiple of 16.
    /// The key must be 16, 24 or 32 bytes long (std::invalid_argument otherwise).
    static std::string Encrypt(std::string_view text, std::string_view key);
    /// Deciphers a Base64 text and removes every NUL character, which takes the zero fill away.
    /// No key gives no result; a malformed text or key throws std::invalid_argument.
    static std::optional<std::string> Decrypt(std::string_view base64, std::optional<std::string_view> key);
    /// AES-ECB of the bytes, zero-filled to a multiple of 16 (no fill when the length already is one).
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> bytes, std::string_view key);
    /// AES-ECB decryption; the zero fill stays in the result. The length must be a multiple of 16.
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> bytes,
                                                            std::optional<std::string_view> key);
    /// Enciphers in place; the length must be a multiple of 16. Lets callers stream large data block by block.
    static void EncryptBlocks(std::span<std::uint8_t> blocks, std::string_view key);

    /// AES-256-CBC with PKCS #7 padding; key and IV come from PBKDF2-HMAC-SHA1 (1000 rounds) over the password and
    /// the salt's UTF-8 bytes, which must be at least 8 bytes long.
    static std::vector<std::uint8_t> AesEncryptBytes(std::span<const std::uint8_t> bytes, std::string_view passwd,
                                                     std::string_view saltValue);
    /// The reverse; a failure is logged and gives no result.
    static std::optional<std::vector<std::uint8_t>> AesDecryptBytes(std::span<const std::uint8_t> bytes,
                                                                    std::string_view passwd,
                                                                    std::string_view saltValue);
};

}  // namespace vantor
