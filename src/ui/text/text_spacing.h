#pragma once
// Wider letter spacing for an interface text: the k-th character of every line moves right by k × the spacing.
#include "engine/canvas/graphic.h"

namespace vantor {

class TextSpacing : public engine::BaseMeshEffect {
    VANTOR_CLASS(TextSpacing, engine::BaseMeshEffect, "TextSpacing")

  public:
    void ModifyMesh(engine::VertexList& mesh) override;
    float TextSpacingVal() const { return _textSpacing; }
    void SetTextSpacingVal(float v) {
        _textSpacing = v;
        Dirty();
    }
    float _textSpacing = 6;
};

template <class C>
void TextSpacing::Describe(C& c) {
    c.Field("_textSpacing", &TextSpacing::_textSpacing);
    c.Property("TextSpacingVal", &TextSpacing::TextSpacingVal, &TextSpacing::SetTextSpacingVal);
}

}  // namespace vantor
