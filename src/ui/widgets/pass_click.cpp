#include "ui/widgets/pass_click.h"

#include <algorithm>
#include <vector>

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"

namespace vantor {

namespace {
// Objects whose click is being passed on now: a pass that would reach one of them again is skipped, so a
// pass-through button hit through its own label does not click itself without end.
struct Handling : engine::Service {
    std::vector<engine::SceneObject*> objects;
};
}  // namespace

void PassClick(engine::SceneObject* self, engine::PointerEventData& e) {
    if (!self) return;
    auto* canvases = self->engine().FindSystem<engine::CanvasSystem>();
    if (!canvases) return;
    auto hits = canvases->Raycast(e.position);
    auto& handling = self->engine().Get<Handling>().objects;
    handling.push_back(self);
    engine::SceneObject* current = e.pointerCurrentRaycast.sceneObject.Get();
    for (auto& hit : hits) {
        auto* obj = hit.sceneObject.Get();
        if (!obj || obj == current) continue;
        if (std::find(handling.begin(), handling.end(), obj) != handling.end()) continue;
        if (engine::Execute<engine::IPointerClickHandler>(
                obj, [&](engine::IPointerClickHandler& h) { h.OnPointerClick(e); }))
            break;
    }
    handling.pop_back();
}

}  // namespace vantor
