// The orbit camera's input and late steps among 1,000 colliders: time a frame, and what they allocate.
#include "bench.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/super_camera.h"

namespace {

// Calls the camera's two steps directly, so the rest of an engine frame stays out of the figures.
// One lambda serves the warm-up, the timing and the allocation count, so all three do the same
// work.
std::vector<bench::Result> OrbitCamera() {
    engine::Device d;
    d.platform = engine::Platform::Desktop;
    engine::Engine e(d);
    e.logger().SetEcho(false);
    engine::InputSystem::Install(e);
    auto* hero = e.scene().Create("hero");
    for (int i = 0; i < 1000; ++i) {
        auto* o = e.scene().Create("rock");
        // The remainder spreads the rocks evenly over layers 0 to 3, 250 on each. The masks below
        // pick layers 1, 2 and 3, so the 250 rocks on layer 0 match none of them.
        o->SetLayer(i % 4);
        float a = static_cast<float>(i) * 0.37f, r = 3.f + static_cast<float>(i % 40);
        o->transform()->SetPosition({r * std::cos(a), static_cast<float>(i % 7) - 3.f, r * std::sin(a)});
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::MeshRenderer>();
    }
    auto* cam = e.scene().Create("camera")->AddComponent<vantor::SuperCamera>();
    cam->target = hero->transform();
    cam->collisionLayers = 1 << 1;
    cam->avoidanceLayers = 1 << 2;
    cam->collisionAlphaLayers = 1 << 3;
    cam->returnToOrigin = true;
    for (int i = 0; i < 30; ++i) e.Frame(1.0 / 30);
    int frame = 0;
    auto steps = [&](long k) {
        for (long i = 0; i < k; ++i) {
            // The target walks round, so the lines of sight change every frame.
            float t = static_cast<float>(frame++) * 0.05f;
            hero->transform()->SetPosition({5 * std::cos(t), 0, 5 * std::sin(t)});
            cam->Update();
            cam->LateUpdate();
        }
    };
    // The target takes about 126 steps to go round (2π / 0.05), so 200 untimed steps cover a full
    // circle first. The counter lives outside the lambda, so the timed calls continue the walk
    // instead of restarting it.
    steps(200);
    double ms = bench::TimePerCall(steps, 2000) * 1e3;
    double perFrame = static_cast<double>(bench::AllocationsDuring([&] { steps(1000); })) / 1000;
    return {{"orbit camera steps among 1,000 colliders", ms, 0, 0.1, "ms", true},
            {"orbit camera allocations a frame", perFrame, 0, 0, "", true}};
}

bench::Registrar reg("orbit", OrbitCamera);

}  // namespace
