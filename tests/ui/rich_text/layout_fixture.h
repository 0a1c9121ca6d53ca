/*
 * Base fixture that turns a text into laid-out lines with one call and offers helpers to read
 * their quads back. Lay uses the settings, styles and picture sizes held as members, so a test
 * changes those before calling it. The helpers rely on vertex 0 being a quad's top left and vertex
 * 3 its bottom left, and on the font writing character, size and style into the texture corners.
 */
#pragma once
// Lays texts out with the known-metrics font: size 18 (advance 9, glyphs from -4 to 13 about the baseline),
// one unit after every character, top-left pivot so that the first line's top is at y = 0.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/rich_text/known_font.h"
#include "ui/rich_text/rich_text_layout.h"
#include "ui/rich_text/rich_text_style.h"

namespace vantor::testing {

class RichTextLayoutTest : public ::testing::Test {
  protected:
    RichTextLayoutTest() {
        settings.fontSize = 18;
        settings.rectSize = {1000.0f, 1000.0f};
        settings.pivot = {0.0f, 1.0f};
        settings.verticalOverflow = RichTextVerticalOverflow::Overflow;
    }

    // The parsed markup is kept in a member, so it outlives the call. The next Lay replaces it.
    RichTextLayout Lay(std::string_view text) {
        markup = RichTextParser::Parse(text, true, settings.keyFormats);
        return LayoutRichText(markup, settings, &font, lookup, *styles);
    }

    // The pointers lead into the line's own quads, so they hold only while the line lives and its
    // quads are not changed.
    static std::vector<const RichTextQuad*> Quads(const RichTextLine& line, RichTextQuadType type) {
        std::vector<const RichTextQuad*> out;
        for (const auto& q : line.quads)
            if (q.type == type) out.push_back(&q);
        return out;
    }
    static std::vector<const RichTextQuad*> Glyphs(const RichTextLine& line) {
        return Quads(line, RichTextQuadType::Normal);
    }
    // The pointers would outlive a temporary line.
    static std::vector<const RichTextQuad*> Quads(RichTextLine&&, RichTextQuadType) = delete;
    static std::vector<const RichTextQuad*> Glyphs(RichTextLine&&) = delete;
    /// The characters the line's glyph quads show.
    static std::u32string Chars(const RichTextLine& line) {
        std::u32string out;
        // A float holds every code point exactly, so the cast gives back the same character.
        for (auto* q : Glyphs(line)) out += static_cast<char32_t>(q->vertices[0].uv.x);
        return out;
    }
    static std::int32_t SizeOf(const RichTextQuad& q) { return static_cast<std::int32_t>(q.vertices[0].uv.y); }
    static RichTextFontStyle StyleOf(const RichTextQuad& q) {
        return static_cast<RichTextFontStyle>(static_cast<std::int32_t>(q.vertices[3].uv.y));
    }
    static float Left(const RichTextQuad& q) { return q.vertices[0].position.x; }
    static float Bottom(const RichTextQuad& q) { return q.vertices[3].position.y; }
    static float Top(const RichTextQuad& q) { return q.vertices[0].position.y; }

    KnownFont font;
    RichTextLayoutSettings settings;
    std::shared_ptr<RichTextStyle> styles = std::make_shared<RichTextStyle>();
    std::map<std::string, RichTextPictureSize> cache;
    // Reads the cache at the time of the call, so entries added after construction count. An
    // unknown key gives no size.
    RichTextPictureLookup lookup = [this](const std::string& key) -> std::optional<RichTextPictureSize> {
        auto it = cache.find(key);
        return it == cache.end() ? std::nullopt : std::optional(it->second);
    };
    RichTextMarkup markup;
};

}  // namespace vantor::testing
