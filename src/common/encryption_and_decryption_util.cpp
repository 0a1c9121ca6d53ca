/*
 * Enciphers and deciphers byte ranges in place with an eight-value key table that changes at every
 * step. SetKeys stores the values per engine under a mutex, and the getters hand out copies, so
 * one message can use up its copy while the stored tables stay as installed. Both directions take
 * their key bytes from NextKey and chain on the previous cipher byte, so they stay in step only
 * when they start from equal tables.
 */
#include "common/encryption_and_decryption_util.h"

#include <mutex>
#include <stdexcept>

#include "engine/core/engine.h"

namespace vantor {

namespace {

/// The tables that an engine's settings installed; read on request threads too.
struct CipherKeys : engine::Service {
    std::mutex mutex;
    std::vector<std::int32_t> decryption;
    std::vector<std::int32_t> encryption;
};

// The running engine's tables; where no engine runs (a tool), the process's.
CipherKeys& Keys() {
    return engine::CurrentOrProcessService<CipherKeys>();
}

std::span<std::uint8_t> Range(std::span<std::uint8_t> data, std::int32_t startIndex, std::int32_t length) {
    // The sign test has to come first: as std::size_t, start -1 plus length 1 would wrap to 0 and
    // pass the size test.
    if (startIndex < 0 || length < 0 ||
        static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(length) > data.size())
        throw std::out_of_range("cipher range is outside the array");
    return data.subspan(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(length));
}

// Step i of the key stream: k = (K[i mod 8] + p) XOR i, stored back; all modulo 256.
std::uint8_t NextKey(std::span<std::int32_t> key, std::size_t i, std::uint8_t previous) {
    auto& slot = key[i % EncryptionAndDecryptionUtil::kKeyCount];
    // With slot 7, previous 0x44 and i = 1 this gives 0x4B XOR 1 = 0x4A. Only the low byte of i
    // counts, so step 256 XORs with 0.
    auto k = static_cast<std::uint8_t>(static_cast<std::uint8_t>(slot + previous) ^ static_cast<std::uint8_t>(i));
    slot = k;
    return k;
}

}  // namespace

void EncryptionAndDecryptionUtil::SetKeys(const std::array<std::int32_t, kKeyCount>& values) {
    std::vector<std::int32_t> table;
    table.reserve(values.size());
    for (auto v : values) table.push_back(v & 0xFF);
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    keys.decryption = table;
    keys.encryption = table;
}

std::vector<std::int32_t> EncryptionAndDecryptionUtil::GetDecryptionKeys() {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    return keys.decryption;
}

std::vector<std::int32_t> EncryptionAndDecryptionUtil::GetEncryptionKeys() {
    auto& keys = Keys();
    std::lock_guard lock(keys.mutex);
    return keys.encryption;
}

bool EncryptionAndDecryptionUtil::decryptCustom(std::span<std::uint8_t> data, std::int32_t startIndex,
                                                std::int32_t length, std::span<std::int32_t> key) {
    auto range = Range(data, startIndex, length);
    if (range.empty()) return true;
    if (key.size() < kKeyCount) return false;
    std::uint8_t previous = 0;
    for (std::size_t i = 0; i < range.size(); ++i) {
        auto k = NextKey(key, i, previous);
        // Kept before the byte is overwritten, because the next step chains on the cipher byte,
        // not on the plain one.
        std::uint8_t c = range[i];
        range[i] = static_cast<std::uint8_t>(k ^ static_cast<std::uint8_t>(c - previous));
        previous = c;
    }
    return true;
}

std::string EncryptionAndDecryptionUtil::decryptCustom(std::span<std::uint8_t> data) {
    auto key = GetDecryptionKeys();
    // Tested here because the call below drops its bool result; an empty body needs no keys and
    // gives an empty text.
    if (!data.empty() && key.size() < kKeyCount) throw std::runtime_error("missing setting HttpCipherKeys");
    decryptCustom(data, 0, static_cast<std::int32_t>(data.size()), key);
    return std::string(data.begin(), data.end());
}

void EncryptionAndDecryptionUtil::encryptCustom(std::span<std::uint8_t> data, std::span<std::int32_t> key,
                                                std::int32_t startIndex, std::int32_t length) {
    auto range = Range(data, startIndex, length);
    if (range.empty()) return;
    if (key.size() < kKeyCount) throw std::invalid_argument("the HTTP cipher table needs 8 entries");
    std::uint8_t previous = 0;
    for (std::size_t i = 0; i < range.size(); ++i) {
        auto k = NextKey(key, i, previous);
        // Continuing the NextKey example, plain 0x42 becomes (0x4A XOR 0x42) + 0x44 = 0x4C;
        // deciphering takes 0x4C - 0x44 = 0x08, and XOR 0x4A restores 0x42.
        auto c = static_cast<std::uint8_t>(static_cast<std::uint8_t>(k ^ range[i]) + previous);
        range[i] = c;
        previous = c;
    }
}

}  // namespace vantor
