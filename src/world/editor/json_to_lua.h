#pragma once
// A textual rewrite of a compact JSON object into a Lua table constructor: keys lose their quotes and take "=",
// square brackets become braces. String values pass through whole: their blanks, commas, colons, brackets and
// escapes are not read as structure, so any name gives a table that loads.
#include <string>
#include <string_view>

namespace vantor::editor {

class JsonToLua {
  public:
    /// "return" and the table (blanks outside strings removed first); just "return" for an empty object.
    static std::string ConvertLua(std::string_view json);
    /// An object (or an array of objects) goes to ConvertJsonArray, anything else to ConvertJsonArrayNoKey.
    static std::string ConvertJsonType(std::string_view json);
    /// Key by key: `"k":v` becomes `k=v`, nested values converted in turn. Empty when there is no key.
    static std::string ConvertJsonArray(std::string_view json);
    /// Brackets to braces outside strings.
    static std::string ConvertJsonArrayNoKey(std::string_view json);
};

}  // namespace vantor::editor
