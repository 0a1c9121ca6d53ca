/*
 * Checks the map geometry, the camera, the tile map and its renderer, the tile kinds and the
 * helpers drawn over the map against numbers worked out by hand. The geometry tests call plain
 * functions on plain values, while the others build an Engine, attach components to scene objects
 * and call Frame to move time on. Tests that need a map share MapFixture, which hangs a Tilemap
 * under a Grid. Several tests carry state from one step to the next, so the order of their calls
 * is part of what they check.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/sized_sprite_renderer.h"
#include "engine/tilemap/tilemap.h"
#include "engine/tilemap/tilemap_renderer.h"
#include "world/grid_lines.h"
#include "world/line_with_rect.h"
#include "world/map_tiles.h"
#include "world/tilemap_background.h"
#include "world/tilemap_camera.h"
#include "world/tilemap_extensions.h"
#include "world/tilemap_soldier_line.h"

using namespace engine;
using vantor::LineWithRect;

TEST(LineWithRect, SegmentsAndRectangles) {
    struct Case {
        Vector2 a1, a2, b1, b2;
        bool hit;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},   // crossing interiors
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true},   // shared end point
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, true},   // collinear, overlapping
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, false},  // collinear, apart
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false},  // parallel
    };
    for (auto& c : cases) EXPECT_EQ(LineWithRect::LineIntersectLine(c.a1, c.a2, c.b1, c.b2), c.hit);
    Rect r{0, 0, 10, 10};
    // LineIntersectRect answers for the edges alone, so a segment wholly inside gives false there
    // and true in LineInRect. A caller that wants to know whether a segment shows at all has to
    // ask both, as the soldier line test below does.
    EXPECT_TRUE(LineWithRect::LineInRect({2, 2}, {3, 3}, r));
    EXPECT_FALSE(LineWithRect::LineIntersectRect({2, 2}, {3, 3}, r));
    EXPECT_FALSE(LineWithRect::LineInRect({20, 5}, {10, 5}, r));  // x = xMax is outside
    EXPECT_TRUE(LineWithRect::LineIntersectRect({20, 5}, {10, 5}, r));
    EXPECT_TRUE(LineWithRect::LineIntersectRect({-5, 5}, {15, 5}, r));
}

TEST(MapCamera, PolygonAndZoomSteps) {
    std::vector<Vector3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_TRUE(vantor::TilemapCamera::IsPointInPolygon({0.5f, 0.5f, 0}, square));
    EXPECT_FALSE(vantor::TilemapCamera::IsPointInPolygon({1.5f, 0.5f, 0}, square));
    // The border is half open: a point on the left edge x = 0 counts as inside and one on the
    // right edge x = 1 as outside. Squares laid side by side therefore don't both claim a point on
    // their shared edge. An empty polygon holds nothing.
    EXPECT_TRUE(vantor::TilemapCamera::IsPointInPolygon({0, 0.5f, 0}, square));
    EXPECT_FALSE(vantor::TilemapCamera::IsPointInPolygon({1, 0.5f, 0}, square));
    EXPECT_FALSE(vantor::TilemapCamera::IsPointInPolygon({0, 0, 0}, {}));

    Engine e;
    auto* o = e.scene().Create("Main");
    auto* cam = o->AddComponent<Camera>();
    auto* tc = o->AddComponent<vantor::TilemapCamera>();
    e.Frame(0.033);
    cam->fieldOfView = 79;
    tc->ZoomStep(2, {100, 100}, {300, 100});  // begins: no step
    EXPECT_FLOAT_EQ(cam->fieldOfView, 79);
    EXPECT_FALSE(tc->m_AllowDrag);
    // The finger distance falls from 200 to 180, and a step multiplies the field of view by 1.04:
    // 79 × 1.04 = 82.16. The next call is measured from 180, the distance at the last step, not
    // from the 200 at the start.
    tc->ZoomStep(2, {110, 100}, {290, 100});  // closer by 20 px: one zoom-out step
    EXPECT_NEAR(cam->fieldOfView, 82.16f, 1e-3f);
    tc->ZoomStep(2, {115, 100}, {285, 100});  // 10 px from the last step: none (needs more than 10)
    EXPECT_NEAR(cam->fieldOfView, 82.16f, 1e-3f);
    int frames = 0;
    // With no fingers down, each call takes the view a little closer to 70. 82.16 × 0.995^31 is
    // still just above 70 and the 32nd call passes it, which gives the frame count below.
    while (cam->fieldOfView > 70) {
        tc->ZoomStep(0, {}, {});
        ++frames;
    }
    EXPECT_TRUE(tc->m_AllowDrag);
    EXPECT_EQ(frames, 32);  // 0.5 % a frame from 82.16
    // The glide works from above only: a view already narrower than 70 stays as it is when the
    // second finger is lifted.
    cam->fieldOfView = 60;
    tc->ZoomStep(1, {}, {});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
}

TEST(MapCamera, MoveToAtOnceAndGliding) {
    Engine e;
    auto* o = e.scene().Create("Main");
    o->AddComponent<Camera>();
    auto* tc = o->AddComponent<vantor::TilemapCamera>();
    o->transform()->SetPosition({0, 0, -30});
    e.Frame(0.033);
    // The camera keeps its own z and stands 13.5 below the target's y, so target y 20 gives 6.5.
    // The later target uses y 13.5 to bring the camera to exactly 0.
    tc->MoveTo({10, 20, 0}, false);
    EXPECT_TRUE(ApproxEqual(o->transform()->position(), {10, 6.5f, -30}));
    tc->MoveTo({0, 0, 0}, true);
    for (int i = 0; i < 5; ++i) e.Frame(0.033);
    tc->MoveTo({4, 13.5f, 0}, true);  // starts before the first ends; both run
    for (int i = 0; i < 40; ++i) e.Frame(0.033);
    EXPECT_TRUE(ApproxEqual(o->transform()->position(), {4, 0, -30}));
}

TEST(GridLines, PatchesFingerprintAndOffset) {
    GridGeometry g;
    // The square layout gives four points per unit of the first count: 4 × 50 = 200 and 4 × 20 =
    // 80. In the hexagon layout below the second count decides instead: 24 × 32 = 768 and 24 × 12
    // = 288.
    EXPECT_EQ(vantor::PatchLines(g, 50, 32).size(), 200u);
    EXPECT_EQ(vantor::PatchLines(g, 20, 12).size(), 80u);
    // Points come in pairs, one pair to a line. Six vertical and six horizontal lines make 24
    // points, and with a spacing of 20 the sixth vertical line begins at index 10 with x = 5 × 20
    // = 100.
    auto coarse = vantor::RectangleLines(g, 0, 0, 6, 6, 20);
    ASSERT_EQ(coarse.size(), 24u);
    EXPECT_TRUE(ApproxEqual(coarse[1], {0, 100, 0}));   // first line runs to the top
    EXPECT_TRUE(ApproxEqual(coarse[10], {100, 0, 0}));  // last vertical line at 100
    GridGeometry hex = g;
    hex.layout = CellLayout::Hexagon;
    EXPECT_EQ(vantor::PatchLines(hex, 50, 32).size(), 768u);
    EXPECT_EQ(vantor::PatchLines(hex, 20, 12).size(), 288u);
    // The offset is in whole cells and never negative here: x 3.7 gives 3, and y -2.2 rounds down
    // to -3 and comes out as 7, ten cells higher. The camera's z plays no part.
    EXPECT_TRUE(ApproxEqual(vantor::PatchOffset({3.7f, -2.2f, -30}, {1, 1, 0}), {3, 7, 0}));
    auto h = vantor::GridFingerprint(g, {1, 1, 1, 1});
    for (auto change : {0, 1, 2, 3}) {
        // A fresh copy in each round keeps the changes apart, so every one of the four has to
        // alter the fingerprint by itself.
        GridGeometry o = g;
        if (change == 0) o.cellSize.x = 2;
        if (change == 1) o.cellGap.y = 0.5f;
        if (change == 2) o.layout = CellLayout::Isometric;
        if (change == 3) o.swizzle = CellSwizzle::XZY;
        EXPECT_NE(vantor::GridFingerprint(o, {1, 1, 1, 1}), h) << change;
    }
}

TEST(GridGeometry, LayoutsRoundTrip) {
    for (int layout = 0; layout < 4; ++layout)
        for (int sw : {0, 1, 3, 4}) {
            GridGeometry g{{2, 1.5f, 1}, {0.25f, 0, 0}, static_cast<CellLayout>(layout), static_cast<CellSwizzle>(sw)};
            for (Vector3Int c : {Vector3Int{0, 0, 0}, Vector3Int{3, -2, 0}, Vector3Int{-7, 5, 0}}) {
                // The way back starts from the middle of the cell, because a point on a border
                // could round to either neighbour. For layout 1 CellToLocal is already the centre;
                // the other layouts need half a cell added. The negative cells catch rounding
                // toward zero.
                Vector3 centre =
                    layout == 1 ? g.CellToLocal(c) : g.CellToLocalInterpolated(Vector3(c) + Vector3(0.5f, 0.5f, 0));
                EXPECT_EQ(g.LocalToCell(centre), c) << layout << " " << sw;
            }
        }
}

namespace {
// The scene owns the objects, so grid and map are plain pointers that last as long as the engine.
// Grid and map sit on parent and child, which is how a change to grid->cellSize reaches the map's
// positions.
struct MapFixture : ::testing::Test {
    Engine e;
    Grid* grid = nullptr;
    Tilemap* map = nullptr;
    std::shared_ptr<Sprite> sprite = Sprite::Create(nullptr, {0, 0, 64, 64}, {0.5f, 0.5f});
    void SetUp() override {
        auto* go = e.scene().Create("Grid");
        grid = go->AddComponent<Grid>();
        map = e.scene().Create("Map", go->transform())->AddComponent<Tilemap>();
    }
    std::shared_ptr<Tile> MakeTile() {
        auto t = std::make_shared<Tile>();
        t->SetSprite(sprite);
        return t;
    }
};
}  // namespace

TEST_F(MapFixture, SparseChunksCountsAndMatrices) {
    auto t = MakeTile();
    map->SetTile({-1, -1, 0}, t);
    // This cell lies in another chunk than (-1, -1). Clearing it further down empties that chunk,
    // and an empty chunk is dropped rather than kept.
    map->SetTile({40, 3, 0}, t);
    EXPECT_EQ(map->tileCount(), 2);
    EXPECT_EQ(map->chunks().size(), 2u);
    EXPECT_EQ(map->GetTile({-1, -1, 0}), t);
    EXPECT_EQ(map->GetTile({-2, -1, 0}), nullptr);
    map->SetTransformMatrix({5, 5, 0}, glm::mat4(2));  // empty cell: nothing
    EXPECT_EQ(map->GetTransformMatrix({5, 5, 0}), glm::mat4(1));
    map->SetTile({40, 3, 0}, nullptr);
    EXPECT_EQ(map->chunks().size(), 1u);
    grid->cellSize = {2, 1.5f, 0};
    // Cell times cell size: 3 × 2 = 6 and -2 × 1.5 = -3. Without a map, CellToWorld below still
    // writes its outputs, as zeros.
    EXPECT_TRUE(ApproxEqual(vantor::TilemapExtensions::GetPosition(map, 3, -2), {6, -3, 0}));
    float x, y, z;
    vantor::TilemapExtensions::CellToWorld(map, 3, -2, 0, x, y, z);
    EXPECT_FLOAT_EQ(x, 6);
    vantor::TilemapExtensions::CellToWorld(nullptr, 3, -2, 0, x, y, z);
    EXPECT_FLOAT_EQ(x, 0);
    // The turn comes before the move: (0, 1, 0) turns to (0, 0, 1) and then shifts by (1, 2, 3) to
    // (1, 2, 4). The other order would give (1, -3, 3).
    vantor::TilemapExtensions::SetTransformMatrix(map, -1, -1, 0, 1, 2, 3, 90, 1, 1, 1);
    glm::vec4 up = map->GetTransformMatrix({-1, -1, 0}) * glm::vec4(0, 1, 0, 1);
    EXPECT_NEAR(up.x, 1, 1e-5f);
    EXPECT_NEAR(up.y, 2, 1e-5f);
    EXPECT_NEAR(up.z, 4, 1e-5f);  // a quarter turn about x takes y onto z
}

TEST_F(MapFixture, RendererBuildsOnlyWhatTheViewSeesAndOneChunkPerChange) {
    auto t = MakeTile();
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) map->SetTile({x, y, 0}, t);
    auto* r = map->sceneObject()->AddComponent<TilemapRenderer>();
    auto* camObj = e.scene().Create("Cam");
    auto* cam = camObj->AddComponent<Camera>();
    camObj->transform()->SetPosition({100, 100, -20});
    auto seen = r->Prepare(cam->viewProjection());
    EXPECT_GT(seen.size(), 0u);
    EXPECT_LT(seen.size(), 20u);
    // The counter runs on over the renderer's life, so the checks below compare against this value
    // rather than a fixed number.
    int builds = r->chunkBuilds();
    r->Prepare(cam->viewProjection());
    EXPECT_EQ(r->chunkBuilds(), builds);  // nothing changed
    // The camera stands right over this cell, so its chunk is in view and the next Prepare has to
    // build it again.
    map->SetTile({100, 100, 0}, nullptr);
    r->Prepare(cam->viewProjection());
    EXPECT_EQ(r->chunkBuilds(), builds + 1);
    map->SetTile({290, 290, 0}, nullptr);  // out of view: built when seen
    r->Prepare(cam->viewProjection());
    EXPECT_EQ(r->chunkBuilds(), builds + 1);
    // A camera parallel to the map plane sees a bounded patch.
    camObj->transform()->SetRotation(Transform::FromEuler({90, 0, 0}));
    EXPECT_LE(r->Prepare(cam->viewProjection()).size(), 33u * 33u);
}

TEST_F(MapFixture, TileKindsAnswer) {
    TileData d;
    vantor::OffsetTile ot;
    ot.SetSprite(sprite);
    ot.m_Offset = {0, 0.5f, 0};
    ot.m_Scale = {2, 2, 1};
    ot.GetTileData({}, map, d);
    EXPECT_EQ(d.flags, 3);
    EXPECT_EQ(d.colliderType, 1);
    // Scale is applied before the offset: (1, 0, 0) becomes (2, 0, 0) and then (2, 0.5, 0). Offset
    // first would double the 0.5 as well.
    EXPECT_TRUE(ApproxEqual(Vector3(d.transform * glm::vec4(1, 0, 0, 1)), {2, 0.5f, 0}));

    auto a = std::make_shared<vantor::AnimatedTile>();
    auto f1 = Sprite::Create(nullptr, {0, 0, 1, 1}, {0, 0}), f2 = Sprite::Create(nullptr, {0, 0, 2, 2}, {0, 0});
    a->m_AnimatedSprites = {f1, f2};
    a->m_MinSpeed = 1;
    a->m_MaxSpeed = 3;
    TileData ad;
    a->GetTileData({}, map, ad);
    // The still picture of an animated tile is its last frame, not its first.
    EXPECT_EQ(ad.sprite, f2);
    for (int i = 0; i < 20; ++i) {
        TileAnimationData an;
        ASSERT_TRUE(a->GetTileAnimationData({}, map, an));
        EXPECT_GE(an.animationSpeed, 1);
        EXPECT_LE(an.animationSpeed, 3);
    }
    a->m_AllAnimates = {vantor::AnimateData{{f1}, 1, 1, 0}, vantor::AnimateData{{f2}, 4, 5, 0.5f}};
    // Choosing a set copies its frames and speeds into the tile's own fields. An index past the
    // end, like the 7 below, changes nothing.
    a->SetAnimationIndex(1);
    EXPECT_EQ(a->m_Index, 1);
    EXPECT_FLOAT_EQ(a->m_MinSpeed, 4);
    a->SetAnimationIndex(7);
    EXPECT_EQ(a->m_Index, 1);
    // This call does not bring in the frames of set 0: the override tile further down still
    // answers f2, which belongs to set 1.
    a->SetAnimatedIndex(0);
    EXPECT_EQ(a->m_AnimatedSprites.size(), 1u);

    // A tile of another kind gets a neutral answer even though ot has a scale of 2. The two forms
    // differ: GetScale gives ones, while GetScaleValue writes zeros.
    EXPECT_TRUE(ApproxEqual(vantor::AnimatedTile::GetScale(&ot), {1, 1, 1}));
    float x = 9, y = 9, z = 9;
    vantor::AnimatedTile::GetScaleValue(&ot, x, y, z);
    EXPECT_EQ(x + y + z, 0);
    vantor::OffsetMultiTile::SetOffset(a.get(), {5, 5, 5});
    EXPECT_TRUE(ApproxEqual(a->m_Offset, {0, 0, 0}));

    vantor::OffsetMultiTile mt;
    mt.m_Index = 4;  // outside its sprites: shows nothing
    TileData md;
    md.sprite = sprite;
    mt.GetTileData({}, map, md);
    EXPECT_EQ(md.sprite, nullptr);

    auto ov = std::make_shared<vantor::OverrideTile>();
    ov->SetOrginalTile(a);
    TileData od;
    ov->GetTileData({}, map, od);
    EXPECT_EQ(od.sprite, f2);  // the frames of the set chosen last
    ov->m_OverrideTile = ov;   // leads back to itself
    TileData loop;
    // The sprite is filled in beforehand so that a null afterwards proves the call cleared it. The
    // circle of overrides has to end in an empty answer instead of endless recursion.
    loop.sprite = sprite;
    ov->GetTileData({}, map, loop);
    EXPECT_EQ(loop.sprite, nullptr);
    ov->m_OverrideTile.reset();  // a tile that holds itself is never freed; the test lets go of it
}

TEST_F(MapFixture, BackgroundWindowMovesByCells) {
    auto bg = MakeTile();
    auto* b = map->sceneObject()->AddComponent<vantor::TilemapBackground>();
    b->m_Tilemap = map;
    b->m_TileBg = bg;
    b->Refresh({0, 0, 0});  // from the start cell: nothing enters
    EXPECT_EQ(map->tileCount(), 0);
    b->Refresh({10, 10, 0});
    EXPECT_EQ(map->tileCount(), 23);
    // One step to the right takes out as many tiles as it puts in, so the count stays at 23. Cell
    // (8, 10) was two left of the old centre and is three left of the new one; (13, 10) is two to
    // the right and comes in.
    b->Refresh({11, 10, 0});
    EXPECT_EQ(map->tileCount(), 23);
    EXPECT_FALSE(map->HasTile({8, 10, 0}));
    EXPECT_FALSE(map->HasTile({9, 13, 0}));
    EXPECT_TRUE(map->HasTile({13, 10, 0}));
}

TEST(SoldierLine, LayoutAndScreenTest) {
    Engine e;
    e.device().screenWidth = 1280;
    e.device().screenHeight = 720;
    // The rectangle is not the bare screen: x = -95 on the left still lies inside, while x = 1285
    // on the right is already out.
    Rect r = vantor::TilemapSoldierLine::TestRect(1280, 720);
    EXPECT_FALSE(LineWithRect::LineInRect({1285, 360}, {1300, 360}, r) ||
                 LineWithRect::LineIntersectRect({1285, 360}, {1300, 360}, r));
    EXPECT_TRUE(LineWithRect::LineInRect({-95, 360}, {-50, 360}, r));
    auto* o = e.scene().Create("Line");
    auto* sr = o->AddComponent<SizedSpriteRenderer>();
    sr->SetSprite(Sprite::Create(nullptr, {0, 0, 64, 16}, {0.5f, 0.5f}));
    auto* line = o->AddComponent<vantor::TilemapSoldierLine>();
    e.Frame(0.033);
    line->SetLineInfo({0, 0, 5}, {4, 0, 5});
    // SetLineInfo lays the line flat: the object goes to the midpoint of the ends, and their z of
    // 5 is dropped. The length, 4, becomes the drawn width.
    EXPECT_TRUE(ApproxEqual(o->transform()->localPosition(), {2, 0, 0}));
    EXPECT_NEAR(sr->drawSize().x, 4, 1e-5f);
    EXPECT_NEAR(sr->drawSize().y, 0.64f, 1e-5f);
    // A line running left with a tiny rise is turned by almost 180 degrees. The rise takes off
    // about 0.0007 degrees, which is within the tolerance.
    line->SetLineInfo({4, 0, 0}, {0, 0.00005f, 0});
    EXPECT_NEAR(o->transform()->eulerAngles().z, 180, 1e-3f);
    line->SetLineInfo({0, 0, 0}, {0, 3, 0});
    EXPECT_NEAR(o->transform()->eulerAngles().z, 90, 1e-3f);

    // Points written before the start are laid out as they stand, off the map plane too.
    auto* raised = e.scene().Create("Raised");
    raised->AddComponent<SizedSpriteRenderer>();
    auto* up = raised->AddComponent<vantor::TilemapSoldierLine>();
    up->m_StartPos = {0, 0, 0};
    // Here z is kept, unlike in SetLineInfo. The ends are 5 apart (3, 4, 5), so the direction is
    // (0, 0.6, 0.8) and the midpoint (0, 1.5, 2).
    up->m_EndPos = {0, 3, 4};
    e.Frame(0.033);
    EXPECT_TRUE(ApproxEqual(raised->transform()->rotation() * Vector3(1, 0, 0), {0, 0.6f, 0.8f}));
    EXPECT_TRUE(ApproxEqual(raised->transform()->localPosition(), {0, 1.5f, 2}));
}
