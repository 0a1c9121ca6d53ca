/*
 * Runs queued captures, at most once each, when the camera they name has finished drawing. Attach
 * queues a capture, the overlay callback set in the constructor leads through AfterCamera to Run,
 * and Run copies the current target into the capture texture and blurs it there. A finished
 * capture stays in the map, holding its texture and material, until Cancel erases it.
 */
#include "ui/form/blur_capture.h"

#include <algorithm>

#include "engine/render/gl.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

namespace vantor {

namespace {

// Corners are already in clip space, so the quad fills the target when drawn with the identity
// matrix. Texture coordinate 0 lies at the bottom left, as in OpenGL, which keeps the picture
// upright.
engine::VertexList FullQuad() {
    engine::VertexList q;
    auto v = [](float x, float y, float u, float w) {
        engine::Vertex out;
        out.position = {x, y, 0};
        out.uv = {u, w};
        return out;
    };
    q.AddQuad(v(-1, -1, 0, 0), v(-1, 1, 0, 1), v(1, 1, 1, 1), v(1, -1, 1, 0));
    return q;
}

/// Draws the source over the whole current target with one pass of the material.
void DrawPass(engine::GpuBuffer& quad, engine::Material& m, int pass, engine::Texture* source) {
    // The source is handed over through Apply instead, so the material does not keep a main
    // texture of its own.
    m.SetMainTexture(nullptr);
    const auto w = static_cast<float>(std::max(source->width(), 1)),
               h = static_cast<float>(std::max(source->height(), 1));
    // Holds the size of one texel and then the size in texels: a 256 x 128 source gives (1/256,
    // 1/128, 256, 128). The lower bound of 1 above prevents a division by zero.
    m.SetVector("_MainTex_TexelSize", {1 / w, 1 / h, w, h});
    if (!m.Apply(pass, source, glm::mat4(1)) || !quad.Bind()) return;
    // The null pointer is an offset of 0 into the index buffer that quad.Bind has bound.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quad.indexCount()), GL_UNSIGNED_INT, nullptr);
}

}  // namespace

BlurCapture::BlurCapture(engine::Engine& e) : engine_(e) {
    // The callback holds this, so the service must stay alive for as long as the render scene may
    // call it.
    e.Get<engine::RenderScene>().overlays.push_back([this](engine::Camera* cam) { AfterCamera(cam); });
}

std::uint64_t BlurCapture::Attach(engine::Engine& e, engine::Camera* cam, std::shared_ptr<engine::RenderTexture> target,
                                  std::shared_ptr<engine::Material> mat, std::vector<float> sizes) {
    auto& self = e.Get<BlurCapture>();
    // Incrementing first makes 1 the first id, so 0 is never handed out.
    auto id = ++self.next_;
    self.pending_[id] = Pending{cam, std::move(target), std::move(mat), std::move(sizes)};
    return id;
}

void BlurCapture::Cancel(engine::Engine& e, std::uint64_t id) {
    // Uses Find and accepts null, so cancelling without a service does nothing; erasing an unknown
    // id is harmless too.
    if (auto* self = e.Find<BlurCapture>()) self->pending_.erase(id);
}

void BlurCapture::Clear(engine::Engine& e, engine::RenderTexture& rt) {
    auto& dev = e.Get<engine::GraphicsDevice>();
    if (!dev.hasContext()) return;
    auto* previous = dev.target();
    dev.SetTarget(&rt);
    dev.Clear(true, true, {0, 0, 0, 0});
    dev.SetTarget(previous);
}

void BlurCapture::AfterCamera(engine::Camera* cam) {
    if (!cam) return;
    for (auto& [id, p] : pending_) {
        if (!p.done && p.camera.Get() == cam) {
            // Marked before running, so later draws of the same camera pass this entry by.
            p.done = true;
            Run(p);
        }
    }
}

void BlurCapture::Run(Pending& p) {
    auto& dev = engine_.Get<engine::GraphicsDevice>();
    // Counted before the checks, so a run without a graphics context still raises the count.
    ++runs_;
    if (!dev.hasContext() || !p.target || !p.material) return;
    auto* previous = dev.target();
    // Size and pixels must be read before SetTarget below switches away from what the camera drew
    // into.
    const int w = dev.targetWidth(), h = dev.targetHeight();
    // The camera's target as it stands now, through the CPU (the full-screen temporary).
    auto pixels = dev.ReadPixels(0, 0, w, h);
    auto full = std::make_shared<engine::Texture2D>(w, h);
    full->SetBlock(0, 0, w, h, pixels);
    engine::GpuBuffer quad;
    auto q = FullQuad();
    quad.Upload(q.vertices, q.indices);
    dev.SetTarget(p.target.get());
    dev.SetDepthTest(false);
    dev.DrawImmediate(q, engine::Material::Default().get(), full.get(), glm::mat4(1));
    auto temp = engine::RenderTexture::GetTemporary(p.target->width(), p.target->height(), 0);
    // The passes swap between two textures because OpenGL leaves reading from the texture being
    // drawn to undefined. Pass 0 goes from target to temp and pass 1 back, so the result always
    // ends in the target. Two sizes make four draws; an empty list leaves just the scaled copy.
    for (float size : p.sizes) {
        p.material->SetFloat("_BlurSize", size);
        dev.SetTarget(temp.get());
        DrawPass(quad, *p.material, 0, p.target.get());
        dev.SetTarget(p.target.get());
        DrawPass(quad, *p.material, 1, temp.get());
    }
    engine::RenderTexture::ReleaseTemporary(temp);
    dev.SetTarget(previous);
    auto r = p.camera ? p.camera->pixelRect() : engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    dev.SetViewport(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                    static_cast<int>(r.height));
}

}  // namespace vantor
