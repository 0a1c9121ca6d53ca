/*
 * Implements click forwarding, on/off switching, hit testing and draw order for small interface
 * components. The polygon button first asks the base graphic test, then projects the screen point
 * onto its own plane and lets the collider decide. The sorting components keep their values and
 * push them onto renderers, one through a subtree, the other on a single renderer.
 */
#include "ui/widgets/buttons.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "ui/widgets/pass_click.h"

namespace vantor {

void ButtonEx::OnPointerClick(engine::PointerEventData& e) {
    // A click handler may destroy the object, so it is held by a Ref and tested before the click
    // is passed on.
    engine::Ref<engine::SceneObject> self = sceneObject();
    Button::OnPointerClick(e);
    if (self && m_PassEvent) PassClick(self.Get(), e);
}

void ChangeButton::Start() {
    ChangeState(m_IsOn);
}

void ChangeButton::ChangeState(bool state) {
    if (auto* o = m_OnObj.Get()) o->SetActive(state);
    if (auto* o = m_OffObj.Get()) o->SetActive(!state);
    m_IsOn = state;
}

void ChangeButton::SetIsOn(bool on) {
    if (on == m_IsOn) return;
    m_IsOn = on;
    ChangeState(on);
    // Called last, so the handler already sees the new isOn and the switched objects. Setting the
    // same value again from inside it ends at the equality test.
    if (m_OnChange) m_OnChange(on);
}

void ChangeButton::OnPointerClick(engine::PointerEventData&) {
    SetIsOn(!m_IsOn);
}

void ChangePanels::Awake() {
    auto* toggle = sceneObject()->GetComponent<engine::Toggle>();
    if (!toggle) return;
    // The toggle keeps the handler, so it captures a Ref: once this component is gone, the call
    // does nothing.
    engine::Ref<ChangePanels> self = this;
    toggle->onValueChanged.Add([self](bool v) {
        if (auto* p = self.Get()) p->OnToggleClick(v);
    });
}

void ChangePanels::OnToggleClick(bool isActive) {
    if (auto* m = Menu.Get()) m->SetActive(isActive);
    if (auto* p = Panel.Get()) p->SetActive(!isActive);
}

std::optional<engine::Vector3> ScreenToPlane(engine::Vector2 screen, engine::Camera* cam,
                                             const engine::Transform& plane) {
    if (!cam) return engine::Vector3(screen.x, screen.y, 0);
    auto ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    engine::Vector3 normal = plane.forward();
    float along = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane has no usable hit, and the division below would blow up.
    if (std::abs(along) < 1e-6f) return std::nullopt;
    // Distance along the ray: from z = -10 looking along +z at a plane at z = 0, it is 10 / 1 =
    // 10. A negative value means the plane lies behind the origin.
    float d = glm::dot(plane.position() - ray.origin, normal) / along;
    if (d < 0) return std::nullopt;
    return ray.GetPoint(d);
}

engine::PolygonCollider2D* NonRectangularButtonImage::Polygon() const {
    if (!areaPolygon) areaPolygon = sceneObject()->GetComponent<engine::PolygonCollider2D>();
    return areaPolygon.Get();
}

bool NonRectangularButtonImage::IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) const {
    auto* poly = Polygon();
    if (!poly) return false;
    auto world = ScreenToPlane(screenPoint, eventCamera, *transform());
    return world && poly->OverlapPoint({world->x, world->y});
}

bool NonRectangularButtonImage::Raycast(engine::Vector2 screen, engine::Camera* cam) const {
    // The area is the polygon, not the pixels of a sprite: the image's own alpha test does not apply.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return Graphic::Raycast(screen, cam) && IsRaycastLocationValid(screen, cam);
}

namespace {
void ApplySorting(engine::SceneObject* o, const std::string& layer, int order, bool top) {
    // The starting object is handled even when inactive; an inactive child is skipped together
    // with everything below it.
    if (!o || (!top && !o->activeSelf())) return;
    for (auto* r : o->GetComponents(engine::Renderer::StaticClass())) {
        auto* renderer = static_cast<engine::Renderer*>(r);
        renderer->SetSortingLayerName(layer);
        renderer->sortingOrder = order;
    }
    for (auto* child : o->transform()->children()) ApplySorting(child->sceneObject(), layer, order, false);
}
}  // namespace

void EffectDepth::SetSortingLayerName(const std::string& n) {
    m_SortingLayerName = n;
    Apply();
}

void EffectDepth::SetSortingOrder(int o) {
    m_SortingOrder = o;
    Apply();
}

void EffectDepth::Apply() {
    ApplySorting(sceneObject(), m_SortingLayerName, m_SortingOrder, true);
}

void MeshRendererSortingLayer::Start() {
    m_renderer = static_cast<engine::Renderer*>(sceneObject()->GetComponent(engine::Renderer::StaticClass()));
    Refresh();
}

void MeshRendererSortingLayer::Refresh() {
    auto* r = m_renderer.Get();
    // Before Start there is no renderer, so the setters just store their values and Start applies
    // them.
    if (!r) return;
    if (r->sortingLayerName() != m_sortingLayerName) r->SetSortingLayerName(m_sortingLayerName);
    if (r->sortingOrder != m_sortingOrder) r->sortingOrder = m_sortingOrder;
}

}  // namespace vantor
