/*
 * Wraps the OpenGL ES state that drawing needs: the current context, the render target, viewport,
 * scissor, depth test and streamed geometry. Attaching a context gives it a new generation number,
 * and buffers compare theirs with the live one to tell whether their GL names still apply. Drawing
 * goes from a target set by SetTarget, through a material pass applied with its texture and
 * matrix, to a bound buffer and a draw call. Counters gather in stats_ until EndFrameStats moves
 * them to last_.
 */
#include "engine/render/graphics_device.h"

#include <atomic>
#include <chrono>

#include "engine/render/gl.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
// The device whose context was attached last, and its generation. The two are set and cleared
// together; generation 0 means no context.
GraphicsDevice* live = nullptr;
std::uint64_t liveGeneration = 0;
// Shared by the devices of the process, so two attachments do not get the same number. The first
// is 1, which leaves 0 free.
std::atomic<std::uint64_t> generations{0};

/// Adds the seconds of its scope to a counter: the frame's time inside the driver.
class SubmitTimer {
  public:
    explicit SubmitTimer(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
    ~SubmitTimer() { total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    SubmitTimer(const SubmitTimer&) = delete;
    SubmitTimer& operator=(const SubmitTimer&) = delete;

  private:
    double& total_;
    std::chrono::steady_clock::time_point start_;
};
}  // namespace

GpuBuffer::~GpuBuffer() {
    // Names from another context are not deleted: the same numbers could belong to other buffers
    // in the live one.
    if (generation_ && generation_ == liveGeneration) {
        GLuint b[2] = {vbo_, ibo_};
        glDeleteBuffers(2, b);
    }
}

void GpuBuffer::Upload(std::span<const Vertex> v, std::span<const std::uint32_t> i) {
    if (!liveGeneration) return;
    double unused = 0;
    SubmitTimer timer(live ? live->stats().submitSeconds : unused);
    // The first upload, or the first after a new context, makes new names. Until then Bind refuses
    // the buffer, so its owner must upload again after a context change.
    if (generation_ != liveGeneration) {
        GLuint b[2];
        glGenBuffers(2, b);
        vbo_ = b[0], ibo_ = b[1];
        generation_ = liveGeneration;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // glBufferData replaces the whole store, so an upload may be larger or smaller than the one
    // before.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size_bytes()), v.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size_bytes()), i.data(), GL_DYNAMIC_DRAW);
    count_ = static_cast<std::uint32_t>(i.size());
    if (live) ++live->stats().uploads;
}

bool GpuBuffer::Bind() {
    if (!generation_ || generation_ != liveGeneration) return false;
    // The vertex buffer must be bound before the attribute pointers are set, since each pointer
    // refers to the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    // GL_TRUE scales the color bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    return true;
}

GraphicsDevice::GraphicsDevice(Engine& e) : engine_(e) {
    width_ = e.device().screenWidth;
    height_ = e.device().screenHeight;
}

GraphicsDevice::~GraphicsDevice() {
    DetachContext();
}

GraphicsDevice* GraphicsDevice::Live() {
    return live;
}
std::uint64_t GraphicsDevice::LiveGeneration() {
    return liveGeneration;
}

// The GL context must already be current on this thread. The size is set before SetTarget, which
// takes the viewport from it.
void GraphicsDevice::AttachContext(int w, int h) {
    generation_ = ++generations;
    live = this;
    liveGeneration = generation_;
    SetSize(w, h);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);  // no back-face culling: sprites may be mirrored by a negative scale
    glDisable(GL_DEPTH_TEST);
    SetTarget(nullptr);
}

void GraphicsDevice::DetachContext() {
    // Another device may have attached since; its context then stays live. No GL call is made
    // here, so this also works once the context is gone.
    if (live == this) {
        live = nullptr;
        liveGeneration = 0;
    }
    generation_ = 0;
}

void GraphicsDevice::SetSize(int w, int h) {
    // Sizes are kept at 1 or more, so 0 by 0 becomes 1 by 1, and the engine's screen size is kept
    // equal to them.
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    engine_.device().screenWidth = width_;
    engine_.device().screenHeight = height_;
}

void GraphicsDevice::EndFrameStats() {
    last_ = stats_;
    stats_ = {};
}

int GraphicsDevice::targetWidth() const {
    return target_ ? target_->width() : width_;
}
int GraphicsDevice::targetHeight() const {
    return target_ ? target_->height() : height_;
}

void GraphicsDevice::SetTarget(RenderTexture* rt) {
    // The pointer is not owned: the texture must live until another target is set. It is stored
    // first because targetWidth and targetHeight read it below.
    target_ = rt;
    if (!hasContext()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, rt ? rt->Framebuffer() : 0);
    // A new target gets a full viewport and no scissor, so callers set their own after SetTarget,
    // not before.
    SetViewport(0, 0, targetWidth(), targetHeight());
    SetScissor(std::nullopt);
}

void GraphicsDevice::SetViewport(int x, int y, int w, int h) {
    if (hasContext()) glViewport(x, y, w, h);
}

void GraphicsDevice::SetScissor(std::optional<Rect> r) {
    if (!hasContext()) return;
    if (!r) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Rounds outward so that partly covered pixels stay inside: 10.4 to 20.2 becomes 10 to 21, a
    // width of 11. A negative extent becomes 0, since GL rejects negative sizes.
    auto x0 = static_cast<GLint>(std::floor(r->x)), y0 = static_cast<GLint>(std::floor(r->y));
    auto x1 = static_cast<GLint>(std::ceil(r->xMax())), y1 = static_cast<GLint>(std::ceil(r->yMax()));
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

void GraphicsDevice::Clear(bool color, bool depth, Color c) {
    if (!hasContext()) return;
    GLbitfield bits = 0;
    if (color) {
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its
        // old values. The mask stays on afterwards.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    SubmitTimer timer(stats_.submitSeconds);
    if (bits) glClear(bits);
}

void GraphicsDevice::SetDepthTest(bool on) {
    if (!hasContext()) return;
    if (on) {
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a later pass over the same triangles is not rejected by the first
        // one's depth.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

Texture2D* GraphicsDevice::white() {
    if (!white_) white_ = Texture2D::Solid({1, 1, 1, 1});
    return white_.get();
}

void GraphicsDevice::Draw(GpuBuffer& b, std::uint32_t first, std::uint32_t count, Material* m, Texture* t,
                          const glm::mat4& mvp) {
    if (!hasContext() || count == 0) return;
    SubmitTimer timer(stats_.submitSeconds);
    if (!m) m = Material::Default().get();
    if (!t) t = white();
    int passes = std::max(m->passCount(), 1);
    for (int p = 0; p < passes; ++p) {
        // A pass that does not apply is skipped and the next one is tried, while a buffer that
        // cannot be bound ends the draw.
        if (!m->Apply(p, t, mvp)) continue;
        if (!b.Bind()) return;
        // `first` counts indices but GL wants bytes: index 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }
}

void GraphicsDevice::DrawImmediate(const VertexList& v, Material* m, Texture* t, const glm::mat4& mvp, bool lines,
                                   int pass) {
    if (!hasContext() || v.indices.empty()) return;
    stream_.Upload(v.vertices, v.indices);  // times itself
    // Started after the upload, whose time would otherwise be counted twice.
    SubmitTimer timer(stats_.submitSeconds);
    if (!m) m = Material::Default().get();
    if (!t) t = white();
    if (!m->Apply(pass, t, mvp) || !stream_.Bind()) return;
    glDrawElements(lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(v.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
}

std::vector<std::uint8_t> GraphicsDevice::ReadPixels(int x, int y, int w, int h) {
    // Negative sizes count as 0 and give an empty result. Without a context the buffer comes back
    // filled with zeros at the full size: 2 by 3 pixels is 24 bytes.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
    if (!hasContext() || out.empty()) return out;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from the bound framebuffer, and GL returns the bottom row first.
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace engine
