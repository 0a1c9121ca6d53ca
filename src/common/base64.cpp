/*
 * Wraps OpenSSL's block encoder and decoder. Encoding goes piece by piece so that lengths fit the
 * int parameters. Decoding checks length, pads and characters before the call, then trims the
 * bytes that only stand for pads.
 */
#include "common/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vantor {

namespace {

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// EVP takes int lengths; a multiple of 3 keeps the pieces free of pads.
constexpr std::size_t kMaxChunk = 3u << 28;

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(4 * ((bytes.size() + 2) / 3));
    for (std::size_t at = 0; at < bytes.size(); at += kMaxChunk) {
        auto chunk = bytes.subspan(at, std::min(bytes.size() - at, kMaxChunk));
        // The extra byte takes the NUL that EVP_EncodeBlock writes after the text; the count it
        // returns leaves that NUL out.
        std::string part(4 * ((chunk.size() + 2) / 3) + 1, '\0');
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(part.data()), chunk.data(),
                                static_cast<int>(chunk.size()));
        out.append(part.data(), static_cast<std::size_t>(n));
    }
    return out;
}

std::vector<std::uint8_t> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("Base64 text length is not a multiple of 4");
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::invalid_argument("Base64 text is too long");
    // Counts two pads at most, so a third "=" reaches the character check and is rejected.
    std::size_t pads = 0;
    while (pads < 2 && pads < text.size() && text[text.size() - 1 - pads] == '=') ++pads;
    // EVP_DecodeBlock tolerates white space around the text; this check does not.
    for (std::size_t i = 0; i < text.size() - pads; ++i)
        if (!IsBase64Char(text[i])) throw std::invalid_argument("Base64 text holds an invalid character");
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    if (text.empty()) return out;
    int n =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) throw std::invalid_argument("Base64 text is malformed");
    // The decoder counts pads as zero bytes: "QQ==" returns 3, and taking off 2 leaves the single
    // byte "A".
    out.resize(static_cast<std::size_t>(n) - pads);
    return out;
}

}  // namespace vantor
