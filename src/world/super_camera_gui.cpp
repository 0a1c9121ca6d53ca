// The orbit camera's screen-edge bands, drawn with the immediate-mode interface.
#include "engine/core/engine.h"
#include "engine/gui/immediate_gui.h"
#include "world/super_camera.h"
#include "world/super_camera_math.h"

namespace vantor {

void SuperCamera::OnGUI() {
    if (!allowEdgeMovement || !showEdges || !edgeTexture) return;
    const auto& dev = engine().device();
    for (const auto& r :
         orbit::EdgeBands(static_cast<float>(dev.screenWidth), static_cast<float>(dev.screenHeight), edgePadding))
        engine::Gui::DrawTexture(r, edgeTexture.get());
}

}  // namespace vantor
