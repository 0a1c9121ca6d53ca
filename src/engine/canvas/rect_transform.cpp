/*
 * Works out a rectangle's size and place from its parent's rectangle and keeps the transform's
 * local position in step with it. PlaceRect holds the arithmetic, and readers call it afresh on
 * parentRect(), which climbs the parents, so no computed rectangle is cached. written_ and placed_
 * record where the rectangle last put the transform: while that still holds, the stored anchored
 * position counts; otherwise one is measured from where the transform now is. Setters that can
 * shift the anchor point end in SetAnchoredPosition, which writes the transform and bumps the
 * version.
 */
#include "engine/canvas/rect_transform.h"

#include "engine/canvas/canvas.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

RectPlacement PlaceRect(const Rect& parent, const RectData& d) {
    Vector2 pmin{parent.x, parent.y}, psize{parent.width, parent.height};
    Vector2 amin = pmin + d.anchorMin * psize, amax = pmin + d.anchorMax * psize;
    // With equal anchors the span is zero and the size is the size delta itself. A parent of 200
    // by 100 with anchors (0,0) to (1,1) and a delta of (-20,-10) gives 180 by 90.
    Vector2 size = amax - amin + d.sizeDelta;
    RectPlacement out;
    out.local = {-d.pivot.x * size.x, -d.pivot.y * size.y, size.x, size.y};
    out.anchorPoint = amin + (amax - amin) * d.pivot;
    return out;
}

void RectTransform::Touch() {
    ++version_;
}

Rect RectTransform::parentRect() const {
    auto* p = transform()->parent();
    // The parent's rect() asks for its own parent's in turn, so one call walks up the chain until
    // an object without a RectTransform parent.
    if (p)
        if (auto* pr = p->sceneObject()->GetComponent<RectTransform>()) return pr->rect();
    // A root (or a child of a plain transform) measures from a zero-size point at its parent's origin.
    return {0, 0, 0, 0};
}

Rect RectTransform::rect() const {
    return PlaceRect(parentRect(), data_).local;
}

Vector2 RectTransform::anchoredPosition() const {
    auto lp = transform()->localPosition();
    // The exact comparison is intended: an untouched transform returns the stored value, free of
    // rounding and unaffected by a parent that has since changed size.
    if (placed_ && Vector2(lp.x, lp.y) == written_) return data_.anchoredPosition;
    return Vector2(lp.x, lp.y) - PlaceRect(parentRect(), data_).anchorPoint;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    data_.anchoredPosition = v;
    auto lp = transform()->localPosition();
    Vector2 p = PlaceRect(parentRect(), data_).anchorPoint + v;
    written_ = p;
    placed_ = true;
    // Keeps the depth, and skips the write when the transform is already there.
    if (Vector2(lp.x, lp.y) != p) transform()->SetLocalPosition({p.x, p.y, lp.z});
    Touch();
}

void RectTransform::Relayout() {
    RelayoutIn(parentRect());
}

