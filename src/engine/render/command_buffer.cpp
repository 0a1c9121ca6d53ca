/*
 * Records drawing steps as closures and replays them in order for one engine and camera. Recording
 * copies the arguments and touches no GPU state; sizes, temporary textures and the camera's target
 * are looked up when Execute calls the closures. The steps of one run share a Run, whose map hands
 * a texture from the step that makes it to later steps that read, draw into or release it, so a
 * temporary must be made before a blit names it. Execute leaves the recorded steps in place, so a
 * buffer can run again.
 */
#include "engine/render/command_buffer.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void CommandBuffer::GetTemporaryRT(int nameId, int width, int height, int depth, int filter) {
    steps_.push_back([=](Run& r) {
        auto& dev = r.engine.Get<GraphicsDevice>();
        // A width or height of zero or less takes the device's size, each on its own: 0 by 256 on
        // a 1920 by 1080 screen gives 1920 by 256. Reading it here, not at recording, follows a
        // resize between runs.
        int w = width > 0 ? width : dev.width(), h = height > 0 ? height : dev.height();
        auto rt = RenderTexture::GetTemporary(w, h, depth);
        rt->SetFilterMode(filter);
        r.temporaries[nameId] = std::move(rt);
    });
}

void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    steps_.push_back([=](Run& r) {
        auto it = r.temporaries.find(nameId);
        // An id that was not made, or was already released in this run, is ignored.
        if (it == r.temporaries.end()) return;
        RenderTexture::ReleaseTemporary(it->second);
        r.temporaries.erase(it);
    });
}

void CommandBuffer::SetGlobalFloat(int nameId, float value) {
    steps_.push_back([=](Run&) { Shader::SetGlobalFloat(Shader::PropertyName(nameId), value); });
}

void CommandBuffer::ClearRenderTarget(bool depth, bool color, Color background) {
    // The order of the flags changes here: depth comes first in this method, color comes first in
    // GraphicsDevice::Clear.
    steps_.push_back([=](Run& r) { r.engine.Get<GraphicsDevice>().Clear(color, depth, background); });
}

namespace {

// Turns an identifier into a borrowed pointer. A null result alone means the screen, or an empty
// texture reference; with `missing` set it means an unknown temporary id, which Blit must not
// mistake for the screen.
RenderTexture* Resolve(const RenderTargetIdentifier& id, std::map<int, std::shared_ptr<RenderTexture>>& temps,
                       Camera& cam, bool& missing) {
    missing = false;
    switch (id.kind) {
        case RenderTargetIdentifier::Kind::CameraTarget:
            return cam.targetTexture().get();
        case RenderTargetIdentifier::Kind::Texture:
            return id.texture.get();
        case RenderTargetIdentifier::Kind::Temporary: {
            auto it = temps.find(id.id);
            if (it != temps.end()) return it->second.get();
            missing = true;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

void CommandBuffer::Blit(const RenderTargetIdentifier& src, const RenderTargetIdentifier& dst,
                         const std::shared_ptr<Material>& material, int pass) {
    // The identifiers and the material are captured by value, so their shared pointers keep the
    // textures and the material alive while the step is recorded. `this` is needed for the name in
    // the warning.
    steps_.push_back([=, this](Run& r) {
        auto& dev = r.engine.Get<GraphicsDevice>();
        bool srcMissing = false, dstMissing = false;
        RenderTexture* from = Resolve(src, r.temporaries, r.camera, srcMissing);
        RenderTexture* to = Resolve(dst, r.temporaries, r.camera, dstMissing);
        // Only this blit is dropped; the steps after it still run.
        if (srcMissing || dstMissing) {
            LogWarning("command buffer {}: a blit names a temporary texture that was not made", name);
            return;
        }
        int dw = to ? to->width() : dev.width(), dh = to ? to->height() : dev.height();
        if (!from && !material) {
            // The screen (or the camera's own target) as the source: a framebuffer copy, scaled with filtering.
            Rect px = r.camera.pixelRect();
            GLuint readFb = 0;
            if (auto* t = r.camera.targetTexture().get()) readFb = t->Framebuffer();
            GLuint drawFb = to ? to->Framebuffer() : 0;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFb);
            // The camera's pixel rectangle is stretched over the whole destination: an 800 by 600
            // view copied into a 400 by 300 texture is halved on both axes.
            glBlitFramebuffer(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLint>(px.xMax()),
                              static_cast<GLint>(px.yMax()), 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            // The raw binds above bypass the device, so this brings its recorded target, the
            // framebuffer binding and the viewport back into step.
            dev.SetTarget(to);
            return;
        }
        std::shared_ptr<RenderTexture> copy;
        if (!from) {
            // A material pass over the screen reads a copy of it.
            copy = RenderTexture::GetTemporary(dev.width(), dev.height(), 0);
            GLuint readFb = r.camera.targetTexture() ? r.camera.targetTexture()->Framebuffer() : 0;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy->Framebuffer());
            // Source and destination have the same size here, so nearest sampling copies texel for
            // texel.
            glBlitFramebuffer(0, 0, dev.width(), dev.height(), 0, 0, dev.width(), dev.height(), GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            from = copy.get();
        }
        dev.SetTarget(to);
        dev.SetDepthTest(false);
        VertexList quad;
        quad.AddQuad({{0, 0, 0}, 0xffffffffu, {0, 0}}, {{0, 1, 0}, 0xffffffffu, {0, 1}},
                     {{1, 1, 0}, 0xffffffffu, {1, 1}}, {{1, 0, 0}, 0xffffffffu, {1, 0}});
        // Maps the unit square onto the whole viewport: 0 becomes -1 and 1 becomes 1 on both axes.
        // Corners and texture coordinates agree, so the image keeps its orientation.
        glm::mat4 mvp = glm::orthoLH_NO(0.f, 1.f, 0.f, 1.f, -1.f, 1.f);
        Material* m = material ? material.get() : Material::Default().get();
        // The source is the material's main texture for the copy, as shaders of screen effects expect.
        auto previous = m->mainTexture();
        if (material) m->SetMainTexture(nullptr);
        // With three passes, -1 draws 0, 1 and 2, while 1 draws just pass 1.
        int first = pass < 0 ? 0 : pass, last = pass < 0 ? m->passCount() - 1 : pass;
        for (int p = first; p <= last; ++p) dev.DrawImmediate(quad, m, from, mvp, false, p);
        if (material) m->SetMainTexture(previous);
        if (copy) RenderTexture::ReleaseTemporary(copy);
    });
}

void CommandBuffer::Execute(Engine& e, Camera& cam) {
    auto& dev = e.Get<GraphicsDevice>();
    if (!dev.hasContext()) return;
    Run run{e, cam, {}};
    for (auto& step : steps_) step(run);
    // Temporaries left unreleased go back to the pool when the buffer has run.
    for (auto& [id, rt] : run.temporaries) RenderTexture::ReleaseTemporary(rt);
    // A blit may have left another target bound; whatever the camera draws next must land in its
    // own.
    dev.SetTarget(cam.targetTexture().get());
}

}  // namespace engine
