#pragma once
// Turns the primary pointer over the map into click, begin-drag and end-drag events at the point where the ray
// from the main camera meets the map plane z = 0. Sits on a tile map below the map's layout grid; the events go
// out through the map camera's slots.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "world/tilemap_camera.h"

namespace vantor {

class TileDebug : public engine::Component {
    VANTOR_CLASS(TileDebug, engine::Component, "TileDebug")

  public:
    void Start() override;
    void Update() override;
    /// Lets the press in progress (or the next) through while the pointer is over the interface, until a release.
    void SetUICanOver() { m_IsUICanOver = true; }
    /// The ray's point on the plane z = 0; none when the ray runs parallel to it.
    static std::optional<engine::Vector3> PlanePoint(const engine::Camera& cam, engine::Vector2 screen);

    bool isUICanOver() const { return m_IsUICanOver; }

  private:
    void PointerTest();
    engine::Ref<TilemapCamera> m_TilemapCamera;
    bool m_IsClick = false, m_IsDrag = false, m_IsUICanOver = false;
    engine::Vector3 m_LastClickPosition{0};
};

template <class C>
void TileDebug::Describe(C& c) {
    c.NotScripted();
}

}  // namespace vantor
