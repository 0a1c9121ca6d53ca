/*
 * Checks the layout by its numbers: each test sets the shared settings, styles or picture cache,
 * lays out a short marked-up text through the fixture, and reads glyphs, decorations, links and
 * picture slots back from the resulting lines. With the fixture's usual size of 18, a plain
 * character advances 9 plus a gap of 1, and the gap after the last one is not counted, so n
 * characters measure 10n - 1. A line of such text is 17 high. Y grows upwards from 0 at the top of
 * the text, so lower lines have more negative values. Settings persist between calls in a test, so
 * the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "ui/rich_text/layout_fixture.h"

namespace vantor::testing {
namespace {

using Q = RichTextQuadType;
using S = RichTextFontStyle;
// The colour expected of text that no colour tag or style has touched.
const glm::u8vec4 kWhite{255, 255, 255, 255};

TEST_F(RichTextLayoutTest, TagsTakeNoRoomAndSwitchStyles) {
    auto out = Lay("a<b>b</b>c");
    ASSERT_EQ(out.lines.size(), 1u);
    auto g = Glyphs(out.lines[0]);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(Chars(out.lines[0]), U"abc");
    EXPECT_EQ(StyleOf(*g[0]), S::Normal);
    EXPECT_EQ(StyleOf(*g[1]), S::Bold);
    EXPECT_EQ(StyleOf(*g[2]), S::Normal);
    EXPECT_EQ(Left(*g[1]), 10.0f);
    EXPECT_EQ(Left(*g[2]), 21.0f);  // bold advances one more

    // The tags overlap instead of nesting. Each end tag must clear its own style and leave the
    // other one on, so bold and italic cannot be kept as a simple stack.
    const std::vector<std::pair<const char*, std::vector<S>>> cases = {
        {"<b><i>x</b>y</i>z", {S::BoldAndItalic, S::Italic, S::Normal}},
        {"<i><b>x</i>y</b>z", {S::BoldAndItalic, S::Bold, S::Normal}},
    };
    for (const auto& [text, styles_] : cases) {
        SCOPED_TRACE(text);
        // The line is copied out because the layout is a temporary; a reference into it would
        // dangle after this statement.
        auto line = Lay(text).lines.at(0);
        auto q = Glyphs(line);
        ASSERT_EQ(q.size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(StyleOf(*q[k]), styles_[k]);
    }
}

TEST_F(RichTextLayoutTest, BreaksAtAnyCharacterWhenTheWidthIsReached) {
    settings.rectSize.x = 100.0f;
    auto out = Lay("aaaaa aaaaa");
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(Chars(out.lines[0]), U"aaaaaaaaa");  // the space takes room but has no quad
    // Ten characters fit, the space included: 10 * 10 - 1 = 99. An eleventh would reach 109 and
    // pass the width of 100.
    EXPECT_EQ(out.lines[0].width, 99.0f);
    EXPECT_EQ(Chars(out.lines[1]), U"a");
    EXPECT_EQ(Left(*Glyphs(out.lines[1])[0]), 0.0f);
    EXPECT_EQ(out.preferredWidth, 99.0f);

    settings.isCustomWidthToNewLine = true;
    settings.customWidthToNewLine = 30.0f;
    // The custom width takes over from the rectangle's 100. Three characters measure 29 and a
    // fourth would reach 39, so seven split into 3, 3 and 1.
    EXPECT_EQ(Lay("aaaaaaa").lines.size(), 3u);

    settings.horizontalOverflow = RichTextHorizontalOverflow::Overflow;
    // Overflow turns off wrapping by width, even with the custom width still set, while the r tag
    // and the line feed each still start a line.
    out = Lay("aaaaaaaaaaaaaaaaaaaa<r>b\nc");
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(Glyphs(out.lines[0]).size(), 20u);
    EXPECT_EQ(Chars(out.lines[1]), U"b");
    EXPECT_EQ(Chars(out.lines[2]), U"c");
}

TEST_F(RichTextLayoutTest, ColourTagsSetTopAndBottomColours) {
    // Eight hexadecimal digits are one colour with its alpha, here 0x80 = 128. Sixteen are two
    // such colours, the first for the top vertices 0 and 1, the second for the bottom vertices 2
    // and 3.
    auto line = Lay("<color=#FF000080>x</color>y<color=#FF0000FF0000FFFF>z").lines.at(0);
    auto g = Glyphs(line);
    ASSERT_EQ(g.size(), 3u);
    for (const auto& v : g[0]->vertices) EXPECT_EQ(v.color, glm::u8vec4(255, 0, 0, 128));
    for (const auto& v : g[1]->vertices) EXPECT_EQ(v.color, kWhite);
    EXPECT_EQ(g[2]->vertices[0].color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(g[2]->vertices[1].color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(g[2]->vertices[2].color, glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(g[2]->vertices[3].color, glm::u8vec4(0, 0, 255, 255));
}

TEST_F(RichTextLayoutTest, DecorationsRunUnderTheirTextAndFollowItAcrossLines) {
    // Underscore from -6 to 2: band top 2 / 2 - (-6) / 2 - 2 = 2, bottom -2, about the line's bottom (-17).
    auto line = Lay("<ul>ab</ul>c").lines.at(0);
    auto u = Quads(line, Q::UnderWire);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0]->vertices[0].position.x, 0.0f);
    // Two characters, 2 * 10 - 1 = 19: the band stops at the edge of 'b', without the gap that
    // follows it.
    EXPECT_EQ(u[0]->vertices[1].position.x, 19.0f);
    EXPECT_EQ(Top(*u[0]), -15.0f);
    EXPECT_EQ(Bottom(*u[0]), -19.0f);
    EXPECT_EQ(u[0]->vertices[0].color, kWhite);
    // Its texture is the block glyph's rectangle shrunk by a quarter on each side.
    EXPECT_FLOAT_EQ(u[0]->vertices[0].uv.x, 0x2587 + 0.25f);
    // The block glyph's rectangle is 1 wide and 18 high in texture units here, so a quarter is
    // 0.25 across and 4.5 down.
    EXPECT_FLOAT_EQ(u[0]->vertices[0].uv.y, 18.0f - 4.5f);

    auto struck = Lay("<dl?color=#0000FF>ab</dl>").lines.at(0);
    auto strike = Quads(struck, Q::DeleteWire);
    ASSERT_EQ(strike.size(), 1u);
    EXPECT_EQ(Bottom(*strike[0]), -17.0f + 8.5f - 2.0f);  // raised by half the glyph height
    EXPECT_EQ(strike[0]->vertices[0].color, glm::u8vec4(0, 0, 255, 255));

    // At a width of 50 the text splits after five characters (49), leaving three (29). The open
    // underline must end with the first line and start again at x = 0 on the second, keeping its
    // own colour.
    settings.rectSize.x = 50.0f;
    auto out = Lay("<ul?color=#00FF00>abcdefgh</ul>");
    ASSERT_EQ(out.lines.size(), 2u);
    auto first = Quads(out.lines[0], Q::UnderWire);
    auto second = Quads(out.lines[1], Q::UnderWire);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0]->vertices[1].position.x, 49.0f);
    EXPECT_EQ(second[0]->vertices[0].position.x, 0.0f);
    EXPECT_EQ(second[0]->vertices[1].position.x, 29.0f);
    EXPECT_EQ(first[0]->vertices[0].color, glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(second[0]->vertices[0].color, glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RichTextLayoutTest, AColourChangeCutsTheUnderlineAndANonHexColourCountsAsAbsent) {
    // The underline's own colour is not hexadecimal, so it falls back to the text colour: white
    // under 'a', then red under 'b'. The two runs meet at x = 9, leaving no hole between them.
    auto line = Lay("<ul?color=#GGHHII>a<color=#FF0000>b</ul>").lines.at(0);
    auto u = Quads(line, Q::UnderWire);
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0]->vertices[0].color, kWhite);
    EXPECT_EQ(u[0]->vertices[1].position.x, 9.0f);
    EXPECT_EQ(u[1]->vertices[0].position.x, 9.0f);
    EXPECT_EQ(u[1]->vertices[1].position.x, 19.0f);
    EXPECT_EQ(u[1]->vertices[0].color, glm::u8vec4(255, 0, 0, 255));
}

TEST_F(RichTextLayoutTest, UnmatchedEndTagsAreDrawnExceptTheStrikeThroughEnd) {
    EXPECT_EQ(Chars(Lay("</ul>").lines.at(0)), U"</ul>");
    EXPECT_EQ(Chars(Lay("</url>").lines.at(0)), U"</url>");
    EXPECT_EQ(Chars(Lay("</s>").lines.at(0)), U"</s>");
    // The stray strike-through end is swallowed, whereas the other end tags above appear as plain
    // characters.
    EXPECT_EQ(Chars(Lay("a</dl>b").lines.at(0)), U"ab");
    // A size that is not a number makes the whole tag plain text.
    EXPECT_EQ(Chars(Lay("<size=big>").lines.at(0)), U"<size=big>");
}

TEST_F(RichTextLayoutTest, SizeTagsSetTheGlyphSizeAndHugeSizesAreCapped) {
    auto line = Lay("<size=40>x</size>y").lines.at(0);
    auto g = Glyphs(line);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(SizeOf(*g[0]), 40);
    EXPECT_EQ(SizeOf(*g[1]), 18);

    line = Lay("<size=2000000000>x").lines.at(0);
    g = Glyphs(line);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(SizeOf(*g[0]), kRichTextMaxFontSize);
    // The cap must hold for what is asked of the font as well as for the finished quad.
    EXPECT_EQ(font.maxSize, kRichTextMaxFontSize);
    // Beyond 32 bits the argument is not a number: the tag shows as text.
    EXPECT_EQ(Chars(Lay("<size=99999999999>").lines.at(0)), U"<size=99999999999>");
}

TEST_F(RichTextLayoutTest, GlyphsOfMixedSizesShareOneBaseline) {
    // At size 18 a glyph reaches from -4 to 13, at size 40 from -10 to 30. The line takes the
    // lowest bottom and the greatest height, so the larger glyph sets both.
    auto out = Lay("a<size=40>b");
    const auto& line = out.lines.at(0);
    EXPECT_EQ(line.charMinY, -10.0f);
    EXPECT_EQ(line.charMaxHeight, 40.0f);
    EXPECT_EQ(line.height, 40.0f);
    auto g = Glyphs(line);
    // The baseline sits |charMinY| above the line's bottom (y = -40).
    EXPECT_EQ(Bottom(*g[0]) - (-4.0f), -30.0f);
    EXPECT_EQ(Bottom(*g[1]) - (-10.0f), -30.0f);
    EXPECT_EQ(Top(*g[1]), 0.0f);
}

TEST_F(RichTextLayoutTest, StylesApplyTheirPartsAndTheEndTagUndoesThem) {
    styles->AddStyle("big", R"({"fontSize": 30})");
    auto first = Lay("<color=#FF0000>a<s=big>b</s>c").lines.at(0);
    auto g = Glyphs(first);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(SizeOf(*g[1]), 30);
    EXPECT_EQ(g[1]->vertices[0].color, kWhite);  // a style's size whitens the top colour
    // Vertex 3 is a bottom corner: the red set before the style survives there, so the glyph
    // shades from white to red.
    EXPECT_EQ(g[1]->vertices[3].color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(SizeOf(*g[2]), 18);

    styles->AddStyle("fancy", R"({"bold": true, "color": "#00FF00", "underLine": "?color=#0000FF", "url": "go"})");
    auto out = Lay("<s=fancy>ab</s>c");
    const auto& line = out.lines.at(0);
    g = Glyphs(line);
    EXPECT_EQ(StyleOf(*g[0]), S::Bold);
    EXPECT_EQ(g[0]->vertices[0].color, glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(StyleOf(*g[2]), S::Normal);
    EXPECT_EQ(g[2]->vertices[0].color, kWhite);
    // The end tag's colour part cuts the underline before its underline part closes the rest, which is empty.
    auto u = Quads(line, Q::UnderWire);
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0]->vertices[0].color, glm::u8vec4(0, 0, 255, 255));
    // Bold characters advance 11 each, so two measure 2 * 11 - 1 = 21.
    EXPECT_EQ(u[0]->vertices[1].position.x, 21.0f);
    EXPECT_EQ(u[1]->vertices[0].position.x, u[1]->vertices[1].position.x);
    ASSERT_EQ(line.links.size(), 1u);
    EXPECT_EQ(line.links[0].arg, "go");

    // An unknown style, or one whose only part is a colour that is not hexadecimal, changes nothing.
    styles->AddStyle("bad", R"({"color": "zzzzzz"})");
    // With no style opened, the end tag matches nothing either and is drawn along with the start
    // tag.
    EXPECT_EQ(Chars(Lay("<s=nope>x</s>").lines.at(0)), U"<s=nope>x</s>");
    EXPECT_EQ(Chars(Lay("<s=bad>x").lines.at(0)), U"<s=bad>x");
}

TEST_F(RichTextLayoutTest, CachedPicturesTakeASlotAndOthersShowAsText) {
    // The cache keys are the asset paths that the layout builds from the tags, so they must match
    // exactly. [007] finds the first entry, while 008 has none and its tag stays text.
    cache["emoteSta?ab=Emote&sp=007"] = {30.0f, 40.0f};
    cache["icon_gold"] = {60.0f, 60.0f};
    cache["iconOrRes?Common:gold"] = {20.0f, 20.0f};

    auto out = Lay("[007]x<emote=008>");
    const auto& line = out.lines.at(0);
    ASSERT_EQ(line.pictures.size(), 1u);
    const auto& slot = line.pictures[0];
    EXPECT_EQ(slot.assetPath, "emoteSta?ab=Emote&sp=007");
    EXPECT_EQ(slot.aType, RichTextParser::RICHTEXT_EMOTE_BASE);
    EXPECT_EQ(slot.x, 0.0f);
    EXPECT_EQ(slot.y, -40.0f);  // the line grew to the slot's height; the slot stands on its bottom
    EXPECT_EQ(slot.width, 30.0f);
    EXPECT_EQ(line.height, 40.0f);
    EXPECT_EQ(Chars(line), U"x<emote=008>");
    // The slot is 30 wide and the character gap of 1 follows it as it would a glyph.
    EXPECT_EQ(Left(*Glyphs(line)[0]), 31.0f);
    // After a blank, the uncached tag's first character is still drawn.
    EXPECT_EQ(Chars(Lay("a <emote=008>").lines.at(0)), U"a<emote=008>");

    // A size argument replaces the cached size on its own axis. One that is not a number leaves
    // the cached value, a huge one is capped, and a negative one becomes 0.
    const std::vector<std::tuple<const char*, float, float>> sized = {
        {"<res=icon_gold?w=20&h=abc>", 20.0f, 60.0f},
        {"<res=icon_gold?w=99999999&h=-5>", kRichTextMaxPictureSize, 0.0f},
        {"<icon=Common:gold?h=10>", 20.0f, 10.0f},
    };
    for (const auto& [text, w, h] : sized) {
        SCOPED_TRACE(text);
        auto lines = Lay(text).lines;  // a slot wider than the rectangle begins a line of its own
        std::vector<RichTextPictureSlot> pictures;
        for (const auto& l : lines) pictures.insert(pictures.end(), l.pictures.begin(), l.pictures.end());
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].width, w);
        EXPECT_EQ(pictures[0].height, h);
    }
}

TEST_F(RichTextLayoutTest, LinksCoverTheirTextOnEachLine) {
    settings.rectSize.x = 50.0f;
    auto out = Lay("<url=shop>abcdefg</url>h");
    ASSERT_EQ(out.lines.size(), 2u);
    ASSERT_EQ(out.lines[0].links.size(), 1u);
    ASSERT_EQ(out.lines[1].links.size(), 1u);
    // Five linked characters fit on the first line and two on the second, so one tag yields two
    // areas that carry the same argument.
    const auto& a = out.lines[0].links[0];
    EXPECT_EQ(a.arg, "shop");
    EXPECT_EQ(a.xMin, 0.0f);
    EXPECT_EQ(a.xMax, 49.0f);
    EXPECT_EQ(a.yMin, -17.0f);
    EXPECT_EQ(a.yMax, 0.0f);
    const auto& b = out.lines[1].links[0];
    EXPECT_EQ(b.xMax, 19.0f);
    EXPECT_EQ(b.yMin, -34.0f);
    EXPECT_TRUE(b.Contains({0.0f, -34.0f}));
    // The left and bottom edges belong to the area, the right edge does not: x = 19 equals xMax
    // and is outside.
    EXPECT_FALSE(b.Contains({19.0f, -30.0f}));
}

TEST_F(RichTextLayoutTest, OutlineTagsMarkTheirGlyphs) {
    settings.outLineColor = {1, 2, 3, 255};
    auto line = Lay("<ol?color=#FF0000>a</ol>b<ol>c").lines.at(0);
    auto g = Glyphs(line);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_TRUE(g[0]->outline);
    EXPECT_EQ(g[0]->outlineColor, glm::u8vec4(255, 0, 0, 255));
    EXPECT_FALSE(g[1]->outline);
    // An outline tag without a colour takes the one from the settings.
    EXPECT_EQ(g[2]->outlineColor, glm::u8vec4(1, 2, 3, 255));
}

TEST_F(RichTextLayoutTest, TruncationDropsTheLineThatPassesTheBottom) {
    settings.verticalOverflow = RichTextVerticalOverflow::Truncate;
    settings.rectSize.y = 40.0f;
    auto out = Lay("a\nb\nc");
    // Lines are 17 high: two end at 34, within the 40 available, and a third would end at 51. It
    // is dropped whole.
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(Chars(out.lines[1]), U"b");
}

TEST_F(RichTextLayoutTest, AlignsLinesInTheRectangle) {
    // Size 20: advance 10, glyphs from -5 to 15, so one line is 20 high.
    settings.fontSize = 20;
    settings.offCharX = 0.0f;
    settings.rectSize = {200.0f, 100.0f};
    // A centred pivot puts the origin in the middle, so the rectangle spans -100 to 100 across and
    // -50 to 50 down.
    settings.pivot = {0.5f, 0.5f};
    settings.alignment = RichTextAnchor::MiddleCenter;
    auto out = Lay("abcde");
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0].width, 50.0f);
    EXPECT_EQ(out.preferredHeight, 20.0f);
    // A line's x is its left edge and its y its top: -50 / 2 = -25 and 20 / 2 = 10.
    EXPECT_EQ(out.lines[0].x, -25.0f);
    EXPECT_EQ(out.lines[0].y, 10.0f);
    auto g = Glyphs(out.lines[0]);
    EXPECT_EQ(Left(*g[0]), -25.0f);
    EXPECT_EQ(Top(*g[0]), 10.0f);
    EXPECT_EQ(Bottom(*g[0]), -10.0f);

    settings.alignment = RichTextAnchor::LowerRight;
    out = Lay("abcde");
    // The line ends at the right edge, 100 - 50 = 50, and stands on the bottom one, -50 + 20 =
    // -30.
    EXPECT_EQ(out.lines[0].x, 50.0f);
    EXPECT_EQ(out.lines[0].y, -30.0f);
}

TEST_F(RichTextLayoutTest, EmptyTextsAndMissingFontsLayOutNothing) {
    EXPECT_TRUE(LayoutRichText(RichTextMarkup{}, settings, &font, lookup, *styles).lines.empty());
    // The markup has text here, so the missing font alone must be what empties the layout.
    markup = RichTextParser::Parse("abc", true);
    auto none = LayoutRichText(markup, settings, nullptr, lookup, *styles);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(none.preferredHeight, 0.0f);
    // A cut to no characters leaves only the final line feed.
    auto out = Lay(RichTextParser::CutText("abc", 0));
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_TRUE(out.lines[0].quads.empty());
    // The final line feed's extents reach its line only after the line's height was counted.
    EXPECT_EQ(out.preferredHeight, settings.lineHeight);
}

}  // namespace
}  // namespace vantor::testing
