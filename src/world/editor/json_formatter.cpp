/*
 * Lays out text in one pass, character by character, without parsing or validating it. PrettyPrint
 * feeds each character to Put, which appends to the output and updates the state that the next
 * character depends on: the stack of open brackets, whose depth sets the indentation, and the
 * flags for strings, escapes and assignments.
 */
#include "world/editor/json_formatter.h"

namespace vantor::editor {

namespace {

// The layout's state lives in one call: layouts may run side by side.
struct Layout {
    std::string out;
    std::vector<JsonFormatter::JsonContextType> context;
    bool inDoubleString = false;
    bool inSingleString = false;
    // Set by a colon outside strings and cleared only by the next comma, so the first object of an
    // array that follows a colon also starts on a new line.
    bool inVariableAssignment = false;
    bool escaped = false;  // the previous character was a backslash that escapes this one

    bool InString() const { return inDoubleString || inSingleString; }
    void Indentation() {
        for (std::size_t i = 0; i < context.size(); ++i) out += JsonFormatter::Indent;
    }
    void Break() { out += JsonFormatter::NewLine; }

    void Put(char c) {
        bool wasEscaped = escaped;
        // A backslash that is itself escaped does not escape what follows: after two backslashes
        // in a row, a quote still ends the string.
        escaped = InString() && c == '\\' && !wasEscaped;
        switch (c) {
            case '"':
                if (!inSingleString && !wasEscaped) inDoubleString = !inDoubleString;
                out += c;
                return;
            case '\'':
                // Each quote kind is plain text inside the other, so an apostrophe in a
                // double-quoted name opens nothing.
                if (!inDoubleString && !wasEscaped) inSingleString = !inSingleString;
                out += c;
                return;
            default:
                break;
        }
        if (InString()) {
            out += c;
            return;
        }
        switch (c) {
            // Only the blank is dropped; tabs and line breaks outside strings reach the default
            // branch and are copied.
            case ' ':
                return;
            case ',':
                out += c;
                Indentation();
                Break();
                Indentation();
                inVariableAssignment = false;
                return;
            case ':':
                out += " : ";
                inVariableAssignment = true;
                return;
            case '{':
                // In converted Lua text "=" stands in place of the colon and does not set the
                // flag, so there the enclosing bracket alone decides.
                if (inVariableAssignment ||
                    (!context.empty() && context.back() != JsonFormatter::JsonContextType::Array)) {
                    Break();
                    Indentation();
                }
                out += c;
                context.push_back(JsonFormatter::JsonContextType::Object);
                Break();
                Indentation();
                return;
            case '}':
                Break();
                // Popping before indenting puts the brace one level further out than its members.
                // The check keeps a closer without an opener from popping an empty stack.
                if (!context.empty()) context.pop_back();
                Indentation();
                out += c;
                return;
            case '[':
                out += c;
                context.push_back(JsonFormatter::JsonContextType::Array);
                return;
            case ']':
                if (!context.empty()) context.pop_back();
                out += c;
                return;
            default:
                out += c;
        }
    }
};

}  // namespace

std::string JsonFormatter::PrettyPrint(std::string_view input) {
    Layout l;
    l.out.reserve(input.size() * 2);
    for (char c : input) l.Put(c);
    return std::move(l.out);
}

}  // namespace vantor::editor
