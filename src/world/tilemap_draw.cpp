/*
 * Turns the point lists from grid_lines.h into meshes through LineMesh. TilemapDraw keeps its mesh
 * and submits it itself: DrawAlone calls Prepare, which rebuilds the mesh if needed and returns
 * where to draw it. The other two components hand theirs to the mesh filter on their own object in
 * Start, so a later change of the grid does not reach them.
 */
#include "world/tilemap_draw.h"

#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/line_mesh_renderer.h"
#include "world/grid_lines.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vantor {
namespace {
std::shared_ptr<engine::Mesh> LineMesh(std::vector<engine::Vector3> points) {
    if (points.empty()) return nullptr;
    auto m = std::make_shared<engine::Mesh>();
    m->SetName("GridLines");
    m->SetVertices(std::move(points));
    m->RecalculateBounds();
    return m;
}
void ToFilter(engine::SceneObject& o, std::shared_ptr<engine::Mesh> mesh) {
    if (auto* f = o.GetComponent<engine::MeshFilter>()) f->SetMesh(std::move(mesh));
}
}  // namespace

void TilemapDraw::Start() {
    // Looks only at the direct parent; without a parent m_Grid keeps what it had.
    if (auto* parent = transform()->parent()) m_Grid = parent->sceneObject()->GetComponent<engine::Grid>();
    m_Color = {1, 1, 1, 1};
}

engine::Vector3 TilemapDraw::Prepare(bool isMain, engine::Vector3 cameraPos) {
    auto* grid = m_Grid.Get();
    if (!isMain || !grid) return transform()->position();
    auto g = grid->geometry();
    // The fingerprint takes in geometry and colour, so a change of either drops the cached mesh. A
    // first fingerprint equal to the initial 0 does no harm, because the null mesh is built below
    // anyway.
    std::int32_t h = GridFingerprint(g, m_Color);
    if (h != m_LastGridHash) {
        m_GridMesh.reset();
        m_LastGridHash = h;
    }
    if (!m_GridMesh) m_GridMesh = LineMesh(PatchLines(g, 50, 32));
    return transform()->position() + PatchOffset(cameraPos, g.cellSize);
}

void TilemapDraw::DrawAlone(const glm::mat4& vp) {
    // The renderer is told the view, not the camera: the main camera is the one whose view this is.
    auto* main = engine::Camera::main();
    // An exact matrix comparison: any other view, however close, counts as not the main camera and
    // draws nothing.
    bool isMain = main && main->viewProjection() == vp;
    engine::Vector3 at = Prepare(isMain, main ? main->transform()->position() : engine::Vector3(0));
    auto* dev = engine().Find<engine::GraphicsDevice>();
    if (!isMain || !m_GridMesh || !dev || !dev->hasContext()) return;
    // Position and rotation only; the object's scale does not affect the lines.
    glm::mat4 model = glm::translate(glm::mat4(1), at) * glm::mat4_cast(transform()->rotation());
    auto* mat = m_GridMaterial ? m_GridMaterial.get() : material_.get();
    dev->DrawImmediate(engine::LineMeshRenderer::Lines(m_GridMesh->vertices()), mat, nullptr, vp * model, true);
}

void TilemapMeshDraw::Start() {
    if (!m_Grid) return;
    ToFilter(*sceneObject(), LineMesh(PatchLines(m_Grid->geometry(), 20, 12)));
}

void TilemapMeshDraw::LateUpdate() {
    auto* main = engine::Camera::main();
    if (!main || !m_Grid) return;
    engine::Vector3 c = main->transform()->position() + m_CameraOffset;
    // The offset is added before the snap, so the patch still lands on whole steps of the grid.
    // Only x and y follow the camera; the object keeps its own z.
    engine::Vector3 at = PatchOffset(c, m_Grid->cellSize);
    transform()->SetPosition({at.x, at.y, transform()->position().z});
}

void TilemapGridLine::Start() {
    // Integer division that replaces the initial m_Counts: 100 / 5 gives 20, 100 / 30 gives 3.
    // Zero or negative segments give 0, which avoids dividing by zero and builds no mesh.
    m_Counts = m_Segments > 0 ? m_Width / m_Segments : 0;
    if (!m_Grid || m_Counts <= 0) return;
    auto g = m_Grid->geometry();
    if (g.layout == engine::CellLayout::Hexagon) return;
    ToFilter(*sceneObject(), LineMesh(RectangleLines(g, 0, 0, 6, 6, m_Counts)));
}

}  // namespace vantor
