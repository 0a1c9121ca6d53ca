/*
 * Scrambles path names and the head of data blocks with a one-byte XOR mask, and packs the
 * parameters for this into one decimal client key. InitEncrypt unpacks a key into the shared
 * fields, from which EncryptString and DecryptString take the mask, so a changed ClientKey affects
 * them only after another InitEncrypt. Paths are handled segment by segment, each segment becoming
 * lower-case Base32 without pads. A generator of random strings stands apart from this.
 */
#include "common/data_encrypt_decrypt.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <random>
#include <stdexcept>
#include <vector>

#include "common/app_const.h"
#include "common/base32.h"

namespace vantor {

namespace {

// Reads one field: a decimal digit n (1 to 9), then n octal digits. Advances `text` past it.
bool ReadField(std::string_view& text, std::int32_t& value) {
    // On failure neither `text` nor `value` has changed, as both are written only after the last
    // digit has passed.
    if (text.empty() || text[0] < '1' || text[0] > '9') return false;
    auto count = static_cast<std::size_t>(text[0] - '0');
    if (text.size() < 1 + count) return false;
    std::int32_t v = 0;
    for (char c : text.substr(1, count)) {
        if (c < '0' || c > '7') return false;
        v = v * 8 + (c - '0');  // at most 9 octal digits: below 2^27
    }
    value = v;
    text.remove_prefix(1 + count);
    return true;
}

std::string Octal(std::int32_t value) {
    // Negative values are written as the octal form of their 32-bit pattern.
    auto bits = static_cast<std::uint32_t>(value);
    std::string s;
    // The loop runs at least once, so zero becomes "0" and still has a digit to count.
    do {
        s.insert(s.begin(), static_cast<char>('0' + (bits & 7u)));
        bits >>= 3;
    } while (bits != 0);
    return s;
}

// Counts UTF-16 code units of UTF-8 text: one per lead byte, two for a four-byte sequence. Stored names carry this
// count of scrambled bytes, so it must not change.
std::size_t Utf16Units(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        // Continuation bytes (10xxxxxx) add nothing: "é" is two bytes but one unit.
        if ((c & 0xC0u) == 0x80u) continue;
        units += (c >= 0xF0u) ? 2 : 1;
    }
    return units;
}

// Touches only ASCII A to Z, whatever the locale, so the same name gives the same text on every
// machine.
std::string ToLower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Transforms each non-empty segment and copies the slashes, so "a//b/" keeps its double and its
// trailing slash. The Base32 alphabet has no "/", so an encoded path splits at the same places
// when it is decoded.
template <class F>
std::string MapSegments(std::string_view path, F&& transform) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        auto slash = path.find('/', start);
        auto segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!segment.empty()) out += transform(segment);
        if (slash == std::string_view::npos) break;
        out.push_back('/');
        start = slash + 1;
    }
    return out;
}

}  // namespace

bool DataEncryptDecrypt::InitEncrypt() {
    return InitEncrypt(AppConst::ClientKey);
}

bool DataEncryptDecrypt::InitEncrypt(std::int64_t clientKey) {
    // A malformed key returns false and leaves the three fields at their former values.
    return DecryptClientKey(clientKey, *m_RandomLength, *m_EncryptLength, *m_EncryptKey);
}

bool DataEncryptDecrypt::DecryptClientKey(std::int64_t clientKey, std::int32_t& randHeadLength,
                                          std::int32_t& encryptLength, std::int32_t& encryptKey) {
    auto digits = std::to_string(clientKey);
    // Three fields of at least two digits each need six. A negative key fails in ReadField,
    // because its text starts with "-".
    if (digits.size() <= 5) return false;
    std::string_view text = digits;
    std::int32_t r = 0, e = 0, k = 0;
    // The order is fixed: 2102203132 splits into 2|10, 2|20 and 3|132, which is octal for 8, 16
    // and 90 (0x5A).
    if (!ReadField(text, r) || !ReadField(text, e) || !ReadField(text, k)) return false;
    randHeadLength = r;
    encryptLength = e;
    encryptKey = k;
    return true;
}

std::int64_t DataEncryptDecrypt::EncryptClientKey(std::int32_t randHeadLength, std::int32_t encryptLength,
                                                  std::int32_t encryptKey) {
    std::string text;
    for (auto v : {randHeadLength, encryptLength, encryptKey}) {
        // Each value becomes its digit count followed by its octal digits: 8, 16 and 90 give
        // "210", "220" and "3132", joined to 2102203132.
        auto oct = Octal(v);
        text += std::to_string(oct.size()) + oct;
    }
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports overflow rather than wrapping, and the end check makes sure that the
    // whole text was read.
    if (ec != std::errc() || end != text.data() + text.size())
        throw std::out_of_range("client key " + text + " does not fit 64 bits");
    return value;
}

