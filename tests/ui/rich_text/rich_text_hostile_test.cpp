// Texts written to hurt: huge, malformed, endlessly repeated. Each must finish quickly and lay out sanely.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "ui/rich_text/layout_fixture.h"

namespace vantor::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Adds one checked entry point, LayTimed, to the layout fixture. The tests below all lay out
// through it, so the limits on time, font size and picture width cover each hostile text. The
// settings, cache, styles and font are fixture state that carries over between layouts within one
// test, so a test sets them up before the call they are meant for.
class RichTextHostileTest : public RichTextLayoutTest {
  protected:
    // Parses and lays out `text`, checking the time it took and the sanity of the result.
    RichTextLayout LayTimed(const std::string& text) {
        const auto start = Clock::now();
        auto out = Lay(text);
        // The clock is read again before any check runs, so walking the lines below does not count
        // towards the limit.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        // These are EXPECT checks because the fatal ASSERT macros need a function that returns
        // void. A failed limit is reported and the caller still gets its layout.
        EXPECT_LT(ms, 3000) << "a text of " << text.size() << " bytes";
        EXPECT_LE(font.maxSize, kRichTextMaxFontSize);
        for (const auto& line : out.lines)
            for (const auto& p : line.pictures) EXPECT_LE(p.width, kRichTextMaxPictureSize);
        return out;
    }
};

TEST_F(RichTextHostileTest, TwoHundredKilobytesOfMixedMarkupFinish) {
    cache["emoteSta?ab=Emote&sp=007"] = {30.0f, 30.0f};
    // The res piece below replaces this width with w=9999999 but names no height, so the layout
    // meets both an oversized argument and an oversized cached value.
    cache["x"] = {1e30f, 1e30f};
    styles->AddStyle("all", R"({"fontSize": 2000000000, "bold": true, "color": "FF00FF", "underLine": "1",
                                "delLine": "1", "outLine": "1", "url": "u"})");
    // Start and end tags are drawn independently, so they nest wrongly, stay open or close
    // nothing. The unfinished icon tag, the lone brackets and the byte that is not valid UTF-8 can
    // land next to any of them.
    const std::vector<std::string> pieces = {"<b>",
                                             "</b>",
                                             "<i>",
                                             "</i>",
                                             "<ul>",
                                             "</ul>",
                                             "<dl>",
                                             "</dl>",
                                             "<ol>",
                                             "</ol>",
                                             "<url=a>",
                                             "</url>",
                                             "<color=#FF00FF>",
                                             "</color>",
                                             "<size=2000000000>",
                                             "</size>",
                                             "<s=all>",
                                             "</s>",
                                             "[007]",
                                             "<res=x?w=9999999>",
                                             "<icon=",
                                             "<r>",
                                             "\n",
                                             "中",
                                             "x",
                                             " ",
                                             "\xff",
                                             "<",
                                             ">",
                                             "[",
                                             "]"};
    // The seed is fixed and the generator's sequence is set by the standard, so a failure comes
    // back with the same text on each run.
    std::mt19937 rng(7);
    std::string text;
    while (text.size() < 200'000) text += pieces[rng() % pieces.size()];
    settings.rectSize = {300.0f, 300.0f};
    auto out = LayTimed(text);
    EXPECT_GT(out.lines.size(), 1u);

    settings.verticalOverflow = RichTextVerticalOverflow::Truncate;
    // The same text is laid out again with truncation. The limit allows the height to pass the 300
    // high rectangle by at most one capped font size.
    EXPECT_LE(LayTimed(text).preferredHeight, 300.0f + kRichTextMaxFontSize);
}

TEST_F(RichTextHostileTest, DeeplyRepeatedTagsStayLinear) {
    std::string opened, cuts;
    for (int k = 0; k < 20'000; ++k) {
        opened += "<b><i><ul><dl><ol><url=x><size=9>";
        cuts += "<color=#FFFFFF>a";
    }
    // Without wrapping, nothing in the first text can start a new line: 140,000 tags must give a
    // single line with no quads.
    settings.horizontalOverflow = RichTextHorizontalOverflow::Overflow;
    auto all = LayTimed(opened);
    ASSERT_EQ(all.lines.size(), 1u);
    EXPECT_TRUE(all.lines[0].quads.empty());
    // Each colour change cuts the open underline: one run per character, no more.
    auto out = LayTimed("<ul>" + cuts);
    std::size_t runs = 0;
    for (const auto& line : out.lines) runs += Quads(line, RichTextQuadType::UnderWire).size();
    // The limit is one run per character plus one per line. If runs grew with the number of tags
    // seen so far, this sum would be far exceeded.
    EXPECT_LE(runs, 20'000u + out.lines.size());
}

TEST_F(RichTextHostileTest, TagsOfExactlyAHundredCharactersAdvanceAsText) {
    settings.horizontalOverflow = RichTextHorizontalOverflow::Overflow;
    // Five characters of "<url=", 94 of argument and the ">" make exactly 100. At that length the
    // tag is drawn as text, so no link opens and the six characters of "</url>" are drawn too: 100
    // + 1 + 6.
    const std::string tag = "<url=" + std::string(94, 'a') + ">";
    auto out = LayTimed(tag + "b</url>");
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(Glyphs(out.lines[0]).size(), 100u + 1u + 6u);
    EXPECT_TRUE(out.lines[0].links.empty());
}

TEST_F(RichTextHostileTest, RandomBytesLayOutWithoutFault) {
    std::mt19937 rng(11);
    settings.rectSize = {120.0f, 1000.0f};
    for (int round = 0; round < 200; ++round) {
        // The length runs from 0 to 1999, so some texts are shorter than the cut at 1000 and
        // others longer.
        std::string bytes(static_cast<std::size_t>(rng() % 2000), '\0');
        // About one byte in four is a markup character, which makes broken tags frequent. The rest
        // take any value, including zero and bytes that form no valid UTF-8.
        for (auto& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? "<>[]=#/?"[rng() % 8] : rng() % 256);
        auto out = LayTimed(RichTextParser::CutText(bytes, 1000));
        EXPECT_FALSE(out.lines.empty());
    }
}

}  // namespace
}  // namespace vantor::testing
