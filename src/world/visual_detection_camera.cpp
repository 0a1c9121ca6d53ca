/*
 * Both components test their own position against the main camera once per m_FrameCount calls of
 * Update, and call back only when the answer changes. Start must have found or kept a camera, or
 * Update does nothing. One switches its own renderer, the other its direct child objects.
 */
#include "world/visual_detection_camera.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace vantor {

bool IsInMainView(engine::Vector3 p) {
    auto* cam = engine::Camera::main();
    if (!cam) return false;
    auto* t = cam->transform();
    // Projection can map a point behind the camera into the 0 to 1 range, so such points are
    // refused first.
    if (glm::dot(t->forward(), p - t->position()) <= 0) return false;
    engine::Vector3 v = cam->WorldToViewportPoint(p);
    return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool VisualDetectionBase::Tick() {
    // With a period of 20 the first test falls on the 21st call, since the index starts at 0, and
    // then on each 20th, since it restarts at 1.
    bool due = m_FrameIndex >= m_FrameCount;
    if (due) m_FrameIndex = 0;
    ++m_FrameIndex;
    return due;
}

void VisualDetectionCamera::Start() {
    if (!m_Camera) m_Camera = engine::Camera::main();
    m_Renderer = sceneObject()->GetComponent<engine::Renderer>();
}

void VisualDetectionCamera::Update() {
    if (!m_Camera || !m_Renderer) return;
    if (!Tick()) return;
    // The view test always looks through the main camera; with none the test is skipped.
    if (!engine::Camera::main()) return;
    bool seen = IsInMainView(transform()->position());
    // Set at each test, not just on a change, so a renderer switched elsewhere is brought back in
    // line.
    m_Renderer->SetEnabled(seen);
    if (seen != m_Visual) {
        m_Visual = seen;
        Report();
    }
}

void ChildrenVisualDetectionCamera::Start() {
    if (!m_Camera) m_Camera = engine::Camera::main();
    m_Renderers.clear();
    for (auto* c : sceneObject()->GetComponentsInChildren(engine::Renderer::StaticClass(), true))
        m_Renderers.emplace_back(static_cast<engine::Renderer*>(c));
}

void ChildrenVisualDetectionCamera::Update() {
    if (!m_Camera || m_Renderers.empty()) return;
    if (!Tick()) return;
    if (!engine::Camera::main()) return;
    bool seen = IsInMainView(transform()->position());
    // Here the children are touched on a change only; a child switched elsewhere keeps its state
    // until then.
    if (seen == m_Visual) return;
    m_Visual = seen;
    auto children = transform()->children();
    for (auto* child : children)
        if (child) child->sceneObject()->SetActive(seen);
    Report();
}

}  // namespace vantor
