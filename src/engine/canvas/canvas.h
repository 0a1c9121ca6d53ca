#pragma once
// Canvases: the roots of interface drawing. An overlay canvas covers the screen and its world units are pixels;
// a camera canvas stands in front of its camera at the plane distance; a world canvas is placed like any object.
// A nested canvas draws in its parent's order unless it overrides sorting. Draw order: sorting layer, sorting
// order, then depth-first hierarchy.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    VANTOR_CLASS(Canvas, Component, "Engine.Canvas")

  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    int renderMode = 0;
    float planeDistance = 100;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    float referencePixelsPerUnit = 100;
    float scaleFactor = 1;

    Camera* worldCamera() const { return camera_.Get(); }
    void SetWorldCamera(Camera* c) { camera_ = c; }
    /// No canvas above it, or it overrides sorting (it sorts on its own).
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// The canvas whose sorting this one draws in.
    const Canvas* sortingCanvas() const;
    RectTransform* rectTransform() const;
    /// The camera that shows it (null for an overlay).
    Camera* ViewCamera() const;

  private:
    Ref<Camera> camera_;
};

template <class C>
void Canvas::Describe(C& c) {
    c.Field("renderMode", &Canvas::renderMode);
    c.Field("planeDistance", &Canvas::planeDistance);
    c.Field("sortingLayerID", &Canvas::sortingLayerID);
    c.Field("sortingOrder", &Canvas::sortingOrder);
    c.Field("overrideSorting", &Canvas::overrideSorting);
    c.Field("pixelPerfect", &Canvas::pixelPerfect);
    c.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
    c.Field("scaleFactor", &Canvas::scaleFactor);
    c.Field("worldCamera", &Canvas::camera_);
    c.Property("isRootCanvas", &Canvas::isRootCanvas);
    c.Property("rootCanvas", &Canvas::rootCanvas);
    c.Enum("RenderMode", {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});
}

/// Scales a root canvas to the screen: a constant factor, or the reference resolution blended between the width
/// and height ratios geometrically by `matchWidthOrHeight` (0: width, 1: height).
class CanvasScaler : public Component {
    VANTOR_CLASS(CanvasScaler, Component, "Engine.CanvasScaler")

  public:
    int uiScaleMode = 0;  // 0: constant pixel size, 1: scale with screen size
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
    /// The factor for a screen of this size.
    float FactorFor(Vector2 screen) const;
};

/// The blend itself: width ratio and height ratio mixed in log space.
float ScaleForScreen(Vector2 screen, Vector2 reference, float match);

template <class C>
void CanvasScaler::Describe(C& c) {
    c.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    c.Field("scaleFactor", &CanvasScaler::scaleFactor);
    c.Field("referenceResolution", &CanvasScaler::referenceResolution);
    c.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    c.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    c.Enum("ScaleMode", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
}

/// Fades and blocks a subtree: alpha multiplies down the hierarchy unless a group ignores its parents.
class CanvasGroup : public Component {
    VANTOR_CLASS(CanvasGroup, Component, "Engine.CanvasGroup")

  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Clamp01(a); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

  private:
    float alpha_ = 1;
};

template <class C>
void CanvasGroup::Describe(C& c) {
    c.Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    c.Field("interactable", &CanvasGroup::interactable);
    c.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    c.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

/// Clips the graphics below it to its rectangle.
class RectMask2D : public Component {
    VANTOR_CLASS(RectMask2D, Component, "Engine.RectMask2D")

  public:
    void Awake() override;
};

template <class C>
void RectMask2D::Describe(C&) {}

/// A mask by its rectangle (stencil shapes are clipped to the rectangle too).
class Mask : public RectMask2D {
    VANTOR_CLASS(Mask, RectMask2D, "Engine.Mask")

  public:
    bool showMaskGraphic = true;
};

template <class C>
void Mask::Describe(C& c) {
    c.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
