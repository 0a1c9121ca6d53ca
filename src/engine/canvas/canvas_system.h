#pragma once
// The canvas step of the frame: layout (root sizes, scalers, size announcements), meshes (dirty graphics only,
// then each canvas's batches when something in it changed) and drawing (batches of one texture, material and
// clip are one draw call), and the raycast that the event system asks for (topmost first).
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_events.h"
#include "engine/render/graphics_device.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class Material;
class Texture;

class CanvasSystem : public System {
  public:
    explicit CanvasSystem(Engine& e) : engine_(e) {}
    /// The engine's canvas system, added on first use.
    static CanvasSystem& Of(Engine& e);
    void OnFrame(FrameStage s) override;

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    void AddGraphic(Graphic* g);
    void RemoveGraphic(Graphic* g);
    /// Runs layout and mesh building now (also done by the frame).
    void Update();
    /// Sizes and places a root canvas and its rectangles now, so that what starts after it reads them right;
    /// the frame's layout announces the size changes.
    void LayOut(Canvas* c);
    /// Graphics under a screen point that take raycasts, topmost first.
    std::vector<RaycastResult> Raycast(Vector2 screen);

    /// Raised with the object whose rectangle changed size (after layout).
    Event<SceneObject*> sizeChanged;

  private:
    struct Batch {
        std::uint32_t first = 0, count = 0;
        Texture* texture = nullptr;
        Material* material = nullptr;
        std::optional<Rect> clip;  // in world space of the canvas
    };
    struct Entry {
        Canvas* canvas = nullptr;  // the canvas that sorts this entry
        std::vector<Graphic*> graphics;
        std::vector<std::optional<Rect>> clips;
        std::vector<float> alphas;
        std::vector<Batch> batches;
        std::uint64_t signature = 0;
        bool built = false;
        std::unique_ptr<GpuBuffer> gpu = std::make_unique<GpuBuffer>();
        std::uint64_t uploadedGeneration = 0;
        VertexList vertices;
    };
    /// A step of the walk that collects graphics: an object, the entry it draws into, its clip and alpha.
    struct Visit {
        Transform* t;
        std::size_t entry;
        std::optional<Rect> clip;
        float alpha;
    };
    void Layout();
    Vector2 Screen() const;
    /// A root canvas over the screen, or in front of its camera.
    static void Place(Canvas* c, Vector2 screen);
    /// Lays the rectangles under a root canvas out in their parents; with `announce`, also marks resized
    /// graphics and collects the resized objects.
    void Walk(Canvas* c, std::vector<std::pair<Transform*, Rect>>& stack, bool announce);
    void Collect();
    void BuildMeshes();
    void Draw(Camera* cam);
    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
    std::vector<Entry> entries_;
    // Kept between frames so that an unchanged interface walks its tree without allocating.
    std::vector<Entry> previous_;
    std::vector<Visit> visits_;
    std::vector<std::pair<Transform*, Rect>> layoutStack_;
    std::vector<SceneObject*> resized_;
    bool structureDirty_ = true;
};

}  // namespace engine
