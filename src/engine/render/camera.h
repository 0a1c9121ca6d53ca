#pragma once
// Cameras: perspective (vertical field of view) or orthographic, a viewport rectangle of the target, a depth
// that orders cameras, a layer mask, and conversions between world, screen and viewport points. Screen points are
// pixels from the bottom left with z the distance along the camera's forward axis.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/command_buffer.h"
#include "engine/scene/component.h"

namespace engine {

class RenderTexture;

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float d) const { return origin + direction * d; }
    template <class C>
    static void Describe(C& c) {
        c.Field("origin", &Ray::origin);
        c.Field("direction", &Ray::direction);
        c.Method("GetPoint", &Ray::GetPoint);
    }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
    VANTOR_CLASS(Camera, Component, "Engine.Camera")

  public:
    void OnEnable() override;
    void OnDisable() override;

    /// The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    /// Enabled cameras by depth.
    static std::vector<Camera*> allCameras();

    float fieldOfView = 60;
    bool orthographic = false;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1;
    int clearFlags = static_cast<int>(CameraClearFlags::SolidColor);
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    /// Normalised viewport within the target.
    Rect rect{0, 0, 1, 1};

    std::shared_ptr<RenderTexture> targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 p) const;
    Vector3 ScreenToWorldPoint(Vector3 p) const;
    Vector3 WorldToViewportPoint(Vector3 p) const;
    Vector3 ViewportToWorldPoint(Vector3 p) const;
    Vector3 ScreenToViewportPoint(Vector3 p) const;
    Vector3 ViewportToScreenPoint(Vector3 p) const;
    Ray ScreenPointToRay(Vector3 p) const;
    Ray ViewportPointToRay(Vector3 p) const { return ScreenPointToRay(ViewportToScreenPoint(p)); }

    /// Draws this camera now (scripts' Camera.Render).
    void Render();

    /// Runs `buffer` each time the camera reaches `stage`, until removed.
    void AddCommandBuffer(int stage, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(int stage, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveAllCommandBuffers() { buffers_.clear(); }
    int commandBufferCount() const { return static_cast<int>(buffers_.size()); }
    /// Runs the buffers attached at `stage` (the drawing step calls it).
    void RunCommandBuffers(CameraEvent stage);

  private:
    std::shared_ptr<RenderTexture> target_;
    std::vector<std::pair<CameraEvent, std::shared_ptr<CommandBuffer>>> buffers_;
};

template <class C>
void Camera::Describe(C& c) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("orthographic", &Camera::orthographic);
    c.Field("orthographicSize", &Camera::orthographicSize);
    c.Field("nearClipPlane", &Camera::nearClipPlane);
    c.Field("farClipPlane", &Camera::farClipPlane);
    c.Field("depth", &Camera::depth);
    c.Field("cullingMask", &Camera::cullingMask);
    c.Field("clearFlags", &Camera::clearFlags);
    c.Field("backgroundColor", &Camera::backgroundColor);
    c.Field("rect", &Camera::rect);
    c.Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture);
    c.Property("pixelRect", &Camera::pixelRect);
    c.Property("pixelWidth", &Camera::pixelWidth);
    c.Property("pixelHeight", &Camera::pixelHeight);
    c.Property("aspect", &Camera::aspect);
    c.StaticProperty("main", &Camera::main);
    c.StaticProperty("allCameras", &Camera::allCameras);
    c.Method("WorldToScreenPoint", &Camera::WorldToScreenPoint);
    c.Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
    c.Method("WorldToViewportPoint", &Camera::WorldToViewportPoint);
    c.Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
    c.Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint);
    c.Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint);
    c.Method("ScreenPointToRay", &Camera::ScreenPointToRay);
    c.Method("ViewportPointToRay", &Camera::ViewportPointToRay);
    c.Method("Render", &Camera::Render);
    c.Method("AddCommandBuffer", &Camera::AddCommandBuffer);
    c.Method("RemoveCommandBuffer", &Camera::RemoveCommandBuffer);
    c.Method("RemoveAllCommandBuffers", &Camera::RemoveAllCommandBuffers);
    c.Property("commandBufferCount", &Camera::commandBufferCount);
    c.Enum("ClearFlags", {{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}});
}

}  // namespace engine
