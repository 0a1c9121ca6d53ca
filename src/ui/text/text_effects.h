#pragma once
// Mesh effects for interface texts: wider letter spacing, and a colour gradient across or down each glyph. Both
// work on the text's glyph quads (four vertices and six indices each, in the order the text writes them).
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/core/math.h"
#include "engine/render/vertex.h"

namespace vantor {

/// Moves the k-th character of every line of `text` right by k × spacing.
void SpaceLetters(engine::VertexList& mesh, const std::string& text, float spacing);

/// One line of a text as a range of its triangle stream.
struct Line {
    Line(int startVertexIndex, int length)
        : _startVertexIndex(startVertexIndex),
          _endVertexIndex(startVertexIndex + length * 6 - 1),
          _vertexCount(length * 6) {}
    int StartVertexIndex() const { return _startVertexIndex; }
    int EndVertexIndex() const { return _endVertexIndex; }
    int VertexCount() const { return _vertexCount; }
    int _startVertexIndex, _endVertexIndex, _vertexCount;
};

/// A colour gradient: colour keys and alpha keys by time in [0, 1].
struct Gradient {
    struct ColorKey {
        engine::Color color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };
    std::vector<ColorKey> colorKeys{{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}};
    std::vector<AlphaKey> alphaKeys{{1, 0}, {1, 1}};
    /// The colour at a time, blended between the nearest keys.
    engine::Color Evaluate(float t) const;
};

/// Channels multiplied as bytes: (a × b) >> 8, so 255 × 255 gives 254.
std::uint32_t MultiplyColor(std::uint32_t a, std::uint32_t b);

/// Settings of the gradient effect.
struct GradientSettings {
    const Gradient* gradient = nullptr;
    bool isVertical = true;
    bool isMultiplyTextColor = false;
};

/// Recolours every glyph quad with the gradient, one band per gradient segment. One key empties the mesh.
void ApplyGradient(engine::VertexList& mesh, const GradientSettings& s);

/// Reads "#RRGGBB" (more characters are ignored); none for fewer than six hexadecimal digits.
std::optional<engine::Color> ParseHexColor(std::string text);

class TextGradientColor : public engine::BaseMeshEffect {
    VANTOR_CLASS(TextGradientColor, engine::BaseMeshEffect, "TextGradientColor")

  public:
    void ModifyMesh(engine::VertexList& mesh) override;
    /// The first key becomes this colour at time 1; the second stays.
    void SetFirstColor(const std::string& color);
    /// The second key becomes this colour at time 1; the first stays.
    void SetEndColor(const std::string& color);
    static engine::Color Multiply(engine::Color a, engine::Color b);

    Gradient gradientColor;
    bool isVertical = true;
    bool isMultiplyTextColor = false;
};

template <class C>
void TextGradientColor::Describe(C& c) {
    c.Method("SetFirstColor", &TextGradientColor::SetFirstColor);
    c.Method("SetEndColor", &TextGradientColor::SetEndColor);
    c.Static("Multiply", &TextGradientColor::Multiply);
    c.Field("isVertical", &TextGradientColor::isVertical);
    c.Field("isMultiplyTextColor", &TextGradientColor::isMultiplyTextColor);
}

}  // namespace vantor
