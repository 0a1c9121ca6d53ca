#pragma once
// Small operations on engine objects that read as methods of those objects. The ground plane of the vector
// conversions and of LookAt2D is the horizontal X-Z plane: a 2-vector (x, y) stands for the point (x, 0, y).
#include <string>
#include <utility>

#include "engine/canvas/dropdown.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/class_registry.h"
#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace vantor {

class EngineExtension {
    VANTOR_STATIC_CLASS(EngineExtension, "EngineExtension")

  public:
    /// The object's component of that type, added when it has none.
    template <class T>
    static T* GetOrAddComponent(engine::SceneObject* obj) {
        return obj ? obj->GetOrAddComponent<T>() : nullptr;
    }
    static engine::Component* GetOrAddComponent(engine::SceneObject* obj, const engine::ClassInfo& type);
    /// True when the object's scene has a name.
    static bool InScene(engine::SceneObject* obj);
    /// The object and every descendant, inactive ones included.
    static void SetLayerRecursively(engine::SceneObject* obj, int layer);
    static engine::Vector2 ToVector2(engine::Vector3 v) { return {v.x, v.z}; }
    static engine::Vector3 ToVector3(engine::Vector2 v) { return {v.x, 0, v.y}; }
    static engine::Vector3 ToVector3(engine::Vector2 v, float y) { return {v.x, y, v.y}; }

    static void SetPositionX(engine::Transform* t, float v);
    static void SetPositionY(engine::Transform* t, float v);
    static void SetPositionZ(engine::Transform* t, float v);
    static void AddPositionX(engine::Transform* t, float d);
    static void AddPositionY(engine::Transform* t, float d);
    static void AddPositionZ(engine::Transform* t, float d);
    static void SetLocalPositionX(engine::Transform* t, float v);
    static void SetLocalPositionY(engine::Transform* t, float v);
    static void SetLocalPositionZ(engine::Transform* t, float v);
    static void AddLocalPositionX(engine::Transform* t, float d);
    static void AddLocalPositionY(engine::Transform* t, float d);
    static void AddLocalPositionZ(engine::Transform* t, float d);
    static void SetLocalScaleX(engine::Transform* t, float v);
    static void SetLocalScaleY(engine::Transform* t, float v);
    static void SetLocalScaleZ(engine::Transform* t, float v);
    static void AddLocalScaleX(engine::Transform* t, float d);
    static void AddLocalScaleY(engine::Transform* t, float d);
    static void AddLocalScaleZ(engine::Transform* t, float d);
    /// Turns about the vertical axis towards a point of the ground plane; a point straight above or below does
    /// nothing.
    static void LookAt2D(engine::Transform* t, engine::Vector2 point);
    /// Names from the root down to t joined by "/"; "null transform" for none.
    static std::string GetTransformHierarchyPath(engine::Transform* t);
    /// Appends the option to the dropdown's list, as the dropdown's own AddOption does; nothing without one.
    static void AddOption(engine::Dropdown* dropdown, engine::OptionData option) {
        if (dropdown) dropdown->AddOption(std::move(option));
    }
    /// The rectangle in world units (size delta times lossy scale, placed by the pivot at the world position).
    static engine::Rect WorldRect(engine::RectTransform* rt);
    /// Overlap of the two world rectangles; with allowInverse negative sizes are accepted.
    static bool Overlaps(engine::RectTransform* a, engine::RectTransform* b, bool allowInverse = false);
    /// Overlap by centre and local size, rect1 widened by `offset` on its left and bottom; touching is separate.
    static bool IsRectTransformOverlap(engine::RectTransform* rect1, engine::RectTransform* rect2, float offset);
};

/// The test behind IsRectTransformOverlap, on centres and sizes.
bool CentredRectsOverlap(engine::Vector2 c1, engine::Vector2 s1, engine::Vector2 c2, engine::Vector2 s2, float offset);
/// Rectangle overlap where a negative width or height is first turned round (allowInverse).
bool RectsOverlap(engine::Rect a, engine::Rect b, bool allowInverse);

template <class C>
void EngineExtension::Describe(C& c) {
    c.Static("GetOrAddComponent", static_cast<engine::Component* (*)(engine::SceneObject*, const engine::ClassInfo&)>(
                                      &EngineExtension::GetOrAddComponent));
    c.Static("InScene", &EngineExtension::InScene);
    c.Static("SetLayerRecursively", &EngineExtension::SetLayerRecursively);
    c.Static("ToVector2", &EngineExtension::ToVector2);
    c.Static("ToVector3", static_cast<engine::Vector3 (*)(engine::Vector2)>(&EngineExtension::ToVector3));
    c.Static("ToVector3", static_cast<engine::Vector3 (*)(engine::Vector2, float)>(&EngineExtension::ToVector3));
    c.Static("SetPositionX", &EngineExtension::SetPositionX);
    c.Static("SetPositionY", &EngineExtension::SetPositionY);
    c.Static("SetPositionZ", &EngineExtension::SetPositionZ);
    c.Static("AddPositionX", &EngineExtension::AddPositionX);
    c.Static("AddPositionY", &EngineExtension::AddPositionY);
    c.Static("AddPositionZ", &EngineExtension::AddPositionZ);
    c.Static("SetLocalPositionX", &EngineExtension::SetLocalPositionX);
    c.Static("SetLocalPositionY", &EngineExtension::SetLocalPositionY);
    c.Static("SetLocalPositionZ", &EngineExtension::SetLocalPositionZ);
    c.Static("AddLocalPositionX", &EngineExtension::AddLocalPositionX);
    c.Static("AddLocalPositionY", &EngineExtension::AddLocalPositionY);
    c.Static("AddLocalPositionZ", &EngineExtension::AddLocalPositionZ);
    c.Static("SetLocalScaleX", &EngineExtension::SetLocalScaleX);
    c.Static("SetLocalScaleY", &EngineExtension::SetLocalScaleY);
    c.Static("SetLocalScaleZ", &EngineExtension::SetLocalScaleZ);
    c.Static("AddLocalScaleX", &EngineExtension::AddLocalScaleX);
    c.Static("AddLocalScaleY", &EngineExtension::AddLocalScaleY);
    c.Static("AddLocalScaleZ", &EngineExtension::AddLocalScaleZ);
    c.Static("LookAt2D", &EngineExtension::LookAt2D);
    c.Static("GetTransformHierarchyPath", &EngineExtension::GetTransformHierarchyPath);
    c.Static("AddOption", &EngineExtension::AddOption);
    c.Static("WorldRect", &EngineExtension::WorldRect);
    c.Static("Overlaps", &EngineExtension::Overlaps, engine::Defaults(false));
    c.Static("IsRectTransformOverlap", &EngineExtension::IsRectTransformOverlap);
}

}  // namespace vantor
