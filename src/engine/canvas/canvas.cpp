/*
 * Keeps enabled canvases registered with the canvas system and works out, by walking up the
 * transforms, which canvas roots, sorts or shows a given one. Nothing is cached: disabled
 * ancestors are passed over, so an answer can change as soon as a canvas is toggled or moved. The
 * scaler's factor is computed here too, and the canvas system applies it when it places a root.
 */
#include "engine/canvas/canvas.h"

#include <cmath>

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void Canvas::Awake() {
    sceneObject()->GetOrAddComponent<RectTransform>();
}
void Canvas::OnEnable() {
    auto& system = CanvasSystem::Of(engine());
    system.AddCanvas(this);
    // Laid out at once: a loaded scene's scripts read their rectangles in their Awake and Start, before the
    // frame's layout.
    system.LayOut(this);
}
void Canvas::OnDisable() {
    CanvasSystem::Of(engine()).RemoveCanvas(this);
}

RectTransform* Canvas::rectTransform() const {
    return sceneObject()->GetComponent<RectTransform>();
}

Canvas* Canvas::rootCanvas() const {
    // The outermost enabled canvas wins. Starting from this one means the result is not null, even
    // when nothing lies above.
    const Canvas* top = this;
    for (auto* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->sceneObject()->GetComponent<Canvas>(); c && c->enabled()) top = c;
    return const_cast<Canvas*>(top);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

const Canvas* Canvas::sortingCanvas() const {
    for (const auto* t = transform(); t; t = t->parent()) {
        if (auto* c = t->sceneObject()->GetComponent<Canvas>(); c && c->enabled())
            if (c->overrideSorting || !c->transform()->parent() || c->isRootCanvas()) return c;
    }
    return this;
}

Camera* Canvas::ViewCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == static_cast<int>(RenderMode::ScreenSpaceOverlay)) return nullptr;
    return root->camera_.Get();
}

float ScaleForScreen(Vector2 screen, Vector2 reference, float match) {
    // Keeps the logarithms below finite, for example while a window has no height.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    float m = Clamp01(match);
    // Screen 1600x600 against 800x600 at match 0.5: lw is 1, lh is 0, so the factor is 2^0.5,
    // about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

float CanvasScaler::FactorFor(Vector2 screen) const {
    if (uiScaleMode == 1) return ScaleForScreen(screen, referenceResolution, matchWidthOrHeight);
    return scaleFactor > 0 ? scaleFactor : 1;
}

void RectMask2D::Awake() {
    sceneObject()->GetOrAddComponent<RectTransform>();
}

}  // namespace engine
