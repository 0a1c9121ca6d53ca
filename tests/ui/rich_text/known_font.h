#pragma once
// A font of known metrics for layout tests. At size s every glyph advances s / 2 (one more in bold) and spans
// -s / 4 to 3s / 4 about the baseline; the line feed advances 0. Texture corners carry the code point (u), the size
// (top v) and the style (bottom v), so a test can tell which glyph a quad shows.
#include <algorithm>

#include "ui/rich_text/rich_text_font.h"

namespace vantor::testing {

class KnownFont : public RichTextFont {
  public:
    void RequestCharacters(std::u32string_view chars, std::int32_t size, RichTextFontStyle style) override {
        (void)chars, (void)style;
        maxSize = std::max(maxSize, size);
    }
    std::optional<RichTextGlyph> Glyph(char32_t c, std::int32_t size, RichTextFontStyle style) override {
        maxSize = std::max(maxSize, size);
        RichTextGlyph g;
        const bool bold = style == RichTextFontStyle::Bold || style == RichTextFontStyle::BoldAndItalic;
        g.advance = c == U'\n' ? 0 : size / 2 + (bold ? 1 : 0);
        g.minX = 0;
        g.maxX = g.advance;
        g.minY = -size / 4;
        g.maxY = size * 3 / 4;
        if (c == U'_') {
            g.minY = -6;
            g.maxY = 2;
        }
        const auto u = static_cast<float>(c);
        const auto v = static_cast<float>(size);
        const auto st = static_cast<float>(style);
        g.uvTopLeft = {u, v};
        g.uvTopRight = {u + 1.0f, v};
        g.uvBottomRight = {u + 1.0f, st};
        g.uvBottomLeft = {u, st};
        return g;
    }
    float LineHeight(std::int32_t size) const override { return static_cast<float>(size) * 1.2f; }
    float Ascent(std::int32_t size) const override { return static_cast<float>(size * 3 / 4); }

    std::int32_t maxSize = 0;
};

}  // namespace vantor::testing
