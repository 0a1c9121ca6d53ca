#pragma once
// The drawing step of the frame: every enabled camera by depth (its renderers, then the canvases that name it),
// then the overlay canvases and the immediate-mode interface on top.
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/render/vertex.h"

namespace engine {

class Camera;
class Renderer;

/// The cameras and renderers that are enabled now (kept by their OnEnable and OnDisable).
class RenderScene : public Service {
  public:
    explicit RenderScene(Engine&) {}
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    /// Called for each camera after its renderers, and once with null for the overlays (the canvas system).
    std::vector<std::function<void(Camera*)>> overlays;
};

class RenderSystem : public System {
  public:
    explicit RenderSystem(Engine& e) : engine_(e) {}
    void OnFrame(FrameStage s) override;
    static void Install(Engine& e);
    /// Draws one camera into its target.
    static void DrawCamera(Engine& e, Camera& cam);

  private:
    Engine& engine_;
};

}  // namespace engine
