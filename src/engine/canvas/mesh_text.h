#pragma once
// The second interface text component, for templates made with it: the same glyph layout, colour, alignment and
// font as the interface text, with word wrapping switched as one flag.
#include "engine/canvas/text.h"

namespace engine {

class MeshText : public Text {
    VANTOR_CLASS(MeshText, Text, "Engine.MeshText")

  public:
    bool enableWordWrapping() const { return horizontalOverflow() == static_cast<int>(HorizontalWrapMode::Wrap); }
    void SetEnableWordWrapping(bool on) {
        SetHorizontalOverflow(static_cast<int>(on ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow));
    }
};

template <class C>
void MeshText::Describe(C& c) {
    c.Property("enableWordWrapping", &MeshText::enableWordWrapping, &MeshText::SetEnableWordWrapping);
}

}  // namespace engine