std::string DataEncryptDecrypt::EncryptString(std::string_view name, bool scramblingOn) {
    // With the flag off the name passes through unchanged, so a name must be decoded under the
    // same flag it was encoded with.
    return scramblingOn ? EncodePathString(name, m_EncryptKey) : std::string(name);
}

std::string DataEncryptDecrypt::DecryptString(std::string_view name, bool scramblingOn) {
    return scramblingOn ? DecodePathString(name, m_EncryptKey) : std::string(name);
}

std::string DataEncryptDecrypt::EncodePathString(std::string_view path, std::int32_t key) {
    return MapSegments(path, [key](std::string_view s) { return EncodeString(s, key); });
}

std::string DataEncryptDecrypt::DecodePathString(std::string_view path, std::int32_t key) {
    return MapSegments(path, [key](std::string_view s) { return DecodeString(s, key); });
}

std::string DataEncryptDecrypt::EncodeString(std::string_view text, std::int32_t key) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Only the low byte of the key counts. With 0x5A, "a" (0x61) becomes 0x3B, which Base32 writes
    // as "HM" and this method returns as "hm".
    auto mask = static_cast<std::uint8_t>(key & 0xFF);
    // Broken UTF-8 (a four-byte lead without its tail) can count more units than it has bytes.
    auto n = std::min(Utf16Units(text), bytes.size());
    // Masks as many leading bytes as the name has UTF-16 units: all of them in ASCII text, only
    // the first in "é".
    for (std::size_t i = 0; i < n; ++i) bytes[i] ^= mask;
    std::string out;
    for (char c : Base32::Encode(bytes))
        if (c != Base32::kPad) out.push_back(c);
    return ToLower(std::move(out));
}

std::string DataEncryptDecrypt::DecodeString(std::string_view text, std::int32_t key) {
    // Base32::Decode accepts upper case only, hence the raised letters. Any other character is
    // passed on as it is, so a "1" or "." in the name makes Decode throw std::invalid_argument.
    std::string upper;
    for (char c : text) {
        if (c == Base32::kPad) continue;
        upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    auto bytes = Base32::Decode(upper);
    auto mask = static_cast<std::uint8_t>(key & 0xFF);
    std::string out;
    out.reserve(bytes.size());
    // For ASCII names this undoes EncodeString: "hm" decodes to 0x3B, and XOR with 0x5A gives "a"
    // again.
    for (auto b : bytes) out.push_back(static_cast<char>(b ^ mask));
    return out;
}

std::span<std::uint8_t> DataEncryptDecrypt::Encrypt(std::span<std::uint8_t> data, std::int32_t encryptLength,
                                                    std::int32_t key) {
    // Checked before the first write, so a throw leaves the data untouched. A zero or negative
    // length passes, and the loop then changes nothing.
    if (encryptLength > 0 && static_cast<std::size_t>(encryptLength) > data.size())
        throw std::out_of_range("Encrypt: encryptLength is past the end of the array");
    auto mask = static_cast<std::uint8_t>(key & 0xFF);
    // XOR is its own inverse: a second call with the same length and key restores the bytes.
    for (std::int32_t i = 0; i < encryptLength; ++i) data[static_cast<std::size_t>(i)] ^= mask;
    return data;
}

std::optional<std::string> DataEncryptDecrypt::GetRandomString(std::int32_t length, bool useNum, bool useLow,
                                                               bool useUpp, bool useSpe, std::string_view custom) {
    if (length <= 0) return std::nullopt;
    // Duplicates are kept and weigh the choice: custom "0" together with useNum makes "0" two of
    // eleven entries.
    std::string set(custom);
    if (useNum) set += "0123456789";
    if (useLow) set += "abcdefghijklmnopqrstuvwxyz";
    if (useUpp) set += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (useSpe) set += "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    if (set.empty()) throw std::invalid_argument("GetRandomString: the character set is empty");

    unsigned char seedBytes[4] = {};
    if (RAND_bytes(seedBytes, sizeof seedBytes) != 1) throw std::runtime_error("no cryptographic random source");
    std::uint32_t seed = std::uint32_t{seedBytes[0]} | std::uint32_t{seedBytes[1]} << 8 |
                         std::uint32_t{seedBytes[2]} << 16 | std::uint32_t{seedBytes[3]} << 24;
    std::mt19937 generator(seed);
    // Both bounds are inclusive; the throw on an empty set above keeps size() - 1 from wrapping
    // round.
    std::uniform_int_distribution<std::size_t> pick(0, set.size() - 1);
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length; ++i) out.push_back(set[pick(generator)]);
    return out;
}

bool DataEncryptDecrypt::ScramblingOn() {
    // Read afresh on each call, so a script's change to the setting shows at once. EncryptString
    // and DecryptString do not consult it; they go by the flag they are given.
    return AppConst::ResEncryptMode;
}

}  // namespace vantor
