/*
 * Rewrites JSON as Lua by scanning characters, with no tree in between. ConvertLua strips blanks
 * and passes the text to ConvertJsonType, which picks a converter from the first characters;
 * ConvertJsonArray calls it again for nested values, so nesting depth becomes recursion depth. The
 * helpers step over string literals whole, which keeps punctuation in values from counting as
 * structure. Nothing is validated, so the input has to be well-formed JSON.
 */
#include "world/editor/json_to_lua.h"

#include <string>

namespace vantor::editor {

namespace {

constexpr auto npos = std::string_view::npos;

// The index just past the string literal that starts at `at` (a double quote).
std::size_t StringEnd(std::string_view s, std::size_t at) {
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] == '\\') {
            // Stepping over the escaped character keeps an escaped quote from ending the literal.
            // A literal that never closes runs to the end of the text.
            ++i;
        } else if (s[i] == '"') {
            return i + 1;
        }
    }
    return s.size();
}

// A JSON string literal as a Lua one: the escapes agree but for \uXXXX (left only for control characters), which
// Lua writes as a decimal escape.
void AppendLuaString(std::string& out, std::string_view lit) {
    for (std::size_t i = 0; i < lit.size(); ++i) {
        char c = lit[i];
        if (c == '\\' && i + 5 < lit.size() && (lit[i + 1] == 'u' || lit[i + 1] == 'U')) {
            unsigned v = static_cast<unsigned>(std::stoul(std::string(lit.substr(i + 2, 4)), nullptr, 16));
            if (v < 256) {
                out += '\\' + std::to_string(v);
                i += 5;
                continue;
            }
        }
        out.push_back(c);
        if (c == '\\' && i + 1 < lit.size()) out.push_back(lit[++i]);
    }
}

std::size_t FindOutsideStrings(std::string_view s, std::size_t from, char what) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '"') {
            // StringEnd points past the closing quote; one less lets the loop's own increment land
            // there.
            i = StringEnd(s, i) - 1;
        } else if (s[i] == what) {
            return i;
        }
    }
    return npos;
}

// The matching close of the bracket at `at`, counting nesting of that kind only; npos when there is none.
std::size_t MatchingClose(std::string_view s, std::size_t at) {
    // Ignoring the other kind is enough because brackets nest properly in well-formed JSON: in
    // [{"a":[1]}] the count of square brackets returns to zero only at the last one.
    char open = s[at], close = open == '[' ? ']' : '}';
    int depth = 0;
    for (std::size_t i = at; i < s.size(); ++i) {
        if (s[i] == '"') {
            i = StringEnd(s, i) - 1;
        } else if (s[i] == open) {
            ++depth;
        } else if (s[i] == close && --depth == 0) {
            return i;
        }
    }
    return npos;
}

}  // namespace

std::string JsonToLua::ConvertLua(std::string_view json) {
    std::string compact;
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (json[i] == '"') {
            std::size_t end = StringEnd(json, i);
            compact.append(json.substr(i, end - i));
            i = end - 1;
        } else if (json[i] != ' ') {
            compact.push_back(json[i]);
        }
    }
    // Lua needs no blank between the keyword and a brace: {"a": 1} becomes return{a=1}.
    return "return" + ConvertJsonType(compact);
}

std::string JsonToLua::ConvertJsonType(std::string_view json) {
    std::string head;
    // Two characters, not counting line breaks, are enough to tell an array of objects from an
    // array of plain values. The latter has no keys, and ConvertJsonArray would return nothing for
    // it.
    for (char c : json) {
        if (c == '\n' || c == '\r') continue;
        head.push_back(c);
        if (head.size() == 2) break;
    }
    if (head.starts_with("[{") || head.starts_with("{")) return ConvertJsonArray(json);
    return ConvertJsonArrayNoKey(json);
}

std::string JsonToLua::ConvertJsonArrayNoKey(std::string_view json) {
    std::string out;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (c == '"') {
            std::size_t end = StringEnd(json, i);
            AppendLuaString(out, json.substr(i, end - i));
            i = end - 1;
        } else {
            out.push_back(c == '[' ? '{' : (c == ']' ? '}' : c));
        }
    }
    return out;
}

std::string JsonToLua::ConvertJsonArray(std::string_view json) {
    std::string out;
    std::size_t pos = 0;
    // Each round copies a key up to its colon, then the value up to the next comma at this level.
    // That comma is left for the next round to copy: {"a":1,"b":[2,3]} yields "{a=1", then
    // ",b={2,3}}".
    for (std::size_t colon; (colon = FindOutsideStrings(json, pos, ':')) != npos;) {
        for (std::size_t i = pos; i <= colon; ++i) {
            char c = json[i];
            // Keys lose their quotes and get no bracket form, so each must be a valid Lua name,
            // such as building_7.
            if (c == '"') continue;
            out.push_back(c == ':' ? '=' : (c == '[' ? '{' : c));
        }
        std::size_t i = colon + 1;
        while (i < json.size() && json[i] != ',') {
            char c = json[i];
            if (c == '"') {
                std::size_t end = StringEnd(json, i);
                AppendLuaString(out, json.substr(i, end - i));
                i = end;
            } else if (c == '[' || c == '{') {
                std::size_t close = MatchingClose(json, i);
                if (close == npos) {
                    ++i;  // an opening bracket without a match is dropped
                    continue;
                }
                // The nested value is consumed whole, so its inner commas cannot end the outer
                // value.
                out += ConvertJsonType(json.substr(i, close - i + 1));
                i = close + 1;
            } else {
                // A square bracket met here closes an array of objects whose opening one became a
                // brace in the key loop: [{"a":1}] gives {{a=1}}.
                out.push_back(c == ']' ? '}' : c);
                ++i;
            }
        }
        pos = i;
    }
    return out;
}

}  // namespace vantor::editor
