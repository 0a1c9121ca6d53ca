/*
 * Forwards the rich-text layout's font queries to an engine font and copies the answers into the
 * layout's own glyph type. Without a font, requests do nothing, glyphs are absent and metrics are
 * 0.
 */
#include "ui/rich_text/engine_font.h"

namespace vantor {

namespace {

engine::FontStyle ToEngine(RichTextFontStyle s) {
    // Converts by number, so both enums must give each style the same value; reordering one would
    // silently select wrong styles.
    return static_cast<engine::FontStyle>(static_cast<int>(s));
}

}  // namespace

void EngineRichTextFont::RequestCharacters(std::u32string_view chars, std::int32_t size, RichTextFontStyle style) {
    if (font_) font_->RequestCharacters(chars, size, ToEngine(style));
}

std::optional<RichTextGlyph> EngineRichTextFont::Glyph(char32_t c, std::int32_t size, RichTextFontStyle style) {
    if (!font_) return std::nullopt;
    auto info = font_->GetCharacterInfo(c, size, ToEngine(style));
    // A glyph the font cannot supply stays distinct from one of zero width.
    if (!info) return std::nullopt;
    RichTextGlyph g;
    g.advance = info->advance;
    g.minX = info->minX;
    g.maxX = info->maxX;
    g.minY = info->minY;
    g.maxY = info->maxY;
    g.uvTopLeft = info->uvTopLeft;
    g.uvTopRight = info->uvTopRight;
    g.uvBottomRight = info->uvBottomRight;
    g.uvBottomLeft = info->uvBottomLeft;
    return g;
}

float EngineRichTextFont::LineHeight(std::int32_t size) const {
    return font_ ? static_cast<float>(font_->LineHeight(size)) : 0.f;
}

float EngineRichTextFont::Ascent(std::int32_t size) const {
    return font_ ? static_cast<float>(font_->Ascent(size)) : 0.f;
}

}  // namespace vantor
