#pragma once
// The system clipboard (text).
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace engine {

class Clipboard {
    VANTOR_STATIC_CLASS(Clipboard, "Engine.Clipboard")

  public:
    /// The clipboard's text ("" when it holds none). Without a display it is a clipboard of this process.
    static std::string GetText();
    static void SetText(const std::string& text);
};

template <class C>
void Clipboard::Describe(C& c) {
    c.Static("GetText", &Clipboard::GetText);
    c.Static("SetText", &Clipboard::SetText);
}

}  // namespace engine
