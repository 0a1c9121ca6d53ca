#pragma once
// The blurred capture of the interface: once the interface camera has drawn, what it drew is copied into the
// capture texture (scaling it down) and blurred there by the two passes of the blur material, once per size.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace vantor {

class BlurCapture : public engine::Service {
  public:
    explicit BlurCapture(engine::Engine& e);
    /// Records a capture that runs after `cam` draws; returns its id.
    static std::uint64_t Attach(engine::Engine& e, engine::Camera* cam, std::shared_ptr<engine::RenderTexture> target,
                                std::shared_ptr<engine::Material> mat, std::vector<float> sizes);
    /// Takes a capture off (done or not).
    static void Cancel(engine::Engine& e, std::uint64_t id);
    /// Clears a texture to transparent black, keeping the current target.
    static void Clear(engine::Engine& e, engine::RenderTexture& rt);
    /// Captures run so far (tests).
    int runs() const { return runs_; }

  private:
    struct Pending {
        engine::Ref<engine::Camera> camera;
        std::shared_ptr<engine::RenderTexture> target;
        std::shared_ptr<engine::Material> material;
        std::vector<float> sizes;
        bool done = false;
    };
    void AfterCamera(engine::Camera* cam);
    void Run(Pending& p);
    engine::Engine& engine_;
    std::map<std::uint64_t, Pending> pending_;
    std::uint64_t next_ = 0;
    int runs_ = 0;
};

}  // namespace vantor
