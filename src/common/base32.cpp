/*
 * Converts between bytes and Base32 text through a 32-bit buffer: each direction shifts a group in
 * at the low end and takes finished groups from the top of the unread bits.
 */
#include "common/base32.h"

#include <stdexcept>

namespace vantor {

std::string Base32::Encode(std::span<const std::uint8_t> input) {
    std::string out;
    if (input.empty()) return out;
    out.reserve((input.size() + 4) / 5 * 8);
    // Bits already written stay above the low `bits` bits until shifted out; the mask 31u hides
    // them.
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::uint8_t byte : input) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            out.push_back(kAlphabet[(buffer >> bits) & 31u]);
        }
    }
    // Left-aligns the last 1 to 4 bits: 0xFF gives 11111, then 111 widened to 11100, so the text
    // is "74======".
    if (bits > 0) out.push_back(kAlphabet[(buffer << (5 - bits)) & 31u]);
    while (out.size() % 8 != 0) out.push_back(kPad);
    return out;
}

std::vector<std::uint8_t> Base32::Decode(std::string_view input) {
    for (char c : input)
        if (c != kPad && kAlphabet.find(c) == std::string_view::npos) throw std::invalid_argument("input");
    while (!input.empty() && input.back() == kPad) input.remove_suffix(1);
    std::vector<std::uint8_t> out;
    out.reserve(input.size() * 5 / 8);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : input) {
        // A "=" inside the text counts as a zero group, as the length rule (5 bits a character) implies.
        auto value = c == kPad ? 0u : static_cast<std::uint32_t>(kAlphabet.find(c));
        buffer = (buffer << 5) | value;
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            // The cast drops bits already used.
            out.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    return out;
}

}  // namespace vantor
