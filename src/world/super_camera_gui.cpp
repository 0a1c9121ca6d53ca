// The orbit camera's screen-edge bands, drawn with the immediate-mode interface.
#include <cstdint>

#include <imgui.h>

#include "engine/core/engine.h"
#include "world/super_camera.h"
#include "world/super_camera_math.h"

namespace vantor {

void SuperCamera::OnGUI() {
    if (!allowEdgeMovement || !showEdges || !edgeTexture || !ImGui::GetCurrentContext()) return;
    const auto& dev = engine().device();
    auto* list = ImGui::GetBackgroundDrawList();
    // The texture is uploaded on first use; its name is what the interface renderer draws.
    auto id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(edgeTexture->Bind()));
    for (const auto& r :
         orbit::EdgeBands(static_cast<float>(dev.screenWidth), static_cast<float>(dev.screenHeight), edgePadding))
        list->AddImage(id, {r.x, r.y}, {r.x + r.width, r.y + r.height});
}

}  // namespace vantor
