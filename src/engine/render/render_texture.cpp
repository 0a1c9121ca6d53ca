/*
 * Creates a framebuffer with a colour texture and optional depth storage when it is first needed,
 * and again after the context changes. Bind and ReadBack go through Framebuffer, so either may
 * create the GL objects. Released temporaries wait in a small pool for a request of exactly the
 * same size and depth.
 */
#include "engine/render/render_texture.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_device.h"

namespace engine {
namespace {
/// The running engine's released temporary textures, kept for reuse until the engine goes with its context.
struct TemporaryPool : Service {
    std::vector<std::shared_ptr<RenderTexture>> textures;
};
}  // namespace

RenderTexture::RenderTexture(int w, int h, int depth) : depth_(depth) {
    // Sizes below 1 are raised to 1, so GL is not asked for an empty or negative surface.
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Release() {
    // Names from an earlier context are only forgotten, not deleted: the same numbers may belong
    // to other objects in the present one.
    if (fbo_ && glGeneration_ == GraphicsDevice::LiveGeneration()) {
        GLuint f = fbo_, d = depthRb_;
        glDeleteFramebuffers(1, &f);
        if (d) glDeleteRenderbuffers(1, &d);
    }
    fbo_ = depthRb_ = 0;
    ReleaseGl();
}

bool RenderTexture::Create() {
    return Framebuffer() != 0;
}

std::uint32_t RenderTexture::Framebuffer() {
    auto gen = GraphicsDevice::LiveGeneration();
    if (!gen) return 0;
    if (fbo_ && glGeneration_ == gen) return fbo_;
    fbo_ = depthRb_ = gl_ = 0;
    glGeneration_ = gen;
    GLuint t = 0, f = 0, d = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_ = t;
    samplerDirty_ = true;
    // The base version is called by name because this class's Bind would call Framebuffer again,
    // and with fbo_ still 0 that would never end.
    Texture::Bind();
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    // The depth value works as a switch: anything above 0 gets a 24-bit buffer, and 0 gets none.
    if (depth_ > 0) {
        glGenRenderbuffers(1, &d);
        glBindRenderbuffer(GL_RENDERBUFFER, d);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d);
    }
    fbo_ = f;
    depthRb_ = d;
    auto* dev = GraphicsDevice::Live();
    // Setting up bound the new framebuffer, so the device's current target is bound again for the
    // drawing under way.
    glBindFramebuffer(GL_FRAMEBUFFER, dev && dev->target() && dev->target() != this ? dev->target()->fbo_ : 0);
    return fbo_;
}

std::uint32_t RenderTexture::Bind() {
    Framebuffer();
    return Texture::Bind();
}

std::shared_ptr<Texture2D> RenderTexture::ReadBack() {
    auto out = std::make_shared<Texture2D>(width_, height_);
    auto* dev = GraphicsDevice::Live();
    // With no context the result has the right size but receives no pixels.
    if (!dev || !Framebuffer()) return out;
    auto* previous = dev->target();
    dev->SetTarget(this);
    auto px = dev->ReadPixels(0, 0, width_, height_);
    // Restoring the target also resets the viewport to its whole size.
    dev->SetTarget(previous);
    out->SetBlock(0, 0, width_, height_, px);
    return out;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int w, int h, int depth) {
    auto* pool = CurrentService<TemporaryPool>();
    if (!pool) return std::make_shared<RenderTexture>(w, h, depth);
    auto& kept = pool->textures;
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        // The texture leaves the pool while in use, so another request cannot get it. Its old
        // pixels are not cleared.
        if ((*it)->width_ == w && (*it)->height_ == h && (*it)->depth_ == depth) {
            auto rt = *it;
            kept.erase(it);
            return rt;
        }
    }
    return std::make_shared<RenderTexture>(w, h, depth);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    auto* pool = CurrentService<TemporaryPool>();
    // The pool holds at most 8; a further texture is not kept and goes when its last owner drops
    // it.
    if (rt && pool && pool->textures.size() < 8) pool->textures.push_back(rt);
}

}  // namespace engine
