/*
 * Checks how laid-out lines become vertices and indices: each test lays out a text through the
 * layout fixture, builds a mesh from its lines, and compares the mesh with the quads it came from.
 * A quad gives four vertices and six indices; an outlined glyph gives four shifted copies first,
 * so it takes five quads. The last test instead lays out twice into the same object and compares
 * the result with a fresh layout.
 */
#include "ui/rich_text/rich_text_mesh.h"

#include <gtest/gtest.h>

#include "ui/rich_text/layout_fixture.h"

namespace vantor::testing {
namespace {

using RichTextMeshTest = RichTextLayoutTest;

// Packed colours hold alpha in the highest byte and red in the lowest, so opaque red is
// 0xff0000ff.
constexpr std::uint32_t kBlack = 0xff000000u;
constexpr std::uint32_t kRed = 0xff0000ffu;
constexpr std::uint32_t kWhite = 0xffffffffu;

// Builds into a new list on each call, so vertex counts start from zero. Black is passed as the
// outline colour for glyphs without one of their own, which is why kBlack is expected below.
engine::VertexList Mesh(const RichTextLayout& layout, bool outlineAll) {
    engine::VertexList out;
    BuildRichTextMesh(layout.lines, outlineAll, {0, 0, 0, 255}, out);
    return out;
}

TEST_F(RichTextMeshTest, EveryQuadInOrderWithTwoTrianglesFromItsTopLeftCorner) {
    auto layout = Lay("a<ul>b</ul>\nc");
    auto mesh = Mesh(layout, false);
    // 'a', 'b', the underline, then 'c' on the second line.
    ASSERT_EQ(mesh.vertices.size(), 16u);
    // Four quads at six indices each. Both triangles of a quad start at its vertex 0 and share the
    // diagonal to vertex 2.
    ASSERT_EQ(mesh.indices.size(), 24u);
    for (std::uint32_t j = 0; j < 4; ++j) {
        const std::vector<std::uint32_t> want{4 * j, 4 * j + 1, 4 * j + 2, 4 * j, 4 * j + 2, 4 * j + 3};
        EXPECT_EQ(std::vector<std::uint32_t>(mesh.indices.begin() + 6 * j, mesh.indices.begin() + 6 * j + 6), want);
    }
    const auto& first = layout.lines[0].quads[0];
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(mesh.vertices[k].position, first.vertices[k].position);
        EXPECT_EQ(mesh.vertices[k].uv, first.vertices[k].uv);
        EXPECT_EQ(mesh.vertices[k].color, kWhite);
    }
    // Vertex 12 opens the fourth quad. The fixture's font puts the character code in uv.x, which
    // identifies the glyph.
    EXPECT_EQ(mesh.vertices[12].uv.x, static_cast<float>(U'c'));
}

TEST_F(RichTextMeshTest, OutlinesPrecedeTheirGlyphShiftedToTheFourDiagonals) {
    struct Case {
        const char* text;
        bool outlineAll;
        std::size_t vertices;
        std::uint32_t copyColor;
    };
    // A glyph is outlined if its tag or the flag asks for it, and once only if both do. The tag's
    // red then wins over the general black.
    for (const Case& c : {Case{"x", true, 20, kBlack}, Case{"<ol?color=#FF0000>x</ol>", false, 20, kRed},
                          Case{"<ol?color=#FF0000>x</ol>", true, 20, kRed}, Case{"x", false, 4, 0}}) {
        SCOPED_TRACE(c.text);
        auto layout = Lay(c.text);
        auto mesh = Mesh(layout, c.outlineAll);
        ASSERT_EQ(mesh.vertices.size(), c.vertices);
        EXPECT_EQ(mesh.indices.size(), c.vertices / 4 * 6);
        // A glyph without an outline has just four vertices, so the copies and vertex 16 read
        // below do not exist.
        if (c.vertices == 4) continue;
        const auto& glyph = layout.lines[0].quads[0];
        // Quads are drawn in index order, so the copies must come before the glyph or they would
        // cover it.
        const glm::vec2 shifts[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
        for (int copy = 0; copy < 4; ++copy)
            for (int k = 0; k < 4; ++k) {
                const auto& v = mesh.vertices[static_cast<std::size_t>(copy * 4 + k)];
                EXPECT_EQ(v.position, glyph.vertices[k].position + glm::vec3(shifts[copy], 0.0f));
                EXPECT_EQ(v.uv, glyph.vertices[k].uv);
                EXPECT_EQ(v.color, c.copyColor);
            }
        EXPECT_EQ(mesh.vertices[16].color, kWhite);  // the glyph itself comes last, in its own colour
        EXPECT_EQ(mesh.vertices[16].position, glyph.vertices[0].position);
    }
}

TEST_F(RichTextMeshTest, DecorationsAreNeverOutlined) {
    auto mesh = Mesh(Lay("<ul><dl>ab</dl></ul>"), true);
    // Two outlined glyphs (five quads each), a strike-through and an underline.
    EXPECT_EQ(mesh.vertices.size(), (2 * 5 + 2) * 4u);
}

}  // namespace
}  // namespace vantor::testing

namespace vantor::testing {
namespace {

TEST_F(RichTextMeshTest, ALayoutIntoEarlierLinesLeavesNothingOfThem) {
    settings.rectSize = {100.0f, 1000.0f};
    RichTextLayout reused;
    auto long_ = RichTextParser::Parse("<ul>abcdefghijklmnopqrstuvwxyz</ul><url=x>link</url>[001]", true);
    // The picture must be cached before the layout, or [001] would become text and the first
    // layout would leave no slot behind to look for.
    cache["emoteSta?ab=Emote&sp=001"] = {30.0f, 30.0f};
    LayoutRichText(long_, settings, &font, lookup, *styles, reused);
    ASSERT_GT(reused.lines.size(), 2u);
    auto short_ = RichTextParser::Parse("<b>hi</b>", true);
    // The shorter text goes into the lines filled above. Quads, links, pictures and the surplus
    // lines must go, and so must the running extents: a height or charMinY kept from before would
    // shift the new glyphs.
    LayoutRichText(short_, settings, &font, lookup, *styles, reused);
    const RichTextLayout fresh = LayoutRichText(short_, settings, &font, lookup, *styles);
    ASSERT_EQ(reused.lines.size(), fresh.lines.size());
    EXPECT_EQ(Mesh(reused, false).vertices.size(), Mesh(fresh, false).vertices.size());
    EXPECT_TRUE(reused.lines[0].links.empty() && reused.lines[0].pictures.empty());
    EXPECT_EQ(reused.lines[0].height, fresh.lines[0].height);
    EXPECT_EQ(reused.lines[0].charMinY, fresh.lines[0].charMinY);
    EXPECT_EQ(reused.preferredWidth, fresh.preferredWidth);
}

}  // namespace
}  // namespace vantor::testing
