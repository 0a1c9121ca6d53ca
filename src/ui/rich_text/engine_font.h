/*
 * Adapts a shared engine font to the font interface that the rich-text layout measures with.
 */
#pragma once
// The rich-text layout's font, served by an engine glyph font.
#include <memory>

#include "engine/render/font.h"
#include "ui/rich_text/rich_text_font.h"

namespace vantor {

class EngineRichTextFont : public RichTextFont {
  public:
    explicit EngineRichTextFont(std::shared_ptr<engine::Font> font) : font_(std::move(font)) {}
    void RequestCharacters(std::u32string_view chars, std::int32_t size, RichTextFontStyle style) override;
    std::optional<RichTextGlyph> Glyph(char32_t c, std::int32_t size, RichTextFontStyle style) override;
    float LineHeight(std::int32_t size) const override;
    float Ascent(std::int32_t size) const override;
    const std::shared_ptr<engine::Font>& font() const { return font_; }

  private:
    // Shared ownership keeps the font alive as long as the adapter. It may be null, which the
    // methods check on every call.
    std::shared_ptr<engine::Font> font_;
};

}  // namespace vantor
