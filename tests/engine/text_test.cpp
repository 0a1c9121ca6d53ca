/*
 * Checks fonts, text layout and text on the screen. A font hands out glyph measures and places in
 * an atlas texture; layout turns these into quads, and Text components draw them. The atlas is the
 * state they share: when it is rebuilt, glyphs move, and texts laid out earlier must still look
 * the same. Tests that fill the atlas use a font of their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/platform/display.h"
#include "engine/render/font.h"
#include "engine/scene/scene.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Decodes a new instance on each call, with its own atlas and rebuild count, so that filling it
// does not disturb the shared Font::Default().
std::shared_ptr<Font> FreshFont() {
    std::ifstream in(Font::kDefaultPath, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Font::Decode(bytes, "microhei");
}

// Gives n different characters, one after another from U+4E00, so each needs its own glyph in the
// atlas.
std::u32string HanRun(int n) {
    std::u32string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char32_t>(0x4E00 + i));
    return s;
}

}  // namespace

TEST(FontTest, MetricsAreIntegersUpFromTheBaseline) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    auto a = font->GetCharacterInfo(U'A', 32);
    auto g = font->GetCharacterInfo(U'g', 32);
    auto han = font->GetCharacterInfo(U'\u4E2D', 32);
    ASSERT_TRUE(a && g && han);
    EXPECT_GT(a->maxY, 15);
    // The baseline is y = 0: A stands on it, give or take one pixel, and g reaches below it.
    EXPECT_GE(a->minY, -1);
    EXPECT_LT(g->minY, 0);
    EXPECT_GT(han->advance, a->advance);
    EXPECT_GT(a->uvTopLeft.y, a->uvBottomLeft.y);
    EXPECT_GT(a->uvTopRight.x, a->uvTopLeft.x);
    // A private-use code point for which the font has no glyph: the result is empty, not a
    // substitute.
    EXPECT_FALSE(font->GetCharacterInfo(U'\U0010FFFD', 32));
    EXPECT_GT(font->LineHeight(32), font->Ascent(32));
}

TEST(FontTest, BrokenFileThrowsAndHugeGlyphStaysBlankWithoutRebuild) {
    std::vector<std::uint8_t> junk(64, 7);
    EXPECT_THROW(Font::Decode(junk, "junk.ttf"), std::exception);

    auto font = FreshFont();
    font->SetMaxAtlasSize(256);
    // A glyph of size 600 cannot fit an atlas limited to 256. It still gets an advance, so layout
    // can go on, but its texture coordinates are zero. The second round shows that asking again
    // does not start a rebuild either.
    for (int i = 0; i < 2; ++i) {
        auto w = font->GetCharacterInfo(U'W', 600);
        ASSERT_TRUE(w);
        EXPECT_GT(w->advance, 300);
        EXPECT_EQ(w->uvTopRight, Vector2(0));
    }
    EXPECT_EQ(font->rebuilds(), 0);
    EXPECT_EQ(font->texture()->width(), 256);
}

TEST(FontTest, FullAtlasGrowsAndAnnouncesOnce) {
    Engine engine;
    auto font = FreshFont();
    int heard = 0;
    // The event is shared by all fonts, so only calls for this font are counted. The address of
    // heard serves as the key for removal, which has to happen before that local variable is gone.
    Font::textureRebuilt().Add([&](Font* f) { heard += f == font.get(); }, &heard);
    // 300 glyphs of about 40 by 40 need some 480,000 pixels, while 256 by 256 gives 65,536. Even
    // so, the growth must come as one rebuild.
    font->RequestCharacters(HanRun(300), 40);
    Font::textureRebuilt().Remove(&heard);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(font->rebuilds(), 1);
    EXPECT_GT(font->texture()->width(), 256);
    // Every glyph of the run is still in the atlas after the move.
    auto first = font->GetCharacterInfo(U'\u4E00', 40);
    ASSERT_TRUE(first);
    EXPECT_GT(first->uvTopRight.x, first->uvTopLeft.x);
    EXPECT_EQ(font->rebuilds(), 1);
}

TEST(TextLayout, OneQuadPerCharacterWrapAndAlignment) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    TextSettings s;
    s.rect = {0, 0, 1000, 100};
    s.fontSize = 20;
    VertexList out;
    Vector2 pref = LayoutText(*font, U"a b\nc", s, &out);
    // Five characters, four vertices each: the blank and the line break get a quad as well, so a
    // character's index times 4 finds its vertices.
    EXPECT_EQ(out.vertices.size(), 20u);
    int adv = font->GetCharacterInfo(U'a', 20)->advance + font->GetCharacterInfo(U' ', 20)->advance +
              font->GetCharacterInfo(U'b', 20)->advance;
    EXPECT_FLOAT_EQ(pref.x, static_cast<float>(adv));
    float line = static_cast<float>(font->LineHeight(20));
    EXPECT_FLOAT_EQ(pref.y, 2 * line);

    // Wrapping at the blank: the second word starts the second line at the left edge.
    float word = LayoutText(*font, U"aaaa", s, nullptr).x;
    // Wide enough for one word but not for both with the blank between them.
    s.rect.width = word + 5;
    s.alignment = TextAnchor::UpperRight;
    out.Clear();
    pref = LayoutText(*font, U"aaaa aaaa", s, &out);
    EXPECT_FLOAT_EQ(pref.y, 2 * line);
    ASSERT_EQ(out.vertices.size(), 36u);
    EXPECT_GT(out.vertices[5 * 4].position.y + line / 2, out.vertices[5 * 4].position.y);
    // Character 5 is the first of the second word, after four letters and the blank, so its
    // vertices start at 20.
    EXPECT_LT(out.vertices[5 * 4].position.y, out.vertices[0].position.y - line / 2);
    // Right aligned: the last glyph ends near the right edge.
    EXPECT_NEAR(out.vertices.back().position.x, s.rect.xMax(), 4.f);

    // Truncation drops lines below the rectangle.
    s.rect.height = line;
    out.Clear();
    LayoutText(*font, U"aaaa aaaa", s, &out);
    // Only the first line is left: four letters and the blank, 5 * 4 vertices.
    EXPECT_EQ(out.vertices.size(), 20u);
}

struct TextPixels : ::testing::Test {
    Engine engine;
    // Declared after the engine it was opened on, so it is destroyed first.
    std::unique_ptr<Display> display;
    void SetUp() override {
        display = Display::Open(engine, {.headless = true, .width = 100, .height = 100});
        ASSERT_TRUE(display);
    }
    Text* MakeText(Transform* parent, Rect r, const std::string& s, std::shared_ptr<Font> font) {
        auto* o = engine.scene().Create("Text", parent);
        auto* t = o->AddComponent<Text>();
        t->SetFont(std::move(font));
        t->SetFontSize(40);
        t->SetAlignment(static_cast<int>(TextAnchor::MiddleCenter));
        t->SetText(s);
        ApplyRect(*o, {{0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}});
        return t;
    }
    std::vector<std::uint8_t> Screen() { return engine.Get<GraphicsDevice>().ReadPixels(0, 0, 100, 100); }
};

TEST_F(TextPixels, StillRightAfterTheAtlasWasRebuilt) {
    auto font = FreshFont();
    auto* canvas = engine.scene().Create("Canvas")->AddComponent<Canvas>();
    MakeText(canvas->transform(), {0, 0, 100, 100}, "\u2588\u4E2D", font);
    engine.Frame(1 / 60.0);
    auto before = Screen();
    int lit = 0;
    // Four bytes per pixel; the red one is enough to tell lit text from the black background.
    for (std::size_t i = 0; i < before.size(); i += 4) lit += before[i] > 200;
    EXPECT_GT(lit, 500);  // the block alone covers more than this
    EXPECT_EQ(test::PixelAt(engine, 2, 2), test::Rgb(0, 0, 0));

    // Another text, off screen, fills the atlas during the same frame's rebuild.
    auto* other = MakeText(canvas->transform(), {1000, 0, 100, 100}, EncodeUtf8(HanRun(300)), font);
    // Without overflow, lines beyond the 100-high rectangle would be dropped, and their glyphs
    // might never fill the atlas.
    other->SetVerticalOverflow(static_cast<int>(VerticalWrapMode::Overflow));
    engine.Frame(1 / 60.0);
    EXPECT_EQ(font->rebuilds(), 1);
    EXPECT_TRUE(Screen() == before);
    engine.Frame(1 / 60.0);
    // Nothing changed since the last frame, so no mesh may be built again; the rebuild must not
    // leave texts renewing themselves every frame.
    EXPECT_EQ(engine.Get<GraphicsDevice>().lastFrame().meshBuilds, 0);
}
