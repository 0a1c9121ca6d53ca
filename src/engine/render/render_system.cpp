/*
 * Draws the frame at the Render stage and closes its statistics at EndOfFrame. For each camera it
 * sets the target and viewport, clears, sorts the visible renderers, merges neighbours into
 * batches, then runs the overlays and the camera's command buffers. Cameras with a texture go
 * before screen cameras, and a last overlay call with null draws over the whole screen. Draw order
 * decides what covers what, since renderers are drawn with the depth test off.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderers.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

void RenderSystem::Install(Engine& e) {
    // Adds the system only once, so a repeated call does not draw each frame twice.
    if (!e.FindSystem<RenderSystem>()) e.AddSystem(std::make_shared<RenderSystem>(e));
}

void RenderSystem::DrawCamera(Engine& e, Camera& cam) {
    auto& dev = e.Get<GraphicsDevice>();
    auto& rs = e.Get<RenderScene>();
    // SetTarget resets the viewport to the whole target, so the camera's own viewport must be set
    // after it.
    dev.SetTarget(cam.targetTexture().get());
    Rect px = cam.pixelRect();
    dev.SetViewport(static_cast<int>(px.x), static_cast<int>(px.y), static_cast<int>(px.width),
                    static_cast<int>(px.height));
    if (cam.clearFlags != static_cast<int>(CameraClearFlags::Nothing)) {
        // A GL clear ignores the viewport; the scissor keeps it inside this camera's rectangle, so
        // other cameras' pixels survive.
        dev.SetScissor(px);
        // Other flags that reach this point clear depth alone and keep the colours already drawn.
        bool color = cam.clearFlags == static_cast<int>(CameraClearFlags::SolidColor) ||
                     cam.clearFlags == static_cast<int>(CameraClearFlags::Skybox);
        dev.Clear(color, true, cam.backgroundColor);
        dev.SetScissor(std::nullopt);
    }
    glm::mat4 vp = cam.viewProjection();
    Vector3 eye = cam.transform()->position();
    Vector3 fwd = cam.transform()->forward();

    struct Item {
        Renderer* r;
        int layer, order;
        float dist;
        std::uint64_t seq;
    };
    std::vector<Item> items;
    for (auto* r : rs.renderers) {
        // The mask keeps the shift within 0 to 31, one bit of cullingMask for each layer.
        int layerBit = 1 << (r->sceneObject()->layer() & 31);
        if (!(cam.cullingMask & layerBit)) continue;
        // Distance is measured along the view direction, not in a straight line: with forward
        // (0,0,1), an offset of (3,0,4) counts as 4, not 5.
        items.push_back({r, SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder,
                         glm::dot(r->transform()->position() - eye, fwd), r->creationIndex()});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.dist != b.dist) return a.dist > b.dist;  // farthest first
        return a.seq < b.seq;
    });
    // Neighbours in the order that share a texture and material are one draw call.
    VertexList batch;
    Texture* batchTex = nullptr;
    Material* batchMat = nullptr;
    // Draws what has been gathered and empties the batch; it must run before the texture or
    // material changes, or the gathered vertices would be drawn with the new ones.
    auto flush = [&] {
        if (!batch.indices.empty()) dev.DrawImmediate(batch, batchMat, batchTex, vp);
        batch.Clear();
    };
    dev.SetDepthTest(false);
    for (auto& it : items) {
        Renderer* r = it.r;
        if (r->Batchable()) {
            Material* m = r->material() ? r->material().get() : Material::Default().get();
            if (r->batchTexture() != batchTex || m != batchMat) {
                flush();
                batchTex = r->batchTexture();
                batchMat = m;
            }
            r->AppendWorld(batch);
        } else {
            // The gathered batch comes earlier in the order, so it is drawn before this renderer.
            // Clearing the texture and material makes the next batchable renderer start afresh.
            flush();
            batchTex = nullptr;
            batchMat = nullptr;
            r->DrawAlone(vp);
        }
    }
    // The last batch has no change after it to trigger its drawing.
    flush();
    for (auto& overlay : rs.overlays) overlay(&cam);
    cam.RunCommandBuffers(CameraEvent::AfterForwardAlpha);
    dev.SetTarget(nullptr);
}

void RenderSystem::OnFrame(FrameStage s) {
    auto& dev = engine_.Get<GraphicsDevice>();
    if (s == FrameStage::Render) {
        if (!dev.hasContext()) return;
        auto cams = Camera::allCameras();
        // Cameras that draw to the screen clear it; with none, the screen is cleared to black.
        bool screenCamera = std::any_of(cams.begin(), cams.end(), [](Camera* c) { return !c->targetTexture(); });
        if (!screenCamera) {
            dev.SetTarget(nullptr);
            dev.Clear(true, true, {0, 0, 0, 1});
        }
        // Cameras with a target texture draw first, so that screen cameras can show what they drew.
        std::stable_partition(cams.begin(), cams.end(), [](Camera* c) { return c->targetTexture() != nullptr; });
        // The partition is stable, so cameras keep their relative order within each group.
        for (auto* c : cams) DrawCamera(engine_, *c);
        dev.SetTarget(nullptr);
        dev.SetViewport(0, 0, dev.width(), dev.height());
        for (auto& overlay : engine_.Get<RenderScene>().overlays) overlay(nullptr);
    } else if (s == FrameStage::EndOfFrame) {
        dev.EndFrameStats();
    }
}

}  // namespace engine