void RectTransform::RelayoutIn(const Rect& parent) {
    auto lp = transform()->localPosition();
    Vector2 anchorPoint = PlaceRect(parent, data_).anchorPoint;
    // As anchoredPosition(): the stored one while the transform stays where the rectangle put it.
    Vector2 anchored =
        placed_ && Vector2(lp.x, lp.y) == written_ ? data_.anchoredPosition : Vector2(lp.x, lp.y) - anchorPoint;
    Vector2 p = anchorPoint + anchored;
    data_.anchoredPosition = anchored;
    written_ = p;
    placed_ = true;
    if (Vector2(lp.x, lp.y) != p) transform()->SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::OnCloned(const Component& original) {
    // The transform's local position was copied already; with the same stored members and the same mark of where
    // the rectangle last placed it, the copy reads the same anchored position and follows its new parent's layout.
    const auto& o = static_cast<const RectTransform&>(original);
    data_ = o.data_;
    written_ = o.written_;
    placed_ = o.placed_;
    Touch();
}

Vector3 RectTransform::anchoredPosition3D() const {
    auto a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetAnchoredPosition({v.x, v.y});
    // Read again because SetAnchoredPosition has just rewritten x and y.
    auto lp = transform()->localPosition();
    transform()->SetLocalPosition({lp.x, lp.y, v.z});
}

// Changing anchors or pivot keeps the anchored position, as the stored form expects.
void RectTransform::SetAnchorMin(Vector2 v) {
    // Must be read before the anchor changes: for a transform moved directly it is measured from
    // the current anchor point.
    auto a = anchoredPosition();
    data_.anchorMin = v;
    SetAnchoredPosition(a);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    auto a = anchoredPosition();
    data_.anchorMax = v;
    SetAnchoredPosition(a);
}
void RectTransform::SetPivot(Vector2 v) {
    auto a = anchoredPosition();
    data_.pivot = v;
    SetAnchoredPosition(a);
}
void RectTransform::SetSizeDelta(Vector2 v) {
    // The transform needs no write here, since the anchor point depends on the anchors, the pivot
    // and the parent but not on the size delta.
    data_.sizeDelta = v;
    Touch();
}

Vector2 RectTransform::offsetMin() const {
    // The anchor span cancels out, which leaves the distance from the lower left anchor to the
    // rectangle's lower left corner.
    return anchoredPosition() - sizeDelta() * data_.pivot;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta() * (Vector2(1, 1) - data_.pivot);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    data_.sizeDelta -= offset;
    // Moves the pivot by its share of the change so that the opposite edge stays. With pivot 0.5,
    // delta 100 and position 0, setting -50 to -30 gives delta 80 and position 10, and offsetMax
    // is still 50.
    SetAnchoredPosition(anchoredPosition() + offset * (Vector2(1, 1) - data_.pivot));
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    data_.sizeDelta += offset;
    SetAnchoredPosition(anchoredPosition() + offset * data_.pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    if (axis < 0 || axis > 1) return;
    Rect p = parentRect();
    float span = (data_.anchorMax[axis] - data_.anchorMin[axis]) * (axis == 0 ? p.width : p.height);
    Vector2 sd = data_.sizeDelta;
    // The size delta makes up what the anchors do not span: 150 wanted across a fully stretched
    // 200 stores -50.
    sd[axis] = size - span;
    SetSizeDelta(sd);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c) p = transform()->TransformPoint(p);
    return c;
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(Vector2 screen, Camera* cam) const {
    if (!cam) {
        // Without a camera, screen coordinates serve directly as world x and y, at the rectangle's
        // own depth.
        Vector3 local = transform()->InverseTransformPoint({screen.x, screen.y, transform()->position().z});
        return Vector2(local.x, local.y);
    }
    // Intersect the pointer's ray with the rectangle's plane.
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    Vector3 n = transform()->forward(), o = transform()->position();
    float denom = glm::dot(ray.direction, n);
    // A ray almost parallel to the plane has no usable crossing, and the division below would blow
    // up.
    if (std::abs(denom) < 1e-6f) return std::nullopt;
    float t = glm::dot(o - ray.origin, n) / denom;
    // The plane lies behind the ray's origin.
    if (t < 0) return std::nullopt;
    Vector3 local = transform()->InverseTransformPoint(ray.GetPoint(t));
    return Vector2(local.x, local.y);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, Camera* cam) const {
    auto local = ScreenPointToLocal(screen, cam);
    return local && rect().Contains(*local);
}

Camera* RectTransform::EventCamera() const {
    for (auto* t = transform(); t; t = t->parent()) {
        // A disabled canvas is passed over and the search goes on upwards; the camera then comes
        // from the root of the canvas found.
        if (auto* c = t->sceneObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled())
            return c->rootCanvas() ? c->rootCanvas()->ViewCamera() : nullptr;
    }
    return nullptr;
}

RectData RectTransform::data() const {
    RectData d = data_;
    // The stored position may be out of date if the transform was moved directly, so the copy
    // takes the current one.
    d.anchoredPosition = anchoredPosition();
    return d;
}

void RectTransform::Apply(const RectData& d) {
    data_ = d;
    placed_ = false;
    SetAnchoredPosition(d.anchoredPosition);
}

void ApplyRect(SceneObject& object, const RectData& data) {
    object.GetOrAddComponent<RectTransform>()->Apply(data);
}

}  // namespace engine
