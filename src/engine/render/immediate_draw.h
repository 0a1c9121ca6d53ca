#pragma once
// Lines and quads drawn at once, in the matrix of the moment: a matrix stack over a projection (the screen's
// pixels, from the bottom left, unless one is loaded), and a batch that Begin opens and End draws.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/vertex.h"

namespace engine {

class Material;
class Texture;

class ImmediateDraw : public Service {
  public:
    enum Mode { Lines = 1, Quads = 7 };

    explicit ImmediateDraw(Engine& e) : engine_(e) {}
    void PushMatrix() { stack_.push_back(model_); }
    void PopMatrix();
    void LoadIdentity() { model_ = glm::mat4(1); }
    void MultMatrix(const glm::mat4& m) { model_ = model_ * m; }
    const glm::mat4& modelview() const { return model_; }
    /// Draws in the screen's pixels from the bottom left (the default).
    void LoadPixelMatrix() { projection_.reset(); }
    void LoadProjectionMatrix(const glm::mat4& p) { projection_ = p; }
    /// The material and texture of the next batches (null: the default material, white).
    void SetPass(std::shared_ptr<Material> m, Texture* t = nullptr);

    void Begin(Mode mode);
    void Color(engine::Color c) { color_ = PackColor(c); }
    void TexCoord(Vector2 uv) { uv_ = uv; }
    void Vertex(Vector3 p);
    /// Draws the batch opened by Begin.
    void End();
    /// Vertices of the open batch (builders that add many at once).
    std::size_t pending() const { return batch_.size(); }

  private:
    Engine& engine_;
    glm::mat4 model_{1};
    std::vector<glm::mat4> stack_;
    std::optional<glm::mat4> projection_;
    std::shared_ptr<Material> material_;
    Texture* texture_ = nullptr;
    Mode mode_ = Lines;
    bool open_ = false;
    std::uint32_t color_ = 0xffffffffu;
    Vector2 uv_{0};
    std::vector<engine::Vertex> batch_;
};

}  // namespace engine
