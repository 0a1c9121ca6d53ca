/*
 * Keeps the table of sorting layers, enters renderers in the engine's render scene while they are
 * enabled, and turns them into something to draw. The layer lookups share one table that belongs
 * to the running engine and lock it, so each engine has its own ids. A mesh renderer draws by
 * itself on the graphics device, while a sprite renderer only appends a world-space quad to a
 * vertex list, which lets sprites with different transforms share that list.
 */
#include "engine/render/renderers.h"

#include <algorithm>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {
/// The running engine's sorting layers in the order they were named; where no engine runs, only "Default".
struct SortingLayers : Service {
    std::mutex mutex;
    std::vector<std::string> names{"Default"};
};
}  // namespace

int SortingLayer::Add(const std::string& name) {
    auto* layers = CurrentService<SortingLayers>();
    if (!layers) return 0;
    std::lock_guard lock(layers->mutex);
    auto& l = layers->names;
    auto it = std::find(l.begin(), l.end(), name);
    if (it != l.end()) return static_cast<int>(it - l.begin());
    l.push_back(name);
    // The new id is the index just filled: with "Default" alone in the table, the first added name
    // gets 1, the next 2. Names are not removed or moved here, so an id stays valid.
    return static_cast<int>(l.size() - 1);
}
int SortingLayer::NameToID(const std::string& name) {
    auto* layers = CurrentService<SortingLayers>();
    if (!layers) return 0;
    std::lock_guard lock(layers->mutex);
    auto& l = layers->names;
    auto it = std::find(l.begin(), l.end(), name);
    // An unknown name falls back to 0, the same answer as for "Default"; IDToName instead gives an
    // empty string for an unknown id.
    return it == l.end() ? 0 : static_cast<int>(it - l.begin());
}
std::string SortingLayer::IDToName(int id) {
    auto* layers = CurrentService<SortingLayers>();
    if (!layers) return id == 0 ? "Default" : std::string();
    std::lock_guard lock(layers->mutex);
    auto& l = layers->names;
    return id >= 0 && id < static_cast<int>(l.size()) ? l[static_cast<std::size_t>(id)] : std::string();
}
// Ids are handed out in order, so an id is its value.
int SortingLayer::GetLayerValueFromID(int id) {
    return id;
}
int SortingLayer::GetLayerValueFromName(const std::string& name) {
    return NameToID(name);
}

void Renderer::OnEnable() {
    // The scene holds a plain pointer, so OnDisable must take it out again before this object goes
    // away.
    engine().Get<RenderScene>().renderers.push_back(this);
}
void Renderer::OnDisable() {
    std::erase(engine().Get<RenderScene>().renderers, this);
}

std::shared_ptr<Material> Renderer::instanceMaterial() {
    if (!instanced_) {
        // Material_ may be shared with other renderers, so it is replaced by a copy on first use,
        // or by a copy of the default material when none is set. The flag keeps later calls from
        // copying again.
        material_ = Material::Copy(material_ ? *material_ : *Material::Default());
        instanced_ = true;
    }
    return material_;
}

void MeshRenderer::DrawAlone(const glm::mat4& vp) {
    auto* filter = sceneObject()->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh()) return;
    auto& dev = engine().Get<GraphicsDevice>();
    auto& gpu = filter->mesh()->Gpu();
    // Read right to left: mesh space to world, then world to clip space. The range from 0 to
    // indexCount covers the whole mesh.
    dev.Draw(gpu, 0, gpu.indexCount(), material_.get(), nullptr, vp * transform()->localToWorldMatrix());
}

Vector2 SpriteRenderer::size() const {
    if (!sprite_) return {0, 0};
    // A rectangle of 200 by 100 pixels at 100 pixels per unit gives 2 by 1 units. Sprite::Create
    // keeps pixelsPerUnit above zero, so the division holds.
    return {sprite_->rect().width / sprite_->pixelsPerUnit(), sprite_->rect().height / sprite_->pixelsPerUnit()};
}

void SpriteRenderer::AppendWorld(VertexList& out) const {
    if (!sprite_) return;
    Vector2 sz = size();
    Vector2 piv = sprite_->normalizedPivot();
    // The pivot lands on the local origin: size 2 by 1 with pivot (0.5, 0.5) spans x from -1 to 1
    // and y from -0.5 to 0.5.
    float x0 = -piv.x * sz.x, y0 = -piv.y * sz.y, x1 = x0 + sz.x, y1 = y0 + sz.y;
    Vector4 uv = sprite_->uv();
    // Flipping swaps texture coordinates, not corners, so the quad keeps its place and its winding
    // whatever the pivot.
    float u0 = flipX ? uv.z : uv.x, u1 = flipX ? uv.x : uv.z;
    float v0 = flipY ? uv.w : uv.y, v1 = flipY ? uv.y : uv.w;
    const glm::mat4& m = transform()->localToWorldMatrix();
    std::uint32_t c = PackColor(color);
    auto at = [&](float x, float y, float u, float v) { return Vertex{Vector3(m * glm::vec4(x, y, 0, 1)), c, {u, v}}; };
    out.AddQuad(at(x0, y0, u0, v0), at(x0, y1, u0, v1), at(x1, y1, u1, v1), at(x1, y0, u1, v0));
}

}  // namespace engine
