/*
 * Checks the grid arithmetic on hand-computed cells: lines, marquees, clamping, line meshes and
 * outlines. The calls are static and take the grid as a plain value, so no engine or scene is
 * needed.
 */
#include <gtest/gtest.h>

#include "world/grid_utility.h"

using namespace engine;
using vantor::BoundsInt;
using vantor::GridUtility;
using vantor::RectInt;

namespace {

TEST(GridUtilityTest, LineCellsRunFromTheSmallerEndBothIncluded) {
    using V = std::vector<glm::ivec2>;
    EXPECT_EQ(GridUtility::GetPointsOnLine({2, 3}, {2, 3}).All(), (V{{2, 3}}));
    EXPECT_EQ(GridUtility::GetPointsOnLine({5, 0}, {0, 0}).All(), (V{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    // y is the longer side and leads. x rises by a third per step and is rounded: 0, 0.33, 0.67
    // and 1 give 0, 0, 1 and 1.
    EXPECT_EQ(GridUtility::GetPointsOnLine({0, 0}, {1, 3}).All(), (V{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
    auto line = GridUtility::GetPointsOnLine({0, 0}, {2, 1});
    EXPECT_EQ(*line.Next(), glm::ivec2(0, 0));  // lazily, one cell a step
}

TEST(GridUtilityTest, MarqueesAndClamping) {
    EXPECT_EQ(GridUtility::GetMarqueeRect({4, 4}, {4, 4}), (RectInt{4, 4, 1, 1}));
    // Both corners belong to the marquee, so each side is the difference plus one: 5 − 2 + 1 = 4
    // and 3 − 1 + 1 = 3.
    EXPECT_EQ(GridUtility::GetMarqueeRect({5, 1}, {2, 3}), (RectInt{2, 1, 4, 3}));
    EXPECT_EQ(GridUtility::GetMarqueeBounds({1, 5, 2}, {3, 2, 2}), (BoundsInt{{1, 2, 2}, {3, 4, 1}}));
    // The highest cell is origin + size − 1. With size 0 that is 2 − 1 = 1, below the origin, and
    // the origin wins; z passes through.
    EXPECT_EQ(GridUtility::ClampToGrid({9, -4, 7}, {2, 3}, {0, 4}), Vector3Int(2, 3, 7));
    EXPECT_EQ(GridUtility::ClampToGrid({9, 9, 0}, {0, 0}, {5, 5}), Vector3Int(4, 4, 0));
}

TEST(GridUtilityTest, LineMeshesAndOutlines) {
    GridGeometry rect;
    auto mesh = GridUtility::GenerateCachedGridMesh(rect);
    ASSERT_TRUE(mesh);
    // Two vertices a line make 100 lines, and the last index must point at vertex 199.
    ASSERT_EQ(mesh->vertices.size(), 200u);
    float lo = 0, hi = -100;
    for (auto v : mesh->vertices) lo = std::min(lo, v.x), hi = std::max(hi, v.x);
    EXPECT_FLOAT_EQ(lo, -50);
    EXPECT_FLOAT_EQ(hi, 0);  // lines of cells −50 … −1 (the last column line is not drawn)
    EXPECT_EQ(mesh->indices.back(), 199);

    GridGeometry hex;
    hex.layout = CellLayout::Hexagon;
    EXPECT_EQ(GridUtility::GenerateCachedGridMesh(hex)->vertices.size(), 768u);
    EXPECT_EQ(GridUtility::SelectedHexGridOutline(hex, {{0, 0, 0}, {2, 3, 1}}).size(), 18u);
    // A size of 0 × 0 cells has no outline.
    EXPECT_TRUE(GridUtility::SelectedHexGridOutline(hex, {{0, 0, 0}, {0, 0, 1}}).empty());

    GridGeometry gapped;
    gapped.cellGap = {1, 1, 0};
    auto corners = GridUtility::GridMarqueeOutline(gapped, {{0, 0, 0}, {2, 1, 1}});
    ASSERT_EQ(corners.size(), 4u);
    // Two cells of width 1 with a gap of 1 cover 0–1 and 2–3, so the edge is at 3, not 4.
    EXPECT_TRUE(ApproxEqual(corners[2], {3, 1, 0}));  // short of the gap after the last cell
    int lines = 0;
    GridUtility::DrawOutline(corners, [&](Vector3, Vector3) { ++lines; });
    // Four corners give four lines because the last one leads back to the first.
    EXPECT_EQ(lines, 4);
    EXPECT_TRUE(GridUtility::GenerateTileMapLines(rect, {0, 0, 0, 3}).empty());
    EXPECT_EQ(GridUtility::GenerateHash(rect, {1, 0, 0, 1}), GridUtility::GenerateHash(rect, {1, 0, 0, 1}));
    EXPECT_NE(GridUtility::GenerateHash(rect, {1, 0, 0, 1}), GridUtility::GenerateHash(hex, {1, 0, 0, 1}));
    EXPECT_TRUE(ApproxEqual(GridUtility::FollowOffset({3.7f, 1.3f, 9}), {3, 11, 0}));
    EXPECT_EQ(GridUtility::GetSpriteWorldSize(0, 10, 100), Vector3(1, 1, 1));
}

}  // namespace
