#pragma once
// Text pieces shared by the exporters: numbers as the data tables expect them, and JSON string escapes of
// non-ASCII characters turned back into the characters themselves.
#include <string>
#include <string_view>

namespace vantor::editor {

/// General format with at most 15 significant digits, "." as the decimal point, and ".0" appended when the text
/// has neither "." nor "E": 2 → "2.0", 2.25 → "2.25", 1e20 → "1E+20".
std::string FormatDouble(double v);

/// Replaces each \uXXXX escape (of either case) by the character it codes, in UTF-8, so that names appear as
/// themselves. An escaped backslash stays as it is, and so do escapes of control characters and lone surrogate
/// halves, which a JSON reader needs escaped.
std::string UnescapeUnicode(std::string_view json);

/// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace vantor::editor
