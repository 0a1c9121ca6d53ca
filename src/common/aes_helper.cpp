/*
 * Encrypts and decrypts bytes and text with AES through OpenSSL, in two separate schemes. The
 * Encrypt, Decrypt and EncryptBlocks calls use the caller's key as it is, in ECB mode and without
 * padding; Encrypt fills the last block with zeros first. AesEncryptBytes and AesDecryptBytes
 * derive a key and IV from a password and salt and use CBC with OpenSSL's own padding. Data
 * written by one scheme can't be read by the other. Failures throw, except in AesDecryptBytes,
 * which logs them and returns nullopt. Each call makes its own cipher context, so no state is kept
 * between calls.
 */
#include "common/aes_helper.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>

#include "common/base64.h"
#include "engine/core/log.h"

namespace vantor {

namespace {

constexpr std::size_t kBlock = 16;
// Part of the data format: with another count the same password and salt give another key, and
// existing data no longer decrypts.
constexpr int kPbkdf2Rounds = 1000;
constexpr std::size_t kMinSalt = 8;

// Lets unique_ptr free the context on every way out, throws included.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// The key's length alone picks the variant: 16 bytes give AES-128, 24 AES-192 and 32 AES-256.
const EVP_CIPHER* EcbFor(std::string_view key) {
    switch (key.size()) {
        case 16:
            return EVP_aes_128_ecb();
        case 24:
            return EVP_aes_192_ecb();
        case 32:
            return EVP_aes_256_ecb();
        default:
            throw std::invalid_argument("AES key must be 16, 24 or 32 bytes long");
    }
}

// Runs a whole-block ECB pass in place (the output of ECB never outgrows its input).
void EcbInPlace(std::span<std::uint8_t> data, std::string_view key, bool encrypt) {
    const EVP_CIPHER* cipher = EcbFor(key);
    // With padding off, a partial last block would never be written out, so it is refused before
    // any byte changes.
    if (data.size() % kBlock != 0) throw std::invalid_argument("AES data length is not a multiple of 16");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                  nullptr, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("AES is unavailable");
    // Without this, decryption would hold back the last block until a final call. With it, each
    // update writes as many bytes as it reads, and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // OpenSSL takes lengths as int, so long data goes in pieces. The size must stay a multiple of
    // 16: 2.5 GiB runs as 1, 1 and 0.5 GiB.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    for (std::size_t at = 0; at < data.size(); at += kPiece) {
        auto piece = data.subspan(at, std::min(kPiece, data.size() - at));
        int written = 0;
        if (EVP_CipherUpdate(ctx.get(), piece.data(), &written, piece.data(), static_cast<int>(piece.size())) != 1)
            throw std::runtime_error("AES failed");
    }
}

// Rounds the length up to whole blocks: 20 bytes become (20 + 15) / 16 * 16 = 32, while 16 stay 16
// and none stay none.
std::vector<std::uint8_t> ZeroFilled(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out((bytes.size() + kBlock - 1) / kBlock * kBlock, 0);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

// Key (32 bytes) then IV (16 bytes), from one PBKDF2 stream.
std::vector<unsigned char> DeriveKeyAndIv(std::string_view passwd, std::string_view salt) {
    if (salt.size() < kMinSalt) throw std::invalid_argument("salt must be at least 8 bytes long");
    std::vector<unsigned char> out(48);
    if (PKCS5_PBKDF2_HMAC(passwd.data(), static_cast<int>(passwd.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kPbkdf2Rounds, EVP_sha1(), static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

std::vector<std::uint8_t> CbcPass(std::span<const std::uint8_t> bytes, std::string_view passwd, std::string_view salt,
                                  bool encrypt) {
    // Keeps the length, and the length plus one block of padding, within int.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 32))
        throw std::invalid_argument("data is too long");
    auto keyIv = DeriveKeyAndIv(passwd, salt);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keyIv.data(), keyIv.data() + 32, encrypt ? 1 : 0) != 1)
        throw std::runtime_error("AES is unavailable");
    // Padding adds 1 to 16 bytes, so one spare block is enough.
    std::vector<std::uint8_t> out(bytes.size() + kBlock);
    int n = 0, tail = 0;
    // The final call must come second and write at `n`, behind the update's output. Encrypting 20
    // bytes gives n = 16 and tail = 16, so 32 of the 36 bytes are kept.
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n, bytes.data(), static_cast<int>(bytes.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1)
        throw std::runtime_error(encrypt ? "AES encryption failed" : "AES decryption failed: bad padding or key");
    out.resize(static_cast<std::size_t>(n + tail));
    return out;
}

}  // namespace

std::string AesHelper::Encrypt(std::string_view text, std::string_view key) {
    return Base64Encode(Encrypt(AsBytes(text), key));
}

std::optional<std::string> AesHelper::Decrypt(std::string_view base64, std::optional<std::string_view> key) {
    if (!key) return std::nullopt;
    auto bytes = Base64Decode(base64);
    EcbInPlace(bytes, *key, false);
    std::string text;
    text.reserve(bytes.size());
    // Drops the zero fill, and with it any zero byte within the text itself.
    for (auto b : bytes)
        if (b != 0) text.push_back(static_cast<char>(b));
    return text;
}

std::vector<std::uint8_t> AesHelper::Encrypt(std::span<const std::uint8_t> bytes, std::string_view key) {
    // Called only for its throw: a bad key length is refused before the data is copied.
    EcbFor(key);
    auto out = ZeroFilled(bytes);
    EcbInPlace(out, key, true);
    return out;
}

// The zero fill stays in the result, as the original length isn't stored: 20 bytes encrypted come
// back as 32.
std::optional<std::vector<std::uint8_t>> AesHelper::Decrypt(std::span<const std::uint8_t> bytes,
                                                            std::optional<std::string_view> key) {
    if (!key) return std::nullopt;
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    EcbInPlace(out, *key, false);
    return out;
}

// Works on the caller's memory and adds no fill, so the length must already be a multiple of 16.
void AesHelper::EncryptBlocks(std::span<std::uint8_t> blocks, std::string_view key) {
    EcbInPlace(blocks, key, true);
}

std::vector<std::uint8_t> AesHelper::AesEncryptBytes(std::span<const std::uint8_t> bytes, std::string_view passwd,
                                                     std::string_view saltValue) {
    return CbcPass(bytes, passwd, saltValue, true);
}

std::optional<std::vector<std::uint8_t>> AesHelper::AesDecryptBytes(std::span<const std::uint8_t> bytes,
                                                                    std::string_view passwd,
                                                                    std::string_view saltValue) {
    // Turns a short salt, overlong data or bad padding alike into nullopt; the log line tells
    // which it was.
    try {
        return CbcPass(bytes, passwd, saltValue, false);
    } catch (const std::exception& e) {
        engine::LogError("AesDecryptBytes: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace vantor
