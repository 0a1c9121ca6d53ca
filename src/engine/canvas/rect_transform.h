#pragma once
// Rectangles of the canvas. size = parent size × anchor span + size delta; the local rectangle starts at
// −pivot × size; the anchored position runs from the pivot-weighted anchor point to the pivot. The rectangle
// lives beside the transform, so handles to the transform stay valid; it writes the transform's local position
// from the anchored position, and a transform moved directly gives the rectangle a new anchored position.
#include <array>
#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class SceneObject;

/// The stored members of a rectangle (what a scene file's "rect" holds).
struct RectData {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
};

/// Where a rectangle lies within its parent's rectangle (both in the parent's local space, except `local`).
struct RectPlacement {
    Rect local;           // in the object's own space: starts at −pivot × size
    Vector2 anchorPoint;  // the pivot-weighted anchor point in the parent's space
};
RectPlacement PlaceRect(const Rect& parent, const RectData& d);

class RectTransform : public Component {
    VANTOR_CLASS(RectTransform, Component, "Engine.RectTransform")

  public:
    Vector2 anchorMin() const { return data_.anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return data_.anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return data_.pivot; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return data_.sizeDelta; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    /// The local rectangle, from the current parent's rectangle.
    Rect rect() const;
    /// 0: horizontal, 1: vertical.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Corners in local or world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    /// True when a screen point lies inside (seen through `cam`, or an overlay when null).
    bool ContainsScreenPoint(Vector2 screen, class Camera* cam) const;
    /// A screen point in local space (seen through `cam`, or an overlay when null); none when the ray misses.
    std::optional<Vector2> ScreenPointToLocal(Vector2 screen, class Camera* cam) const;
    /// The camera that shows this rectangle's canvas (null for an overlay or no canvas).
    class Camera* EventCamera() const;

    RectData data() const;
    /// Applies stored members (anchored position included).
    void Apply(const RectData& d);
    /// The parent's rectangle (a root takes its own size delta as its size).
    Rect parentRect() const;
    /// Bumped whenever a stored member changes (layout change detection).
    std::uint64_t version() const { return version_; }

    /// Places the transform from the stored anchored position within the current parent (layout calls it when a
    /// parent may have changed size); a transform moved directly since keeps its place.
    void Relayout();
    /// The same, and the local rectangle, within a parent rectangle the caller already has.
    void RelayoutIn(const Rect& parent);
    Rect rectIn(const Rect& parent) const { return PlaceRect(parent, data_).local; }
    /// A copy keeps its anchors, pivot, size and offsets, and its place within its parent.
    void OnCloned(const Component& original) override;

    /// The last size announced; the canvas system compares against it.
    Vector2 announcedSize{-1, -1};
    std::uint64_t laidOutVersion = 0;

  private:
    void Touch();
    RectData data_;
    std::uint64_t version_ = 1;
    Vector2 written_{0, 0};
    bool placed_ = false;
};

/// Gives the object a rectangle (if it has none) and applies the stored members.
void ApplyRect(SceneObject& object, const RectData& data);

template <class C>
void RectTransform::Describe(C& c) {
    c.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    c.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    c.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    c.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    c.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    c.Property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::SetAnchoredPosition3D);
    c.Property("offsetMin", &RectTransform::offsetMin, &RectTransform::SetOffsetMin);
    c.Property("offsetMax", &RectTransform::offsetMax, &RectTransform::SetOffsetMax);
    c.Property("rect", &RectTransform::rect);
    c.Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
    c.Method("GetLocalCorners", &RectTransform::GetLocalCorners);
    c.Method("GetWorldCorners", &RectTransform::GetWorldCorners);
    c.Enum("Axis", {{"Horizontal", 0}, {"Vertical", 1}});
}

}  // namespace engine
