#pragma once
// Command buffers: drawing steps recorded now and run when a camera reaches the stage they are attached to
// (after its transparent geometry: its renderers and canvases). Targets are the camera's own target, a
// temporary texture known by a property id, or a render texture.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Camera;
class Engine;
class Material;
class RenderTexture;

/// Where a step reads or draws.
struct RenderTargetIdentifier {
    enum class Kind { CameraTarget, Temporary, Texture };
    Kind kind = Kind::CameraTarget;
    int id = 0;
    std::shared_ptr<RenderTexture> texture;

    RenderTargetIdentifier() = default;
    /// A temporary texture made by GetTemporaryRT under this property id.
    RenderTargetIdentifier(int nameId) : kind(Kind::Temporary), id(nameId) {}  // NOLINT: ids convert as in scripts
    RenderTargetIdentifier(std::shared_ptr<RenderTexture> t) : kind(Kind::Texture), texture(std::move(t)) {}  // NOLINT
    static RenderTargetIdentifier CameraTarget() { return {}; }
};

/// The stages of a camera's drawing where buffers run.
enum class CameraEvent { AfterForwardAlpha = 0 };

class CommandBuffer : public Object {
    VANTOR_CLASS(CommandBuffer, Object, "Engine.CommandBuffer")

  public:
    std::string name;
    /// A temporary texture of this size under `nameId` until ReleaseTemporaryRT; filter as Texture.filterMode.
    void GetTemporaryRT(int nameId, int width, int height, int depth, int filter);
    void ReleaseTemporaryRT(int nameId);
    /// Copies `src` into `dst`, scaled to fill it; through pass `pass` of `material` when given (-1: every pass).
    void Blit(const RenderTargetIdentifier& src, const RenderTargetIdentifier& dst,
              const std::shared_ptr<Material>& material = nullptr, int pass = -1);
    /// Sets a float that every shader reads when its material does not set it.
    void SetGlobalFloat(int nameId, float value);
    void ClearRenderTarget(bool depth, bool color, Color background);
    /// Forgets every recorded step.
    void Clear() { steps_.clear(); }
    /// Runs the steps for `cam` (which is drawing now).
    void Execute(Engine& e, Camera& cam);

  private:
    struct Run {
        Engine& engine;
        Camera& camera;
        std::map<int, std::shared_ptr<RenderTexture>> temporaries;
    };
    std::vector<std::function<void(Run&)>> steps_;
};

template <class C>
void CommandBuffer::Describe(C& c) {
    c.template Constructor<>();
    c.Field("name", &CommandBuffer::name);
    c.Method("GetTemporaryRT", &CommandBuffer::GetTemporaryRT, Defaults(0, 1));
    c.Method("ReleaseTemporaryRT", &CommandBuffer::ReleaseTemporaryRT);
    c.Method("SetGlobalFloat", &CommandBuffer::SetGlobalFloat);
    c.Method("ClearRenderTarget", &CommandBuffer::ClearRenderTarget);
    c.Method("Clear", &CommandBuffer::Clear);
}

}  // namespace engine
