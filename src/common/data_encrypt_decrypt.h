#pragma once
// Scrambling of resource path names, the client key that packs its three parameters, an in-place XOR of bytes, and
// random strings. The scripts reach every member; the host itself uses InitEncrypt and EncryptString.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/per_engine.h"

namespace vantor {

class DataEncryptDecrypt {
    VANTOR_STATIC_CLASS(DataEncryptDecrypt, "DataEncryptDecrypt")
  public:
    DataEncryptDecrypt() = default;

    /// Decodes AppConst.ClientKey into the three process-wide parameters; they stay 0 when it does not decode.
    static bool InitEncrypt();
    /// The same for another client key.
    static bool InitEncrypt(std::int64_t clientKey);
    /// Reads the three fields of a client key; the out arguments are written only when all three decode.
    static bool DecryptClientKey(std::int64_t clientKey, std::int32_t& randHeadLength, std::int32_t& encryptLength,
                                 std::int32_t& encryptKey);
    /// Packs three values into a client key; throws std::out_of_range when the result leaves 64 bits.
    static std::int64_t EncryptClientKey(std::int32_t randHeadLength, std::int32_t encryptLength,
                                         std::int32_t encryptKey);

    static std::int32_t GetRandomLength() { return m_RandomLength; }
    static std::int32_t GetEncryptLength() { return m_EncryptLength; }
    static std::int32_t GetEncryptKey() { return m_EncryptKey; }

    /// The stored form of a resource path while scrambling is on, else the path unchanged.
    static std::string EncryptString(std::string_view name) { return EncryptString(name, ScramblingOn()); }
    static std::string EncryptString(std::string_view name, bool scramblingOn);
    /// The reverse of EncryptString.
    static std::string DecryptString(std::string_view name) { return DecryptString(name, ScramblingOn()); }
    static std::string DecryptString(std::string_view name, bool scramblingOn);

    /// Scrambles each "/"-separated segment; empty segments stay empty, so every separator survives.
    static std::string EncodePathString(std::string_view path, std::int32_t key);
    static std::string DecodePathString(std::string_view path, std::int32_t key);
    /// One segment: XOR with the key's low byte, then lower-case Base32 without "=".
    static std::string EncodeString(std::string_view text, std::int32_t key);
    /// One segment back; throws std::invalid_argument when the text is not Base32.
    static std::string DecodeString(std::string_view text, std::int32_t key);

    /// XORs the first encryptLength bytes with the key's low byte, in place; throws std::out_of_range past the end.
    static std::span<std::uint8_t> Encrypt(std::span<std::uint8_t> data, std::int32_t encryptLength, std::int32_t key);
    /// Random text drawn uniformly from the assembled set; none for a length of 0 or less.
    /// Throws std::invalid_argument when the set is empty and the length positive.
    static std::optional<std::string> GetRandomString(std::int32_t length, bool useNum, bool useLow, bool useUpp,
                                                      bool useSpe, std::string_view custom);

    /// Whether the one-argument EncryptString and DecryptString scramble: AppConst.ResEncryptMode, read at each call
    /// (main thread), so a change by the scripts takes effect at once.
    static bool ScramblingOn();

  private:
    // Each engine's own.
    static inline engine::PerEngine<std::int32_t> m_RandomLength{0};
    static inline engine::PerEngine<std::int32_t> m_EncryptLength{0};
    static inline engine::PerEngine<std::int32_t> m_EncryptKey{0};
};

template <class C>
void DataEncryptDecrypt::Describe(C& c) {
    using D = DataEncryptDecrypt;
    c.template Constructor<>();
    c.Static("InitEncrypt", static_cast<bool (*)()>(&D::InitEncrypt));
    c.Static("InitEncrypt", static_cast<bool (*)(std::int64_t)>(&D::InitEncrypt));
    c.Static("DecryptClientKey", &D::DecryptClientKey);
    c.Static("EncryptClientKey", &D::EncryptClientKey);
    c.Static("GetRandomLength", &D::GetRandomLength);
    c.Static("GetEncryptLength", &D::GetEncryptLength);
    c.Static("GetEncryptKey", &D::GetEncryptKey);
    c.Static("EncryptString", static_cast<std::string (*)(std::string_view)>(&D::EncryptString));
    c.Static("DecryptString", static_cast<std::string (*)(std::string_view)>(&D::DecryptString));
    c.Static("EncodePathString", &D::EncodePathString);
    c.Static("DecodePathString", &D::DecodePathString);
    c.Static("EncodeString", &D::EncodeString);
    c.Static("DecodeString", &D::DecodeString);
    c.Static("Encrypt", &D::Encrypt);
    c.Static("GetRandomString", &D::GetRandomString);
}

}  // namespace vantor
