/*
 * Checks the functions that build or rewrite interface meshes, working on plain vertex lists
 * without a canvas or font. Polygons and discs are built from shape settings, while letter spacing
 * and gradients are applied to handmade glyph quads. The results are compared with vertex counts,
 * positions and packed colours that can be worked out by hand. The tests of the gradient
 * component, the gray effect and the shader lookup each create an engine first.
 */
#include <gtest/gtest.h>

#include "engine/render/shader.h"
#include "ui/shaders/ui_shaders.h"
#include "ui/text/text_effects.h"
#include "ui/widgets/mesh_widgets.h"
#include "ui_fixture.h"

using namespace vantor;

namespace {

// Glyph quads as the text writes them: bottom left, top left, top right, bottom right; 10 wide, 20 high.
engine::VertexList Glyphs(int n, std::uint32_t color = 0xffffffffu) {
    engine::VertexList m;
    for (int i = 0; i < n; ++i) {
        auto v = [&](float x, float y) {
            engine::Vertex out;
            // Glyph i is moved right by 10 × i, so neighbouring quads touch and any gap found
            // later comes from the spacing.
            out.position = {x + 10.f * static_cast<float>(i), y, 0};
            out.color = color;
            return out;
        };
        m.AddQuad(v(0, 0), v(0, 20), v(10, 20), v(10, 0));
    }
    return m;
}

TEST(Polygon, DistancesAreRepairedAndSidesBelowOneDrawNothing) {
    PolygonShape s;
    s.size = 100;
    std::vector<float> d{0, 0, 0};
    engine::VertexList m;
    BuildPolygon(s, d, m);
    // The distances are repaired in place: three zeros come back as four ones, and each of the
    // four gives one quad. With a border there are two quads for each.
    EXPECT_EQ(d, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(m.vertices.size(), 4u * 4);
    s.isBorder = true;
    BuildPolygon(s, d, m);
    EXPECT_EQ(m.vertices.size(), 4u * 8);
    // The list still holds 32 vertices from the call before, so this also shows that BuildPolygon
    // clears its output first.
    s.sides = 0;
    BuildPolygon(s, d, m);
    EXPECT_TRUE(m.vertices.empty());
    s.sides = 5;
    d = {1, 0.5f, 1, 0.5f, 1, 0};
    s.isBorder = false;
    BuildPolygon(s, d, m);
    EXPECT_EQ(d.back(), 1);  // the last distance closes on the first
    // Corner 1 (the second quad's P1) lies at half radius.
    auto p = m.vertices[4 * 1 + 1].position;
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.y)), 25, 1e-3);
}

TEST(Disc, PieAndFullDisc) {
    DiscShape s;
    s.rect = {-50, -50, 100, 100};
    s.fillNum = 50;
    s.fillPercent = 0.5f;
    engine::VertexList m;
    BuildDisc(s, m);
    // Half of 50 segments is 25 triangles. An open pie needs both ends of its arc, so there are 26
    // rim vertices besides the centre.
    EXPECT_EQ(m.vertices.size(), 1u + 26);
    EXPECT_EQ(m.indices.size(), 25u * 3);
    EXPECT_NEAR(m.vertices[1].position.x, 50, 1e-4);  // starts on the positive x axis
    s.fillPercent = 1;
    BuildDisc(s, m);
    // A full disc closes on its first rim vertex, so 50 triangles share 50 rim vertices.
    EXPECT_EQ(m.vertices.size(), 1u + 50);
    EXPECT_EQ(m.indices.size(), 50u * 3);
    s.fillNum = 0;
    BuildDisc(s, m);
    EXPECT_TRUE(m.vertices.empty());
}

TEST(Spacing, EachLineStartsAgain) {
    auto m = Glyphs(3);
    SpaceLetters(m, "abc", 6);
    EXPECT_FLOAT_EQ(m.vertices[0].position.x, 0);
    // A letter moves by its index in the line times 6: "b" goes from 10 to 16 and "c" from 20 to
    // 32.
    EXPECT_FLOAT_EQ(m.vertices[4].position.x, 16);
    EXPECT_FLOAT_EQ(m.vertices[8].position.x, 32);
    EXPECT_FLOAT_EQ(m.vertices[11].position.x, 30 + 12);
    auto two = Glyphs(5);  // "ab\ncd": the line feed takes a quad of its own
    SpaceLetters(two, "ab\ncd", 6);
    EXPECT_FLOAT_EQ(two.vertices[4].position.x, 16);
    EXPECT_FLOAT_EQ(two.vertices[12].position.x, 30);  // "c" starts its line again
    EXPECT_FLOAT_EQ(two.vertices[16].position.x, 40 + 6);
}

