#pragma once
// Lays out JSON (or the Lua tables made from it) one member a line: an object after a colon or inside an object
// starts on its own line, objects of an array follow each other after the comma's line break, and closing square
// brackets stay on the line of the last element. Text inside strings is copied as it is.
#include <string>
#include <string_view>
#include <vector>

namespace vantor::editor {

class JsonFormatter {
  public:
    enum class JsonContextType { Object = 0, Array = 1 };
    static constexpr const char* Space = " ";
    static constexpr const char* Indent = "    ";
    static constexpr int DefaultIndent = 0;
    static constexpr const char* NewLine = "\n";

    static std::string PrettyPrint(std::string_view input);
};

}  // namespace vantor::editor
