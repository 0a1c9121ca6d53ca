#pragma once
// What the rich-text layout needs of a font. The engine's glyph font implements it; tests use fonts of known metrics.
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace vantor {

/// The engine's font styles, with their stored values.
enum class RichTextFontStyle : std::int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// One glyph at one size and style. Metrics are integers, y up from the baseline; texture corners are in [0, 1].
struct RichTextGlyph {
    std::int32_t advance = 0;
    std::int32_t minX = 0, maxX = 0;
    std::int32_t minY = 0, maxY = 0;
    glm::vec2 uvTopLeft{0.0f}, uvTopRight{0.0f}, uvBottomRight{0.0f}, uvBottomLeft{0.0f};
};

class RichTextFont {
  public:
    virtual ~RichTextFont() = default;
    /// Makes the characters available in the glyph texture at this size and style (the texture may be rebuilt).
    virtual void RequestCharacters(std::u32string_view chars, std::int32_t size, RichTextFontStyle style) = 0;
    /// The glyph of `c`, made available first; nullopt when the font has none.
    virtual std::optional<RichTextGlyph> Glyph(char32_t c, std::int32_t size, RichTextFontStyle style) = 0;
    /// Distance between baselines of consecutive lines at this size.
    virtual float LineHeight(std::int32_t size) const = 0;
    /// Height of the tallest glyphs above the baseline at this size.
    virtual float Ascent(std::int32_t size) const = 0;
};

}  // namespace vantor
