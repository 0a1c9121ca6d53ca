#pragma once
// The system clipboard (text).
#include <string>

namespace engine {

class Clipboard {
  public:
    /// The clipboard's text ("" when it holds none). Without a display it is a clipboard of this process.
    static std::string GetText();
    static void SetText(const std::string& text);
};

}  // namespace engine
