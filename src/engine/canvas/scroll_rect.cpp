/*
 * Moves a content rectangle within a view in answer to drags, the wheel, leftover speed and
 * scripts. Bounds puts both rectangles in the view's space, and Offset derives from them the
 * correction that brings the content back to its edges. The handlers and LateUpdate compute a
 * wanted position, correct it as the movement type asks, and pass it to SetContentPosition, which
 * locks disabled axes and raises the event. OnBeginDrag records the start that OnDrag measures
 * from, while LateUpdate samples the drag's speed and later spends it as inertia.
 */
#include "engine/canvas/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

// How far elastic content follows a pull past its edge: less and less the farther it goes.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears viewSize but never reaches it: a pull of 100 on a view of 200 gives about
    // 43. The sign follows `over`.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport_.Get()) return v;
    return sceneObject()->GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    auto* v = View();
    auto* c = content_.Get();
    if (!v || !c) return false;
    view = v->rect();
    // Starts inside out so that the first corner sets both ends. Using all four corners gives an
    // upright box even when the content is rotated or scaled against the view.
    Vector2 lo{1e30f}, hi{-1e30f};
    for (auto& corner : c->GetWorldCorners()) {
        Vector3 p = v->transform()->InverseTransformPoint(corner);
        lo = glm::min(lo, Vector2(p.x, p.y));
        hi = glm::max(hi, Vector2(p.x, p.y));
    }
    content = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
    Rect view, content;
    if (!Bounds(view, content) || movementType == static_cast<int>(MovementType::Unrestricted)) return Vector2(0);
    Vector2 offset{0};
    float cMin[2] = {content.x + delta.x, content.y + delta.y};
    float cSize[2] = {content.width, content.height};
    float vMin[2] = {view.x, view.y}, vSize[2] = {view.width, view.height};
    bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!on[a]) continue;
        // For a view from 0 to 100 and content 300 long starting at -250, the far end is at 50, so
        // the offset is 50. Content that covers the view on both sides needs none.
        float cMax = cMin[a] + cSize[a], vMax = vMin[a] + vSize[a];
        if (cSize[a] <= vSize[a]) {
            // Content smaller than the view rests at the left or at the top.
            offset[a] = a == 0 ? vMin[a] - cMin[a] : vMax - cMax;
        } else if (cMin[a] > vMin[a]) {
            offset[a] = vMin[a] - cMin[a];
        } else if (cMax < vMax) {
            offset[a] = vMax - cMax;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    auto* c = content_.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    // No move means no event, so repeated calls at rest stay silent.
    if (p == now) return;
    c->SetAnchoredPosition(p);
    onValueChanged(normalizedPosition());
}

std::optional<Vector2> ScrollRect::LocalPointer(const PointerEventData& e) const {
    auto* v = View();
    return v ? v->ScreenPointToLocal(e.position, v->EventCamera()) : std::nullopt;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == 0) velocity = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !content_) return;
    auto local = LocalPointer(e);
    if (!local) return;
    pointerStart_ = *local;
    contentStart_ = content_->anchoredPosition();
    // Keeps movement from before the drag out of the first speed sample.
    previous_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != 0 || !isActiveAndEnabled() || !content_) return;
    auto local = LocalPointer(e);
    if (!local) return;
    // Measured from the drag's start rather than step by step, so whatever an edge holds back is
    // not lost when the pointer returns.
    Vector2 position = contentStart_ + (*local - pointerStart_);
    Vector2 offset = Offset(position - content_->anchoredPosition());
    position += offset;
    if (movementType == static_cast<int>(MovementType::Elastic)) {
        Rect view, content;
        Bounds(view, content);
        // Hands back part of the correction as stretch. Pulled 100 past the left edge of a view
        // 200 wide, the offset is -100, and subtracting about -43 leaves the content 43 past the
        // edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == 0) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1;  // the wheel turned up shows what is above
    if (vertical && !horizontal) {
        // A view that scrolls along one axis takes the stronger of the two wheel directions, so a
        // sideways wheel works too.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (movementType == static_cast<int>(MovementType::Clamped))
        position += Offset(position - content_->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    auto* c = content_.Get();
    if (!c) return;
    float dt = engine().time().unscaledDeltaTime;
    // The steps below divide by dt.
    if (dt <= 0) return;
    Vector2 offset = Offset(Vector2(0));
    if (!dragging_ && (offset != Vector2(0) || velocity != Vector2(0))) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == static_cast<int>(MovementType::Elastic) && offset[a] != 0) {
                // Springs back over about `elasticity` seconds.
                float k = std::min(1.f, dt / std::max(elasticity, 1e-3f));
                float step = offset[a] * k;
                // The last half unit is closed at once, as the shrinking steps would otherwise
                // trail on.
                position[a] += std::abs(offset[a]) < 0.5f ? offset[a] : step;
                velocity[a] = step / dt;
                if (std::abs(offset[a]) < 0.5f) velocity[a] = 0;
            } else if (inertia) {
                // Raising to the power dt makes the slowdown independent of the frame rate: 0.135
                // leaves 13.5% of the speed after one second.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[a]) < 1) velocity[a] = 0;
                position[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == static_cast<int>(MovementType::Clamped))
            position += Offset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        Vector2 now = c->anchoredPosition();
        // Blends towards the latest speed, so one uneven frame does not decide the release; from
        // dt 0.1 upwards the new sample replaces the old.
        velocity = glm::mix(velocity, (now - previous_) / dt, std::min(1.f, dt * 10));
    }
    previous_ = c->anchoredPosition();
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view, content;
    if (!Bounds(view, content)) return Vector2(0);
    Vector2 out{0};
    float cMin[2] = {content.x, content.y}, cSize[2] = {content.width, content.height};
    float vMin[2] = {view.x, view.y}, vSize[2] = {view.width, view.height};
    for (int a = 0; a < 2; ++a) {
        // Nothing is hidden, so there is no length to divide by and the answer is one end or the
        // other.
        if (cSize[a] <= vSize[a]) {
            out[a] = vMin[a] > cMin[a] ? 1.f : 0.f;
            continue;
        }
        // Content 300 long starting 50 before a view of 100 gives 50 / 200 = 0.25.
        out[a] = (vMin[a] - cMin[a]) / (cSize[a] - vSize[a]);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Rect view, content;
    auto* c = content_.Get();
    if (!c || !Bounds(view, content)) return;
    Vector2 position = c->anchoredPosition();
    float cMin[2] = {content.x, content.y}, cSize[2] = {content.width, content.height};
    float vMin[2] = {view.x, view.y}, vSize[2] = {view.width, view.height};
    for (int a = 0; a < 2; ++a) {
        float hidden = cSize[a] - vSize[a];
        if (hidden <= 0) continue;
        float want = vMin[a] - p[a] * hidden;  // the content's left (bottom) edge for this position
        position[a] += want - cMin[a];
    }
    // Leftover speed would carry the content away from the position just asked for.
    velocity = Vector2(0);
    SetContentPosition(position);
}

}  // namespace engine
