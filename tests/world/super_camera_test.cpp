/*
 * Covers the orbit camera in two layers: its pure angle, edge and tracking functions, then the
 * component itself inside a running engine. The fixture owns the engine, the input state and a
 * target at the origin; a test calls Make to build and configure the camera, injects keys or
 * touches, and steps frames of 0.1. Input stays as injected until it is changed, so a held key
 * acts in each later Step. The phone fixture reuses all of this with another device, which brings
 * in the touch controls.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/super_camera.h"
#include "world/super_camera_math.h"

using namespace engine;
using vantor::SuperCamera;

namespace {

// The platform has to be set by hand, because a plain Device{} is what the phone fixture uses.
Device Desktop() {
    Device d;
    d.platform = Platform::Desktop;
    d.screenWidth = 800;
    d.screenHeight = 600;
    return d;
}

// Members are initialised in the order they are declared, so engine must stay first: input is a
// reference into it. cam is null until Make has run.
struct OrbitCamera : ::testing::Test {
    explicit OrbitCamera(Device d = Desktop()) : engine(d) { InputSystem::Install(engine); }
    Engine engine;
    InputState& input = engine.Get<InputState>();
    SceneObject* targetObject = SceneObject::Create("hero");
    SuperCamera* cam = nullptr;

    // The settings are applied before the first frame, so the camera starts up with them. The
    // target is assigned ahead of configure, which lets a test clear it again.
    void Make(const std::function<void(SuperCamera&)>& configure = {}) {
        auto* o = SceneObject::Create("camera");
        cam = o->AddComponent<SuperCamera>();
        cam->target = targetObject->transform();
        if (configure) configure(*cam);
        Step();
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(0.1);
    }
    // Measured from the focal point, which glides after the target and can be elsewhere for a
    // while.
    float CameraDistance() const { return glm::length(cam->transform()->position() - cam->focalPoint()->position()); }
};

TEST(OrbitMath, TwoFingerTurnAcrossTheSeamIsTheShortTurn) {
    // The turn is the old angle minus the new one, brought into the short way round: 359 - 1 = 358
    // becomes -2, and 1 - 359 = -358 becomes 2.
    EXPECT_FLOAT_EQ(vantor::orbit::FingerTurn(359, 1), -2);
    EXPECT_FLOAT_EQ(vantor::orbit::FingerTurn(10, 12), -2);
    EXPECT_FLOAT_EQ(vantor::orbit::FingerTurn(1, 359), 2);
    float a = vantor::orbit::FingerAngle({0, 0}, {1, 0});
    EXPECT_GT(a, 0);
    EXPECT_LE(a, 360);
    Vector2 v{-181, 190};
    // Each part is moved by a whole turn into the range from -180 to 180: -181 + 360 = 179 and 190
    // - 360 = -170.
    vantor::orbit::ClampAngle(v);
    EXPECT_EQ(v, Vector2(179, -170));
}

TEST(OrbitMath, EdgeBandsAndSwipeSteps) {
    // The rectangles hold two corners, not a corner and a size. They overlap where they meet, so a
    // pointer at (10, 10) lies in both the first and the third band.
    auto bands = vantor::orbit::EdgeBands(800, 600, 20);
    EXPECT_EQ(bands[0], (Rect{0, 0, 800, 20}));
    EXPECT_EQ(bands[1], (Rect{0, 580, 800, 600}));
    EXPECT_EQ(bands[2], (Rect{0, 0, 20, 600}));
    EXPECT_EQ(bands[3], (Rect{780, 0, 800, 600}));
    // A stretch shorter than 150 counts for nothing on its axis, here the -100, and the sign gives
    // the direction.
    EXPECT_EQ(vantor::orbit::SwipeSteps({0, 0}, {200, -100}, 150), Vector2(1, 0));
    EXPECT_EQ(vantor::orbit::SwipeSteps({0, 0}, {-151, -151}, 150), Vector2(-1, -1));
}

TEST(OrbitMath, SoftTrackingWaitsInsideItsRadiusAndCatchesUpAtMostAUnitAFrame) {
    using vantor::orbit::SoftTrack;
    const Vector3 f{0, 0, 0};
    struct Case {
        Vector3 goal;
        float radius, speed, dt;
        Vector3 want;
    };
    // The cap shows in the third row: 3 x 0.1 x 30 / 3 would be 3 units, but only 1 is taken. A
    // radius of 0 cannot be divided by, and speed 0 must win over it, hence the last two rows.
    for (const auto& c : std::initializer_list<Case>{
             {{2, 0, 0}, 3, 3, 0.1f, {0, 0, 0}},     // inside the radius: stays
             {{6, 0, 0}, 3, 3, 0.1f, {0.6f, 0, 0}},  // 3 x 0.1 x 6 / 3 of a unit towards the goal
             {{0, 30, 0}, 3, 3, 0.1f, {0, 1, 0}},    // far away: a whole unit, no more
             {{0, 0, 4}, 0, 3, 0.1f, {0, 0, 1}},     // no free radius: a whole unit
             {{0, 0, 4}, 0, 0, 0.1f, {0, 0, 0}}}) {  // no speed: stays
        EXPECT_TRUE(ApproxEqual(SoftTrack(f, c.goal, c.radius, c.speed, c.dt), c.want))
            << c.goal.x << "," << c.goal.y << "," << c.goal.z << " radius " << c.radius;
    }
}

TEST_F(OrbitCamera, StartsAtItsDistanceLookingAtTheFocalPoint) {
    targetObject->transform()->SetPosition({1, 2, 3});
    Make([](SuperCamera& c) { c.originRotation = {30, 20}; });
    Step(10);  // the focal point's glide takes half a second
    EXPECT_TRUE(ApproxEqual(cam->focalPoint()->position(), {1, 2, 3}));
    EXPECT_NEAR(CameraDistance(), 7, 1e-3f);
    Vector3 look = glm::normalize(cam->focalPoint()->position() - cam->transform()->position());
    // Both vectors have length 1, so a dot product of 1 means the camera looks straight at the
    // focal point.
    EXPECT_NEAR(glm::dot(look, cam->transform()->forward()), 1, 1e-4f);
    EXPECT_EQ(cam->focalPoint()->sceneObject()->name(), "SuperCameraFocalPoint");
    EXPECT_FLOAT_EQ(cam->rotationSmoothing, 8);  // overwritten from the sensitivities
}

TEST_F(OrbitCamera, ZoomKeyStepsOnceThenRepeatsAfterTheDelay) {
    Make([](SuperCamera& c) { c.keyZoomDelay = 0.3f; });
    input.InjectKey(cam->keyZoomIn, true);
    std::vector<float> d;
    for (int i = 0; i < 6; ++i) {
        Step();
        d.push_back(cam->distance);
    }
    // Down: one step; then nothing until the key has been held 0.3 s; then a step a frame.
    EXPECT_EQ(d, (std::vector<float>{6, 6, 5, 4, 3, 2}));
    // The zoom-in key is still down. The distance goes from 2 to 3 on the press of the second key
    // and then stays there for the remaining two frames.
    input.InjectKey(cam->keyZoomOut, true);
    Step(3);
    EXPECT_FLOAT_EQ(cam->distance, 3);  // both held: the repeat stops; the out key's own press stepped once
}

TEST_F(OrbitCamera, ZeroBoundsHoldTheFocalPointAtTheOrigin) {
    // No extent is given for the bounds, so boundOrigin is the single place allowed, and two held
    // pan keys cannot move the focal point off it. The target is cleared so that it has no say in
    // the position.
    Make([](SuperCamera& c) {
        c.allowEdgeKeys = true;
        c.limitBounds = true;
        c.boundOrigin = {4, 0, 4};
        c.target.Reset();
    });
    input.InjectKey(cam->keyMoveUp, true);
    input.InjectKey(cam->keyMoveLeft, true);
    Step(5);
    EXPECT_TRUE(ApproxEqual(cam->focalPoint()->position(), {4, 0, 4}));
}

TEST_F(OrbitCamera, KeysPanTheFocalPointAndReportItsMoves) {
    Make([](SuperCamera& c) {
        c.allowEdgeKeys = true;
        c.target.Reset();
    });
    std::vector<Vector3> seen;
    // Registered after the frame inside Make, so the count covers just the two frames stepped
    // below.
    cam->SetFocusPositionChange([&](Vector3 p) { seen.push_back(p); });
    input.InjectKey(cam->keyMoveUp, true);
    Step(2);
    // Must stop the test on failure, as the next line indexes both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(glm::length(seen[1] - seen[0]), 0.5f);
    input.InjectKey(cam->keyMoveUp, false);
    Step(2);
    EXPECT_EQ(seen.size(), 2u);  // standing still reports nothing
}

TEST_F(OrbitCamera, CurrentDistanceJumpsThenEasesBackInsideTheLimits) {
    Make();
    Step(6);
    // Sets the distance in use at once, even past the limit. The next frame clamps the wished
    // distance to 10, and the one in use then eases from 20 towards it over many frames.
    cam->SetCurrentDistance(20);
    EXPECT_FLOAT_EQ(cam->CurrentDistance(), 20);
    Step();
    EXPECT_FLOAT_EQ(cam->distance, 10);
    EXPECT_LT(cam->CurrentDistance(), 20);
    EXPECT_GT(cam->CurrentDistance(), 10);
    Step(60);
    EXPECT_NEAR(cam->CurrentDistance(), 10, 1e-2f);
}

TEST_F(OrbitCamera, ReturnsToTheOriginWhenIdle) {
    Make([](SuperCamera& c) {
        c.returnToOrigin = true;
        c.originRotation = {40, 10};
    });
    // No input follows, so a single frame counts as idle and brings the whole rotation back
    // without easing.
    cam->SetCurrentRotation({-60, 0});
    EXPECT_EQ(cam->CurrentRotation(), Vector2(-60, 0));
    Step();
    EXPECT_EQ(cam->CurrentRotation(), Vector2(40, 10));
}

TEST_F(OrbitCamera, RotateKeysTurnPerFrameAndClampThePitch) {
    // Each frame turns by 3 degrees: three frames give 9 and -9. Five frames up would lead from -9
    // to 6, and maxAngle stops the pitch at 5.
    Make([](SuperCamera& c) { c.maxAngle = 5; });
    input.InjectKey(cam->keyRotateLeft, true);
    input.InjectKey(cam->keyRotateDown, true);
    Step(3);
    EXPECT_FLOAT_EQ(cam->CurrentRotation().x, 9);
    EXPECT_FLOAT_EQ(cam->CurrentRotation().y, -9);
    input.InjectKey(cam->keyRotateDown, false);
    input.InjectKey(cam->keyRotateUp, true);
    Step(5);
    EXPECT_FLOAT_EQ(cam->CurrentRotation().y, 5);
}

TEST_F(OrbitCamera, PullsInFrontOfAnObstacleAndEasesBackOut) {
    Make([](SuperCamera& c) { c.collisionLayers = 1 << 5; });
    Step(6);
    Vector3 behind = cam->transform()->position();
    auto* wall = SceneObject::Create("wall");
    wall->SetLayer(5);
    // The focal point rests at the origin, so half the camera's position puts the wall's centre
    // 3.5 away, between the two. The camera must end up on the near side of it.
    wall->transform()->SetPosition(behind * 0.5f);
    wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
    Step();
    EXPECT_LT(CameraDistance(), 3.5f);
    EXPECT_GT(CameraDistance(), 3.0f);
    engine.scene().DestroyImmediate(wall);
    // Pulling in took one frame, but the way back is eased: one frame after the wall is gone the
    // camera is still short of 7.
    Step();
    float out = CameraDistance();
    EXPECT_LT(out, 7);
    Step(40);
    EXPECT_NEAR(CameraDistance(), 7, 1e-2f);
}

TEST_F(OrbitCamera, FadesWhatHidesTheTargetAndRestoresItOneMaterialAFrame) {
    Make([](SuperCamera& c) { c.collisionAlphaLayers = 1 << 6; });
    Step(6);
    Vector3 mid = cam->transform()->position() * 0.5f;
    std::vector<SceneObject*> walls;
    for (int i = 0; i < 2; ++i) {
        auto* w = SceneObject::Create("pillar");
        w->SetLayer(6);
        // The factors 0.6 and 1.1 of the halfway point put the pillars about 2.1 and 3.85 from the
        // focal point, so with radius 0.3 both cut the line of sight without touching each other.
        w->transform()->SetPosition(mid * (0.6f + 0.5f * static_cast<float>(i)));
        w->AddComponent<SphereCollider>()->SetRadius(0.3f);
        // Each renderer asks for its own material instance, so the two pillars count as two faded
        // materials.
        w->AddComponent<MeshRenderer>()->instanceMaterial()->SetColorMain({1, 1, 1, 1});
        walls.push_back(w);
    }
    Step(30);
    for (auto* w : walls) EXPECT_NEAR(w->GetComponent<MeshRenderer>()->material()->color().a, 0.15f, 1e-2f);
    EXPECT_EQ(cam->fadedMaterialCount(), 2u);
    for (auto* w : walls) w->SetLayer(0);  // out of the line of sight
    std::vector<std::size_t> counts;
    for (int i = 0; i < 30; ++i) {
        Step();
        counts.push_back(cam->fadedMaterialCount());
    }
    for (auto* w : walls) EXPECT_EQ(w->GetComponent<MeshRenderer>()->material()->color().a, 1);  // snapped
    EXPECT_EQ(counts.back(), 0u);
    // Both come back together, and leave the list one a frame.
    EXPECT_NE(std::find(counts.begin(), counts.end(), 1u), counts.end());

    for (auto* w : walls) w->SetLayer(6);
    Step(3);
    EXPECT_EQ(cam->fadedMaterialCount(), 2u);
    engine.scene().DestroyImmediate(walls[0]);
    Step();
    EXPECT_EQ(cam->fadedMaterialCount(), 1u);  // a destroyed material leaves the list
}

TEST_F(OrbitCamera, RotateObjectsSkipsDestroyedEntriesAndShakeEnds) {
    Make([](SuperCamera& c) {
        c.shakeDuration = 0.3f;
        c.autoAddTargetToRotate = true;
    });
    auto* gone = SceneObject::Create("gone");
    // The list keeps its entry after the object is destroyed, so RotateObjects has to step over it
    // and still turn the target, which was added to the list automatically.
    cam->objectsToRotate.push_back(gone->transform());
    engine.scene().DestroyImmediate(gone);
    cam->SetCurrentRotation({90, 0});
    cam->RotateObjects();
    EXPECT_NEAR(targetObject->transform()->eulerAngles().y, 90, 1e-3f);

    auto* main = SceneObject::Create("main");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    cam->PlayShake();
    EXPECT_TRUE(cam->isShakePlaying);
    // Five frames make 0.5, longer than the shake's 0.3.
    Step(5);
    EXPECT_FALSE(cam->isShakePlaying);
}

TEST_F(OrbitCamera, WithoutATargetTheLateStepLeavesTheCameraAlone) {
    Make([](SuperCamera& c) { c.target.Reset(); });
    cam->transform()->SetPosition({9, 9, 9});
    cam->PlayShake();
    Step(3);
    EXPECT_TRUE(ApproxEqual(cam->transform()->position(), {9, 9, 9}));
    EXPECT_TRUE(cam->isShakePlaying);

    // With the target empty and a tag set, the next frame looks the object up by its tag and fills
    // the target in.
    SceneObject::Create("flag")->SetTag("Respawn");
    cam->targetTag = "Respawn";
    Step();
    EXPECT_TRUE(cam->target);
}

struct PhoneOrbitCamera : OrbitCamera {
    PhoneOrbitCamera() : OrbitCamera(Device{}) {}
};

// The fingers start 100 apart. At 200 apart the distance goes from 7 to 6.75; one more pixel gives
// another full step to 6.5, because the spread is compared with the pinch's start and not with the
// frame before. The speed of 0.25 remains after the fingers lift.
TEST_F(PhoneOrbitCamera, APinchZoomsEveryFrameBeyondTheDeadZoneAndKeepsItsSpeed) {
    Make();
    input.InjectTouch(0, TouchPhase::Began, {100, 100});
    input.InjectTouch(1, TouchPhase::Began, {200, 100});
    Step();
    EXPECT_FLOAT_EQ(cam->zoomSpeed, 0.25f);
    input.InjectTouch(1, TouchPhase::Moved, {300, 100});
    Step();
    EXPECT_FLOAT_EQ(cam->distance, 6.75f);  // the fingers spread: zoom in
    input.InjectTouch(1, TouchPhase::Moved, {301, 100});
    Step();
    EXPECT_FLOAT_EQ(cam->distance, 6.5f);  // still beyond the dead zone from the pinch's start
    input.InjectTouch(0, TouchPhase::Ended, {100, 100});
    input.InjectTouch(1, TouchPhase::Ended, {301, 100});
    Step(2);
    EXPECT_FLOAT_EQ(cam->zoomSpeed, 0.25f);
}

TEST_F(PhoneOrbitCamera, TwoFingersTurnTheYaw) {
    Make();
    input.InjectTouch(0, TouchPhase::Began, {100, 100});
    input.InjectTouch(1, TouchPhase::Began, {200, 100});
    Step();
    float before = cam->CurrentRotation().x;
    // 0.9848 and 0.1736 are the cosine and sine of 10 degrees, so the second finger moves on a
    // circle of radius 100 around the first: the spread stays the same and only the angle changes.
    input.InjectTouch(1, TouchPhase::Moved, {100 + 100 * 0.9848f, 100 + 100 * 0.1736f});  // 10 degrees round
    Step();
    EXPECT_NEAR(cam->CurrentRotation().x - before, -10, 0.05f);
}

}  // namespace
