#pragma once
// A texture that cameras and command buffers draw into (a framebuffer with a colour texture and a depth buffer).
#include "engine/render/texture.h"

namespace engine {

class RenderTexture : public Texture {
    VANTOR_CLASS(RenderTexture, Texture, "Engine.RenderTexture")

  public:
    RenderTexture() = default;
    RenderTexture(int w, int h, int depth = 24);
    ~RenderTexture() override;
    /// The framebuffer name, made on first use in the current context.
    std::uint32_t Framebuffer();
    std::uint32_t Bind() override;
    bool Create();
    void Release();
    bool IsCreated() const { return fbo_ != 0; }
    /// Reads the pixels back into a CPU texture (RGBA, rows from the bottom).
    std::shared_ptr<Texture2D> ReadBack();
    /// A temporary texture from the pool, and giving it back.
    static std::shared_ptr<RenderTexture> GetTemporary(int w, int h, int depth = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

  private:
    std::uint32_t fbo_ = 0, depthRb_ = 0;
    int depth_ = 24;
};

template <class C>
void RenderTexture::Describe(C& c) {
    c.template Constructor<int, int, int>();
    c.Method("Create", &RenderTexture::Create);
    c.Method("Release", &RenderTexture::Release);
    c.Method("IsCreated", &RenderTexture::IsCreated);
    c.Static("GetTemporary", &RenderTexture::GetTemporary, Defaults(0));
    c.Static("ReleaseTemporary", &RenderTexture::ReleaseTemporary);
}

}  // namespace engine
