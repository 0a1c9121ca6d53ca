#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy. Left-handed: x right, y up,
// z forward. Euler angles are degrees, applied about z, then x, then y.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace engine {

class Transform : public Component {
    VANTOR_CLASS(Transform, Component, "Engine.Transform")

  public:
    Transform* parent() const { return parent_; }
    /// Moves under another parent (null: to the root). With worldPositionStays the world placement is kept.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// The descendant at a "/"-separated path of names, or null.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 e);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 e);
    glm::vec3 lossyScale() const;

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    const glm::mat4& localToWorldMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    glm::vec3 TransformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }

    void Translate(glm::vec3 d, bool world = false);
    void Rotate(glm::vec3 euler, bool world = false);
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    /// Raised after this transform or one of its ancestors moved (listeners: rectangles, cameras).
    std::uint64_t changeCount() const { return changes_; }

    /// Euler angles (degrees, z then x then y) to a rotation, and back in [0, 360).
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat q);

    void OnDestroy() override;

  protected:
    /// Called when the placement of this transform changed (itself or an ancestor).
    virtual void OnTransformChanged() {}
    /// Called after the parent changed.
    virtual void OnParentChanged() {}

  private:
    void MarkDirty();
    void RemoveChild(Transform* child);
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1};
    mutable bool dirty_ = true;
    std::uint64_t changes_ = 0;
};

template <class C>
void Transform::Describe(C& c) {
    c.Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p, true); });
    c.Method("SetParent", &Transform::SetParent, Defaults(true));
    c.Property("childCount", &Transform::childCount);
    c.Method("GetChild", &Transform::GetChild);
    c.Method("Find", &Transform::Find);
    c.Method("GetSiblingIndex", &Transform::GetSiblingIndex);
    c.Method("SetSiblingIndex", &Transform::SetSiblingIndex);
    c.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
    c.Method("SetAsLastSibling", &Transform::SetAsLastSibling);
    c.Method("IsChildOf", &Transform::IsChildOf);
    c.Property("root", &Transform::root);
    c.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    c.Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation);
    c.Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
    c.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
    c.Property("position", &Transform::position, &Transform::SetPosition);
    c.Property("rotation", &Transform::rotation, &Transform::SetRotation);
    c.Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles);
    c.Property("lossyScale", &Transform::lossyScale);
    c.Property("right", &Transform::right);
    c.Property("up", &Transform::up);
    c.Property("forward", &Transform::forward);
    c.Method("TransformPoint", &Transform::TransformPoint);
    c.Method("InverseTransformPoint", &Transform::InverseTransformPoint);
    c.Method("TransformDirection", &Transform::TransformDirection);
    c.Method("InverseTransformDirection", &Transform::InverseTransformDirection);
    c.Method("Translate", &Transform::Translate, Defaults(false));
    c.Method("Rotate", &Transform::Rotate, Defaults(false));
    c.Method("LookAt", &Transform::LookAt, Defaults(glm::vec3(0, 1, 0)));
}

}  // namespace engine
