#pragma once
// Background tiles in a window of 23 cells around the camera's cell, refreshed after the camera moved 5 units;
// only the cells that enter or leave the window are touched.
#include <array>
#include <memory>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/tilemap/tilemap.h"

namespace vantor {

/// The 23 cells around a cell, in the order the refresh walks them.
std::array<engine::Vector3Int, 23> BackgroundWindow(engine::Vector3Int c);

class TilemapBackground : public engine::Component {
    VANTOR_CLASS(TilemapBackground, engine::Component, "TilemapBackground")

  public:
    void LateUpdate() override;
    /// Moves the window from the last cell to `cell`.
    void Refresh(engine::Vector3Int cell);

    engine::Ref<engine::Tilemap> m_Tilemap;
    std::shared_ptr<engine::TileBase> m_TileBg;
    engine::Ref<engine::Grid> m_Grid;

  private:
    engine::Vector3 m_LastPos{0};
    engine::Vector3Int m_LastCellPos{0};
};

template <class C>
void TilemapBackground::Describe(C& c) {
    c.Field("m_Tilemap", &TilemapBackground::m_Tilemap);
    c.Field("m_TileBg", &TilemapBackground::m_TileBg);
    c.Field("m_Grid", &TilemapBackground::m_Grid);
    c.NotScripted();
}

}  // namespace vantor
