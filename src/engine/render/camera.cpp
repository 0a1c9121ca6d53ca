/*
 * Lists enabled cameras in the engine's RenderScene, converts points between spaces and runs
 * attached command buffers. World points go through viewProjection to the viewport, and pixelRect
 * scales them to pixels; the way back casts a ray through the inverse matrix.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

// The list holds plain pointers, so OnDisable has to run before the camera is destroyed.
void Camera::OnEnable() {
    engine().Get<RenderScene>().cameras.push_back(this);
}
void Camera::OnDisable() {
    std::erase(engine().Get<RenderScene>().cameras, this);
}

Camera* Camera::main() {
    for (auto* c : allCameras())
        if (c->sceneObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// Sorts a copy, leaving the scene's list in enabling order; the stable sort keeps that order among
// equal depths. Without a current engine the result is empty, and main is null.
std::vector<Camera*> Camera::allCameras() {
    auto* e = Engine::Current();
    if (!e) return {};
    auto cams = e->Get<RenderScene>().cameras;
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

Rect Camera::pixelRect() const {
    float w, h;
    if (target_) {
        w = static_cast<float>(target_->width());
        h = static_cast<float>(target_->height());
    } else {
        auto& d = engine().device();
        w = static_cast<float>(d.screenWidth);
        h = static_cast<float>(d.screenHeight);
    }
    // Clamps the edges, not the size: x -0.25 with width 1 on an 800-pixel target gives x 0 and
    // width 600.
    float x0 = std::clamp(rect.x, 0.f, 1.f) * w, y0 = std::clamp(rect.y, 0.f, 1.f) * h;
    float x1 = std::clamp(rect.xMax(), 0.f, 1.f) * w, y1 = std::clamp(rect.yMax(), 0.f, 1.f) * h;
    return {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    auto* t = transform();
    // The transform's scale is left out, so a scaled object does not distort the view.
    glm::mat4 m = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(m);
}

glm::mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 2 shows 20 by 10 units.
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                               nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const {
    glm::vec4 clip = viewProjection() * glm::vec4(p, 1);
    float w = clip.w != 0 ? clip.w : 1e-6f;
    Vector3 ndc = Vector3(clip) / w;
    // z is the distance along the forward axis, not the projected depth, and is negative behind
    // the camera.
    float dist = glm::dot(p - transform()->position(), transform()->forward());
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, dist};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

// p.z is not used. The ray starts on the near plane, since depth runs from -1 to 1 here.
Ray Camera::ScreenPointToRay(Vector3 p) const {
    Vector3 v = ScreenToViewportPoint(p);
    glm::mat4 inv = glm::inverse(viewProjection());
    auto unproject = [&](float z) {
        glm::vec4 w = inv * glm::vec4(v.x * 2 - 1, v.y * 2 - 1, z, 1);
        return Vector3(w) / w.w;
    };
    Vector3 nearP = unproject(-1), farP = unproject(1);
    Vector3 dir = farP - nearP;
    float len = glm::length(dir);
    return {nearP, len > 0 ? dir / len : transform()->forward()};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
    Ray ray = ScreenPointToRay(p);
    Vector3 fwd = transform()->forward();
    float along = glm::dot(ray.direction, fwd);
    float start = glm::dot(ray.origin - transform()->position(), fwd);
    // The ray starts at the near plane, so that distance is taken off. At the view's centre with
    // near plane 0.3 and p.z 10, t is 9.7; a slanted ray goes further to reach the same depth.
    float t = along != 0 ? (p.z - start) / along : 0;
    return ray.GetPoint(t);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(p));
}

void Camera::Render() {
    // Does nothing without a graphics context, as in a headless run that does not draw.
    if (engine().Get<GraphicsDevice>().hasContext()) RenderSystem::DrawCamera(engine(), *this);
}

}  // namespace engine

namespace engine {

void Camera::AddCommandBuffer(int stage, std::shared_ptr<CommandBuffer> buffer) {
    // Null is ignored. A buffer added twice runs twice, and one RemoveCommandBuffer call removes
    // both entries.
    if (buffer) buffers_.emplace_back(static_cast<CameraEvent>(stage), std::move(buffer));
}

void Camera::RemoveCommandBuffer(int stage, const std::shared_ptr<CommandBuffer>& buffer) {
    std::erase_if(buffers_,
                  [&](const auto& b) { return b.first == static_cast<CameraEvent>(stage) && b.second == buffer; });
}

void Camera::RunCommandBuffers(CameraEvent stage) {
    // A buffer may detach itself (or others) while running: run a copy of the list.
    auto now = buffers_;
    // The copy shares ownership, so a buffer detached during the loop stays alive and, if its turn
    // is still to come, runs this once.
    for (auto& [at, buffer] : now)
        if (at == stage) buffer->Execute(engine(), *this);
}

}  // namespace engine
