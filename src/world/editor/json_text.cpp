#include "world/editor/json_text.h"

#include <cctype>
#include <optional>

#include <fmt/format.h>

namespace vantor::editor {

std::string FormatDouble(double v) {
    // Fifteen digits show the rounding of a widened float: 0.1f comes out as 0.100000001490116.
    // Without an L in the format, fmt ignores the locale, so the point stays a dot.
    std::string s = fmt::format("{:.15G}", v);
    if (s.find('.') == std::string::npos && s.find('E') == std::string::npos) s += ".0";
    return s;
}

// The code point is not checked, so callers must keep out surrogates and values above 0x10FFFF.
// For example, 0xE9 takes the second branch and gives the bytes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(static_cast<unsigned>(cp));
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

namespace {

std::optional<unsigned> Hex4(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return std::nullopt;
    unsigned v = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        char c = s[i];
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        v = v * 16 +
            static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return v;
}

bool IsU(std::string_view s, std::size_t at) {
    // Or-ing in 0x20 folds "U" to "u". The bound is tested first, so a position past the end is
    // simply false.
    return at + 1 < s.size() && s[at] == '\\' && (s[at + 1] | 0x20) == 'u';
}

}  // namespace

std::string UnescapeUnicode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out.push_back(s[i++]);
            continue;
        }
        auto code = IsU(s, i) ? Hex4(s, i + 2) : std::nullopt;
        if (!code || *code < 0x20 || *code == 0x7F) {
            // Any other escape (an escaped backslash among them) is copied whole, so its second character is
            // never read as the start of another escape.
            out.append(s.substr(i, 2));
            i += 2;
            continue;
        }
        char32_t cp = *code;
        std::size_t used = 6;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            auto low = IsU(s, i + 6) ? Hex4(s, i + 8) : std::nullopt;
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                // Only the first half is copied, so whatever follows is examined afresh and may
                // still be decoded.
                out.append(s.substr(i, 6));
                i += 6;
                continue;
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
            used = 12;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            out.append(s.substr(i, 6));
            i += 6;
            continue;
        }
        AppendUtf8(out, cp);
        i += used;
    }
    return out;
}

}  // namespace vantor::editor
