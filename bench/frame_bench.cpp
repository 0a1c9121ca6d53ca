// A frame over many components that have no per-frame step, against one over few.
#include "bench.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"

namespace {

// With no fields and no methods of its own, whatever a frame costs here is the engine's handling
// of the component.
class Idle : public engine::Component {
    VANTOR_CLASS(Idle, engine::Component, "Bench.Idle")
};
template <class C>
void Idle::Describe(C&) {}

double FrameTime(int components) {
    engine::Engine e;
    for (int i = 0; i < components; ++i) e.scene().Create("o")->AddComponent<Idle>();
    // One untimed frame takes the work that follows creating the objects, so that the timed frames
    // show the steady state.
    e.Frame(1.0 / 30);
    return bench::TimePerCall(
               [&](long k) {
                   for (long i = 0; i < k; ++i) e.Frame(1.0 / 30);
               },
               2000) *
           1e6;
}

std::vector<bench::Result> Frames() {
    double few = FrameTime(100);
    double many = FrameTime(10000);
    // A hundred times the components may cost at most twice the time: if 100 take 5 us, 10,000 may
    // take 10. A frame that visited each one would soon exceed that.
    return {{"frame over 10,000 components without a per-frame step", many, few, 2.0, "us"}};
}

bench::Registrar reg("frame", Frames);

}  // namespace
