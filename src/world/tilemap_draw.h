#pragma once
// Grid-line overlays of the world map. TilemapDraw draws a cached patch of lines at once while the main camera
// renders, snapped to the camera's cell; TilemapMeshDraw builds a patch once into its mesh filter and moves its
// object with the camera; TilemapGridLine builds a coarse closed grid once.
#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/scene/component.h"
#include "engine/tilemap/grid.h"

namespace vantor {

class TilemapDraw : public engine::Renderer {
    VANTOR_CLASS(TilemapDraw, engine::Renderer, "TilemapDraw")

  public:
    void Start() override;
    void DrawAlone(const glm::mat4& viewProjection) override;
    /// The step of one render by `isMain` camera at `cameraPos`: rebuilds when the grid changed; returns the
    /// patch position (what the draw uses).
    engine::Vector3 Prepare(bool isMain, engine::Vector3 cameraPos);
    engine::Mesh* gridMesh() const { return m_GridMesh.get(); }

    engine::Ref<engine::Grid> m_Grid;
    engine::Color m_Color{1, 1, 1, 1};
    std::shared_ptr<engine::Material> m_GridMaterial;

  private:
    std::shared_ptr<engine::Mesh> m_GridMesh;
    std::int32_t m_LastGridHash = 0;
};

template <class C>
void TilemapDraw::Describe(C& c) {
    c.Field("m_GridMaterial", &TilemapDraw::m_GridMaterial);
    c.NotScripted();
}

class TilemapMeshDraw : public engine::Component {
    VANTOR_CLASS(TilemapMeshDraw, engine::Component, "TilemapMeshDraw")

  public:
    void Start() override;
    void LateUpdate() override;
    engine::Ref<engine::Grid> m_Grid;
    engine::Vector3 m_CameraOffset{0, 25, 0};
};

template <class C>
void TilemapMeshDraw::Describe(C& c) {
    c.Field("m_Grid", &TilemapMeshDraw::m_Grid);
    c.Field("m_CameraOffset", &TilemapMeshDraw::m_CameraOffset);
    c.NotScripted();
}

class TilemapGridLine : public engine::Component {
    VANTOR_CLASS(TilemapGridLine, engine::Component, "TilemapGridLine")

  public:
    void Start() override;
    engine::Ref<engine::Grid> m_Grid;
    int m_Segments = 5, m_Width = 100, m_Counts = 20;
};

template <class C>
void TilemapGridLine::Describe(C& c) {
    c.Field("m_Grid", &TilemapGridLine::m_Grid);
    c.Field("m_Segments", &TilemapGridLine::m_Segments);
    c.Field("m_Width", &TilemapGridLine::m_Width);
    c.NotScripted();
}

}  // namespace vantor
