/*
 * Checks 2D contact detection from both ends: the callbacks a handler receives over several
 * frames, and the plain overlap test on concave outlines. Objects are placed by setting their
 * positions, and a frame must run before a change shows up as a callback.
 */
#include <gtest/gtest.h>

#include "engine/physics2d/contacts_2d.h"
#include "ui/widgets/collision_event_handler.h"
#include "ui_fixture.h"

using namespace vantor;

namespace {

using ContactTest = uitest::UiTest;

TEST_F(ContactTest, OverlapsEnterStayAndExit) {
    auto* a = Make("a");
    a->AddComponent<engine::PolygonCollider2D>();
    auto* h = a->AddComponent<CollisionEventHandler>();
    auto* b = Make("b");
    auto* bc = b->AddComponent<engine::PolygonCollider2D>();
    b->transform()->SetPosition({5, 0, 0});
    std::vector<std::string> seen;
    h->onCollisionEnter2D = [&](std::shared_ptr<engine::Collision2D> c) {
        seen.push_back("enter " + c->collider->sceneObject()->name());
    };
    h->onCollisionStay2D = [&](std::shared_ptr<engine::Collision2D>) { seen.push_back("stay"); };
    h->onCollisionExit2D = [&](std::shared_ptr<engine::Collision2D>) { seen.push_back("exit"); };
    h->onTriggerEnter2D = [&](engine::Collider2D* c) { seen.push_back("trigger " + c->sceneObject()->name()); };
    engine.Frame(0.016);
    EXPECT_TRUE(seen.empty());
    b->transform()->SetPosition({0.5f, 0, 0});
    // The first overlapping frame raises enter and the second stay; moving b away then gives one
    // exit.
    engine.Frame(0.016);
    engine.Frame(0.016);
    b->transform()->SetPosition({5, 0, 0});
    engine.Frame(0.016);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter b", "stay", "exit"}));

    seen.clear();
    // b is apart from a at this point, so the next overlap counts as new. As a trigger it must
    // reach only the trigger callback, with no enter or stay beside it.
    bc->isTrigger = true;
    b->transform()->SetPosition({0.9f, 0.9f, 0});
    engine.Frame(0.016);
    EXPECT_EQ(seen, std::vector<std::string>{"trigger b"});
}

TEST_F(ContactTest, ConcaveOutlinesDoNotTouchInTheirNotch) {
    auto* l = Make("L")->AddComponent<engine::PolygonCollider2D>();
    l->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    auto* dot = Make("dot")->AddComponent<engine::PolygonCollider2D>();
    // The dot lies inside the L's bounding box but in its open corner, where x and y both exceed
    // 1. Shifted by (-1, -1) it covers 0.5 to 0.8 on both axes, which is inside the shape.
    dot->SetPoints({{1.5f, 1.5f}, {1.8f, 1.5f}, {1.8f, 1.8f}, {1.5f, 1.8f}});
    EXPECT_FALSE(engine::Overlap2D(*l, *dot));
    dot->transform()->SetPosition({-1, -1, 0});
    EXPECT_TRUE(engine::Overlap2D(*l, *dot));
}

}  // namespace
