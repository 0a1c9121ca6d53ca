#pragma once
// Objects of the map that switch their drawing off while their position is out of the main camera's view, and
// tell the scripts when that changes. The test runs every m_FrameCount frames.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/component.h"
#include "script/function.h"

namespace vantor {

/// Whether a world point is in front of the main camera and within its viewport (edges included).
bool IsInMainView(engine::Vector3 p);

/// What both detection components share: the period, the counting and the callback.
class VisualDetectionBase : public engine::Component {
    VANTOR_CLASS(VisualDetectionBase, engine::Component, "VisualDetectionBase")

  public:
    void OnDestroy() override { m_VisualCallback.Reset(); }
    /// Replaces the callback.
    void SetVisualCallback(script::LuaFunction f) { m_VisualCallback = std::move(f); }
    bool IsInView(engine::Vector3 p) const { return IsInMainView(p); }
    bool Visual() const { return m_Visual; }

    engine::Ref<engine::Camera> m_Camera;
    int m_FrameCount = 20;

  protected:
    /// Counts a frame; true when this frame tests. The test runs once the index reaches the period, so that a
    /// period lowered below the index does not stop the tests for good.
    bool Tick();
    void Report() {
        if (m_VisualCallback) m_VisualCallback.Call(m_Visual);
    }
    int m_FrameIndex = 0;
    bool m_Visual = true;
    script::LuaFunction m_VisualCallback;
};

template <class C>
void VisualDetectionBase::Describe(C& c) {
    c.Field("m_Camera", &VisualDetectionBase::m_Camera);
    c.Field("m_FrameCount", &VisualDetectionBase::m_FrameCount);
    c.Method("SetVisualCallback", &VisualDetectionBase::SetVisualCallback);
    c.Method("IsInView", &VisualDetectionBase::IsInView);
    c.Property("Visual", &VisualDetectionBase::Visual);
}

class VisualDetectionCamera : public VisualDetectionBase {
    VANTOR_CLASS(VisualDetectionCamera, VisualDetectionBase, "VisualDetectionCamera")

  public:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::Renderer> m_Renderer;
};

template <class C>
void VisualDetectionCamera::Describe(C&) {}

class ChildrenVisualDetectionCamera : public VisualDetectionBase {
    VANTOR_CLASS(ChildrenVisualDetectionCamera, VisualDetectionBase, "ChildrenVisualDetectionCamera")

  public:
    void Start() override;
    void Update() override;
    std::vector<engine::Ref<engine::Renderer>> m_Renderers;
};

template <class C>
void ChildrenVisualDetectionCamera::Describe(C& c) {
    c.Field("m_Renderers", &ChildrenVisualDetectionCamera::m_Renderers);
}

}  // namespace vantor
