#pragma once
// The drawing device: the GL context's state as the engine sees it, GPU buffers, draw calls and what they cost.
// Made by the display when it opens a context; with no context nothing is drawn and meshes stay on the CPU.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class Texture;
class Texture2D;
class RenderTexture;

/// What a frame cost the host: draw calls, texture and buffer uploads, meshes rebuilt.
struct RenderStats {
    int drawCalls = 0;
    int uploads = 0;
    int meshBuilds = 0;
    /// Wall seconds spent clearing, drawing and uploading buffers: the driver's share of a frame, to tell it from the
    /// host's.
    double submitSeconds = 0;
};

/// Vertices and indices on the GPU; uploaded only when Upload is called.
class GpuBuffer {
  public:
    GpuBuffer() = default;
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;
    ~GpuBuffer();
    void Upload(std::span<const Vertex> v, std::span<const std::uint32_t> i);
    /// Binds the buffers and vertex layout; false when nothing was uploaded in this context.
    bool Bind();
    std::uint32_t indexCount() const { return count_; }

  private:
    std::uint32_t vbo_ = 0, ibo_ = 0, count_ = 0;
    std::uint64_t generation_ = 0;
};

class GraphicsDevice : public Service {
  public:
    explicit GraphicsDevice(Engine& e);
    ~GraphicsDevice() override;

    /// The device whose context is current, or null.
    static GraphicsDevice* Live();
    /// A number that changes each time a context is made; 0 while there is none. GL names made in another
    /// generation are stale.
    static std::uint64_t LiveGeneration();

    /// Called by the display once its context is current.
    void AttachContext(int width, int height);
    /// Called by the display before its context goes.
    void DetachContext();
    bool hasContext() const { return generation_ != 0; }

    int width() const { return width_; }
    int height() const { return height_; }
    void SetSize(int w, int h);

    RenderStats& stats() { return stats_; }
    /// The cost of the last full frame.
    const RenderStats& lastFrame() const { return last_; }
    void EndFrameStats();

    /// Draws into a render texture, or into the screen when null; sets the viewport to its whole size.
    void SetTarget(RenderTexture* rt);
    RenderTexture* target() const { return target_; }
    int targetWidth() const;
    int targetHeight() const;
    /// Viewport in target pixels from the bottom left.
    void SetViewport(int x, int y, int w, int h);
    /// Limits drawing to a rectangle of target pixels; none lifts the limit.
    void SetScissor(std::optional<Rect> r);
    void Clear(bool color, bool depth, Color c);
    void SetDepthTest(bool on);

    /// One draw call of `count` indices from `first`, with every pass of the material.
    void Draw(GpuBuffer& b, std::uint32_t first, std::uint32_t count, Material* m, Texture* t, const glm::mat4& mvp);
    /// Streams the vertices and draws them (immediate lines, quads, the immediate-mode interface).
    void DrawImmediate(const VertexList& v, Material* m, Texture* t, const glm::mat4& mvp, bool lines = false,
                       int pass = 0);

    /// The white texture that stands for a missing one.
    Texture2D* white();
    /// RGBA pixels of the current target, rows from the bottom.
    std::vector<std::uint8_t> ReadPixels(int x, int y, int w, int h);

  private:
    Engine& engine_;
    std::uint64_t generation_ = 0;
    int width_ = 0, height_ = 0;
    RenderStats stats_, last_;
    RenderTexture* target_ = nullptr;
    std::shared_ptr<Texture2D> white_;
    GpuBuffer stream_;
};

}  // namespace engine
