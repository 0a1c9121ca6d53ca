#include "world/tilemap_background.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace vantor {

std::array<engine::Vector3Int, 23> BackgroundWindow(engine::Vector3Int c) {
    std::array<engine::Vector3Int, 23> w;
    std::size_t n = 0;
    for (int dx = -1; dx <= 1; ++dx) w[n++] = {c.x + dx, c.y + 3, c.z};
    for (int dy = 2; dy >= -1; --dy)
        for (int dx = -2; dx <= 2; ++dx) w[n++] = {c.x + dx, c.y + dy, c.z};
    return w;
}

void TilemapBackground::Refresh(engine::Vector3Int cell) {
    auto* map = m_Tilemap.Get();
    if (!map) return;
    auto old = BackgroundWindow(m_LastCellPos), fresh = BackgroundWindow(cell);
    auto in = [](const auto& w, engine::Vector3Int c) { return std::find(w.begin(), w.end(), c) != w.end(); };
    for (auto c : old)
        if (!in(fresh, c) && map->HasTile(c)) map->SetTile(c, nullptr);
    for (auto c : fresh)
        if (!in(old, c) && !map->HasTile(c)) map->SetTile(c, m_TileBg);
    m_LastCellPos = cell;
}

void TilemapBackground::LateUpdate() {
    auto* cam = engine::Camera::main();
    if (!cam || !m_Tilemap) return;
    engine::Vector3 p = cam->transform()->position();
    if (glm::distance(p, m_LastPos) < 5) return;
    Refresh(m_Tilemap->WorldToCell(cam->ScreenToWorldPoint({p.x, p.y, 0})));
    m_LastPos = p;
}

}  // namespace vantor
