/*
 * Checks the geometry and hierarchy helpers with numbers that can be worked out by hand. The
 * overlap functions are tried first on plain values and then through rect transforms. The
 * remaining tests build small hierarchies and read back paths, layers, components and transforms.
 */
#include <gtest/gtest.h>

#include "common/engine_extension.h"
#include "ui_fixture.h"

using namespace vantor;
using uitest::UiTest;

namespace {

using ExtensionTest = UiTest;

TEST_F(ExtensionTest, OverlapByCentreWidensTheFirstOnItsLeftAndBottomOnly) {
    // With size 100 the first rect spans -50 to 50. A margin of 1 moves its left edge to -51, so a
    // rect spanning -150 to -50 overlaps it, while one starting at 50 still only touches.
    const engine::Vector2 s(100, 100);
    EXPECT_FALSE(CentredRectsOverlap({0, 0}, s, {100, 0}, s, 0));  // touching edges are separate
    EXPECT_TRUE(CentredRectsOverlap({0, 0}, s, {-100, 0}, s, 1));  // rect2 on the left, within the margin
    EXPECT_FALSE(CentredRectsOverlap({0, 0}, s, {100, 0}, s, 1));  // on the right the margin does not help
    EXPECT_TRUE(CentredRectsOverlap({0, 0}, s, {0, -100}, s, 1));
    EXPECT_FALSE(CentredRectsOverlap({0, 0}, s, {0, 100}, s, 1));
    EXPECT_TRUE(CentredRectsOverlap({0, 0}, s, {50, 50}, s, 0));

    auto* a = MakeRect("a", {100, 100});
    auto* b = MakeRect("b", {100, 100});
    // b now touches a's left edge, so the result depends on the margin alone. The order of
    // arguments matters, because the margin widens the first rect.
    b->transform()->SetPosition({-100, 0, 0});
    EXPECT_TRUE(EngineExtension::IsRectTransformOverlap(a, b, 1));
    EXPECT_FALSE(EngineExtension::IsRectTransformOverlap(a, b, 0));
    EXPECT_FALSE(EngineExtension::IsRectTransformOverlap(a, nullptr, 1));
}

TEST_F(ExtensionTest, WorldRectAndInverseOverlap) {
    auto* a = MakeRect("a", {100, 50});
    a->transform()->SetLocalScale({2, 2, 1});
    a->transform()->SetPosition({10, 20, 0});
    // Scale 2 turns 100 by 50 into 200 by 100. Centred on (10, 20), the lower corner is (10 - 100,
    // 20 - 50) = (-90, -30).
    EXPECT_EQ(EngineExtension::WorldRect(a), (engine::Rect{-90, -30, 200, 100}));
    // The negative size makes this rect run from 10 back to -10. It covers the second rect only
    // when the last argument allows inverse rects.
    EXPECT_FALSE(RectsOverlap({10, 10, -20, -20}, {0, 0, 5, 5}, false));
    EXPECT_TRUE(RectsOverlap({10, 10, -20, -20}, {0, 0, 5, 5}, true));
}

TEST_F(ExtensionTest, PathsLayersAndComponents) {
    auto* r = Make("R");
    auto* a = Make("A", r->transform());
    auto* b = Make("B", a->transform());
    // B is inactive so that the path and the layer change are shown to reach inactive children
    // too.
    b->SetActive(false);
    EXPECT_EQ(EngineExtension::GetTransformHierarchyPath(b->transform()), "R/A/B");
    EXPECT_EQ(EngineExtension::GetTransformHierarchyPath(r->transform()), "R");
    EXPECT_EQ(EngineExtension::GetTransformHierarchyPath(nullptr), "null transform");
    EngineExtension::SetLayerRecursively(r, 5);
    EXPECT_EQ(b->layer(), 5);
    auto* first = EngineExtension::GetOrAddComponent<engine::CanvasGroup>(a);
    // The lookup by class must find the component that the template form has just added; a second
    // one would make the count below 2.
    EXPECT_EQ(EngineExtension::GetOrAddComponent(a, engine::CanvasGroup::StaticClass()), first);
    EXPECT_EQ(a->GetComponents(engine::CanvasGroup::StaticClass()).size(), 1u);
}

TEST_F(ExtensionTest, GroundPlaneVectorsAndLookAt) {
    // A 2D vector lies on the ground plane: its y becomes the 3D z, and the height is 0 unless
    // given. The way back drops the height.
    EXPECT_EQ(EngineExtension::ToVector3(engine::Vector2(2, 3)), engine::Vector3(2, 0, 3));
    EXPECT_EQ(EngineExtension::ToVector3(engine::Vector2(2, 3), 7), engine::Vector3(2, 7, 3));
    EXPECT_EQ(EngineExtension::ToVector2(engine::Vector3(1, 2, 3)), engine::Vector2(1, 3));
    auto* t = Make("t")->transform();
    auto before = t->rotation();
    EngineExtension::LookAt2D(t, {0, 0});  // straight above or below: nothing
    EXPECT_EQ(t->rotation(), before);
    EngineExtension::LookAt2D(t, {10, 0});
    EXPECT_TRUE(engine::ApproxEqual(t->forward(), {1, 0, 0}));
    // Turning left the position at the origin, so adding 4 to y gives (0, 4, 0). The scale setter
    // must likewise leave x and y at 1.
    EngineExtension::AddLocalPositionY(t, 4);
    EngineExtension::SetLocalScaleZ(t, 3);
    EXPECT_EQ(t->localPosition(), engine::Vector3(0, 4, 0));
    EXPECT_EQ(t->localScale(), engine::Vector3(1, 1, 3));
}

}  // namespace