TEST(Gradient, BandsPerSegmentAndMultiply) {
    Gradient g;
    g.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}};
    auto m = Glyphs(1);
    ApplyGradient(m, {&g, true, false});
    // A band between two keys is written as two triangles with three vertices each, so two keys
    // give 6 vertices and three keys 12.
    ASSERT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(m.vertices[0].color, engine::PackColor({1, 0, 0, 1}));  // top left
    EXPECT_EQ(m.vertices[2].color, engine::PackColor({0, 0, 1, 1}));  // bottom right
    EXPECT_FLOAT_EQ(m.vertices[2].position.y, 0);

    // Inserted between the other two to keep the times in ascending order. The bands then meet at
    // half the glyph's height, y = 10.
    g.colorKeys.insert(g.colorKeys.begin() + 1, {{0, 1, 0, 1}, 0.5f});
    m = Glyphs(1);
    ApplyGradient(m, {&g, true, false});
    ASSERT_EQ(m.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(m.vertices[2].position.y, 10);
    EXPECT_EQ(m.vertices[2].color, engine::PackColor(g.Evaluate(0.5f)));

    g.colorKeys = {{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}};
    std::uint32_t glyph = 200 | (100 << 8) | (50 << 16) | (255u << 24);
    m = Glyphs(1, glyph);
    ApplyGradient(m, {&g, true, true});
    // Multiplying by white takes one from each byte, as a division by 256 does: 200 × 255 / 256 =
    // 199.2, cut to 199.
    EXPECT_EQ(m.vertices[0].color, 199u | (99u << 8) | (49u << 16) | (254u << 24));

    // One key spans no band, so the mesh comes out empty instead of keeping its glyphs.
    g.colorKeys.resize(1);
    m = Glyphs(2);
    ApplyGradient(m, {&g, true, false});
    EXPECT_TRUE(m.vertices.empty());
}

// The text writes a blank as a quad collapsed to one point; its bands must stay there, not reach the origin.
TEST(Gradient, CollapsedQuadOfABlankStaysInPlace) {
    Gradient g;
    g.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 1, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1}};
    engine::VertexList m;
    engine::Vertex p;
    p.position = {40, 25, 0};
    m.AddQuad(p, p, p, p);
    for (bool vertical : {true, false}) {
        // ApplyGradient rewrites its mesh, so each direction starts from a fresh copy. The quad
        // has neither width nor height, which leaves both directions without an extent.
        auto copy = m;
        ApplyGradient(copy, {&g, vertical, false});
        ASSERT_EQ(copy.vertices.size(), 12u);
        for (const auto& v : copy.vertices) EXPECT_EQ(v.position, p.position);
    }
}

TEST(Gradient, EndColourKeepsTwoKeys) {
    engine::Engine engine;
    auto* fx = engine.scene().Create("t")->AddComponent<TextGradientColor>();
    fx->gradientColor.colorKeys = {{{1, 0, 0, 1}, 0}, {{0, 0, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 1}};
    // The end colour replaces everything after the first key: the black one at 0.5 goes as well as
    // the blue one at 1.
    fx->SetEndColor("#00FF00");
    ASSERT_EQ(fx->gradientColor.colorKeys.size(), 2u);
    EXPECT_EQ(fx->gradientColor.colorKeys[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(fx->gradientColor.colorKeys[1].color, (engine::Color{0, 1, 0, 1}));
    fx->SetFirstColor("0000ff");
    EXPECT_FLOAT_EQ(fx->gradientColor.colorKeys[0].time, 1);
    EXPECT_FALSE(ParseHexColor("#12"));
}

TEST(Gray, MissingShaderClearsTheMaterialAsRecoveryDoes) {
    engine::Engine engine;
    auto* img = engine.scene().Create("g")->AddComponent<engine::Image>();
    // The image starts with a material of its own, so the null found afterwards must come from
    // SetUIGray.
    img->SetMaterial(std::make_shared<engine::Material>());
    if (!engine::Shader::Find("Custom/UIGray")) {
        UIGray::SetUIGray(img);
        EXPECT_EQ(img->material(), nullptr);
    }
    auto gray =
        engine::Shader::Make("Custom/UIGray", "#pragma vertex\nvoid main(){}\n#pragma fragment\nvoid main(){}\n");
    UIGray::SetUIGray(img);
    ASSERT_NE(img->material(), nullptr);
    EXPECT_EQ(img->material()->shader()->name(), "Custom/UIGray");
    UIGray::Recovery(img);
    EXPECT_EQ(img->material(), nullptr);
}

}  // namespace

namespace {
TEST(Shaders, InterfaceShadersAreKnownByName) {
    engine::Engine e;  // the running engine's shaders
    vantor::InstallUiShaders();
    auto blur = engine::Shader::Find("Custom/UIBlur");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->passCount(), 2);
    EXPECT_NE(engine::Shader::Find("Custom/UIGray"), nullptr);
}
}  // namespace
