#pragma once
// Mesh effects for interface texts: wider letter spacing, and a colour gradient across or down each glyph. Both
// work on the text's glyph quads (four vertices and six indices each, in the order the text writes them).
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/core/math.h"
#include "engine/render/vertex.h"
#include "engine/scene/store.h"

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

/// A colour gradient: colour keys and alpha keys by time in [0, 1]. Scripts read and write it as a table
/// {colorKeys = {{color = ..., time = ...}, ...}, alphaKeys = {{alpha = ..., time = ...}, ...}}.
struct Gradient {
    struct ColorKey {
        engine::Color color{1, 1, 1, 1};
        float time = 0;
        template <class C>
        static void Describe(C& c) {
            c.Field("color", &ColorKey::color);
            c.Field("time", &ColorKey::time);
        }
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
        template <class C>
        static void Describe(C& c) {
            c.Field("alpha", &AlphaKey::alpha);
            c.Field("time", &AlphaKey::time);
        }
    };
    std::vector<ColorKey> colorKeys{{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}};
    std::vector<AlphaKey> alphaKeys{{1, 0}, {1, 1}};
    /// The colour at a time, blended between the nearest keys.
    engine::Color Evaluate(float t) const;

    template <class C>
    static void Describe(C& c) {
        c.Field("colorKeys", &Gradient::colorKeys);
        c.Field("alphaKeys", &Gradient::alphaKeys);
    }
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
    const Gradient& GradientColor() const { return gradientColor; }
    void SetGradientColor(Gradient g) {
        gradientColor = std::move(g);
        Dirty();
    }

    Gradient gradientColor;
    bool isVertical = true;
    bool isMultiplyTextColor = false;
};

template <class C>
void TextGradientColor::Describe(C& c) {
    c.Method("SetFirstColor", &TextGradientColor::SetFirstColor);
    c.Method("SetEndColor", &TextGradientColor::SetEndColor);
    c.Static("Multiply", &TextGradientColor::Multiply);
    c.Field("gradientColor", &TextGradientColor::gradientColor).NotScripted();  // scripts go through the setter
    c.Property("gradientColor", &TextGradientColor::GradientColor, &TextGradientColor::SetGradientColor);
    c.Field("isVertical", &TextGradientColor::isVertical);
    c.Field("isMultiplyTextColor", &TextGradientColor::isMultiplyTextColor);
}

}  // namespace vantor

// Gradients cross to the scripts as tables of their keys, by value.
namespace script {
template <class T>
struct IsDescribedValue;
template <>
struct IsDescribedValue<vantor::Gradient> : std::true_type {};
template <>
struct IsDescribedValue<vantor::Gradient::ColorKey> : std::true_type {};
template <>
struct IsDescribedValue<vantor::Gradient::AlphaKey> : std::true_type {};
}  // namespace script

namespace engine {
/// Stored as {"colorKeys": [{"color": [r, g, b, a], "time": t}, ...], "alphaKeys": [{"alpha": a, "time": t}, ...]}.
template <>
struct StoreValue<vantor::Gradient> {
    static void Read(const Json& j, vantor::Gradient& v, LoadContext& ctx);
    static void Write(const vantor::Gradient& v, Json& j);
    static void Copy(vantor::Gradient& d, const vantor::Gradient& s, const CloneMap&) { d = s; }
};
}  // namespace engine
