#pragma once
// Small interface components: a button that lets its click through, an on/off button, a panel switch, invisible
// and non-rectangular hit areas, sorting-layer setters and a marker for owned pictures.
#include <functional>
#include <optional>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/core/ref.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "engine/render/renderers.h"

namespace vantor {

/// A button that, with passEvent set, passes its click on to what lies under the pointer.
class ButtonEx : public engine::Button {
    VANTOR_CLASS(ButtonEx, engine::Button, "ButtonEx")

  public:
    void OnPointerClick(engine::PointerEventData& e) override;
    bool passEvent() const { return m_PassEvent; }
    void SetPassEvent(bool on) { m_PassEvent = on; }

  private:
    bool m_PassEvent = false;
};

template <class C>
void ButtonEx::Describe(C& c) {
    c.Field("m_PassEvent", &ButtonEx::m_PassEvent).NotScripted();
    c.Method("OnPointerClick", &ButtonEx::OnPointerClick);
    c.Property("passEvent", &ButtonEx::passEvent, &ButtonEx::SetPassEvent);
}

/// Shows one of two objects by its state and flips on a click.
class ChangeButton : public engine::Component, public engine::IPointerClickHandler {
    VANTOR_CLASS(ChangeButton, engine::Component, "ChangeButton")

  public:
    using OnChangeClick = std::function<void(bool)>;
    void Start() override;
    void OnPointerClick(engine::PointerEventData& e) override;
    /// Shows onObj when on, offObj when off; calls nothing.
    void ChangeState(bool state);
    bool isOn() const { return m_IsOn; }
    /// A different value changes the state and then calls onChange.
    void SetIsOn(bool on);
    engine::SceneObject* onObj() const { return m_OnObj.Get(); }
    void SetOnObj(engine::SceneObject* o) { m_OnObj = o; }
    engine::SceneObject* offObj() const { return m_OffObj.Get(); }
    void SetOffObj(engine::SceneObject* o) { m_OffObj = o; }
    const OnChangeClick& onChange() const { return m_OnChange; }
    void SetOnChange(OnChangeClick fn) { m_OnChange = std::move(fn); }

    engine::Ref<engine::SceneObject> m_OnObj, m_OffObj;
    bool m_IsOn = false;

  private:
    OnChangeClick m_OnChange;
};

template <class C>
void ChangeButton::Describe(C& c) {
    c.Field("m_OnObj", &ChangeButton::m_OnObj).NotScripted();
    c.Field("m_OffObj", &ChangeButton::m_OffObj).NotScripted();
    c.Field("m_IsOn", &ChangeButton::m_IsOn).NotScripted();
    c.Method("ChangeState", &ChangeButton::ChangeState);
    c.Property("isOn", &ChangeButton::isOn, &ChangeButton::SetIsOn);
    c.Property("onChange", &ChangeButton::onChange, &ChangeButton::SetOnChange);
    c.Property("onObj", &ChangeButton::onObj, &ChangeButton::SetOnObj);
    c.Property("offObj", &ChangeButton::offObj, &ChangeButton::SetOffObj);
}

/// Follows the toggle on its object: on shows Menu and hides Panel.
class ChangePanels : public engine::Component {
    VANTOR_CLASS(ChangePanels, engine::Component, "ChangePanels")

  public:
    void Awake() override;
    void OnToggleClick(bool isActive);
    engine::Ref<engine::SceneObject> Menu, Panel;
};

template <class C>
void ChangePanels::Describe(C& c) {
    c.Field("Menu", &ChangePanels::Menu);
    c.Field("Panel", &ChangePanels::Panel);
    c.NotScripted();
}

/// An invisible tap area: no mesh, but it takes raycasts.
class EmptyButton : public engine::Graphic {
    VANTOR_CLASS(EmptyButton, engine::Graphic, "EmptyButton")

  protected:
    void OnPopulateMesh(engine::VertexList& out) override { out.Clear(); }
};

template <class C>
void EmptyButton::Describe(C& c) {
    c.NotScripted();
}

/// A tap area shaped by the 2D polygon collider on its object.
class NonRectangularButtonImage : public engine::Image {
    VANTOR_CLASS(NonRectangularButtonImage, engine::Image, "NonRectangularButtonImage")

  public:
    bool Raycast(engine::Vector2 screen, engine::Camera* cam) const override;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint, engine::Camera* eventCamera) const;
    engine::PolygonCollider2D* Polygon() const;

  protected:
    void OnPopulateMesh(engine::VertexList& out) override { out.Clear(); }

  private:
    mutable engine::Ref<engine::PolygonCollider2D> areaPolygon;
};

template <class C>
void NonRectangularButtonImage::Describe(C& c) {
    c.Method("IsRaycastLocationValid", &NonRectangularButtonImage::IsRaycastLocationValid);
}

/// Puts every renderer of the object and its active children on a sorting layer and order.
class EffectDepth : public engine::Component {
    VANTOR_CLASS(EffectDepth, engine::Component, "EffectDepth")

  public:
    void Start() override { Apply(); }
    const std::string& SortingLayerName() const { return m_SortingLayerName; }
    void SetSortingLayerName(const std::string& n);
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int o);
    std::string m_SortingLayerName;
    int m_SortingOrder = 0;

  private:
    void Apply();
};

template <class C>
void EffectDepth::Describe(C& c) {
    c.Field("m_SortingLayerName", &EffectDepth::m_SortingLayerName);
    c.Field("m_SortingOrder", &EffectDepth::m_SortingOrder);
    c.NotScripted();
}

/// Puts the object's renderer on a sorting layer and order.
class MeshRendererSortingLayer : public engine::Component {
    VANTOR_CLASS(MeshRendererSortingLayer, engine::Component, "MeshRendererSortingLayer")

  public:
    void Start() override;
    void Refresh();
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(const std::string& n) {
        m_sortingLayerName = n;
        Refresh();
    }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int o) {
        m_sortingOrder = o;
        Refresh();
    }
    std::string m_sortingLayerName;
    int m_sortingOrder = 0;

  private:
    engine::Ref<engine::Renderer> m_renderer;
};

template <class C>
void MeshRendererSortingLayer::Describe(C& c) {
    c.Field("m_sortingLayerName", &MeshRendererSortingLayer::m_sortingLayerName).NotScripted();
    c.Field("m_sortingOrder", &MeshRendererSortingLayer::m_sortingOrder).NotScripted();
    c.Method("Start", &MeshRendererSortingLayer::Start);
    c.Method("Refresh", &MeshRendererSortingLayer::Refresh);
    c.Property("sortingLayerName", &MeshRendererSortingLayer::sortingLayerName,
               &MeshRendererSortingLayer::SetSortingLayerName);
    c.Property("sortingOrder", &MeshRendererSortingLayer::sortingOrder, &MeshRendererSortingLayer::SetSortingOrder);
}

/// The world point under a screen point on the plane of a transform (seen through cam; an overlay when null).
std::optional<engine::Vector3> ScreenToPlane(engine::Vector2 screen, engine::Camera* cam,
                                             const engine::Transform& plane);

/// Marks picture objects that their owner finds and destroys together.
class AssetIdentify : public engine::Component {
    VANTOR_CLASS(AssetIdentify, engine::Component, "AssetIdentify")
};

template <class C>
void AssetIdentify::Describe(C& c) {
    c.NotScripted();
}

}  // namespace vantor
