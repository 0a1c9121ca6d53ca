#pragma once
// The system clipboard's text, for the scripts and the editor tools.
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/platform/clipboard.h"

namespace vantor {

class Clipboard {
    VANTOR_STATIC_CLASS(Clipboard, "Clipboard")

  public:
    /// The clipboard's text ("" when it holds none).
    static std::string GetText() { return engine::Clipboard::GetText(); }
    /// Replaces the clipboard's text.
    static void SetText(const std::string& text) { engine::Clipboard::SetText(text); }
};

template <class C>
void Clipboard::Describe(C& c) {
    c.Static("GetText", &Clipboard::GetText);
    c.Static("SetText", &Clipboard::SetText);
}

}  // namespace vantor
