/*
 * Converts text between UTF-8 bytes and code points, one sequence at a time, with no state kept
 * between calls.
 */
#include "engine/core/utf8.h"

#include <cstdint>

namespace engine {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<std::uint8_t>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation byte then adds six. For C3 A9, 3
        // becomes (3 << 6) | 0x29 = U+00E9.
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto n = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
            if ((n >> 6) != 2) {
                ok = false;
                break;
            }
            c = (c << 6) | (n & 0x3Fu);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips only the lead byte, so the bytes after it are decoded afresh: E2 41 42 gives
            // U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    // A lower bound, as each code point takes at least one byte.
    out.reserve(s.size());
    for (char32_t c : s) {
        auto u = static_cast<std::uint32_t>(c);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (u < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (u >> 18)));
            out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
