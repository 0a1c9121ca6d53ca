/*
 * Keeps the position, rotation and scale of each scene object relative to its parent, and derives
 * the world values from them. World setters convert into the parent's space and end in the local
 * setters, which mark the whole subtree dirty; the world matrix is rebuilt only when next asked
 * for. Parent and child links are changed together, so that parent_ and the parent's child list
 * agree. World rotation and scale are not cached but multiplied up the parent chain at each call.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {
// Brings an angle into 0 up to 360: -30 becomes 330. Values within about 0.0001 of a full turn
// become 0, so rounding noise just below zero does not show as 360.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0;
    return r;
}
}  // namespace

glm::quat Transform::FromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z first, then x, then y
}

glm::vec3 Transform::ToEuler(glm::quat q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2) = -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart. z is fixed at 0 and y carries the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) throw std::out_of_range("Transform.GetChild: index out of range");
    return children_[static_cast<std::size_t>(i)];
}

// Walks down one name per "/" part, taking the first child that matches when names repeat. An
// unmatched part gives null. Empty parts stay where they are, so "" returns this transform and
// "a//b" equals "a/b".
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        auto slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        if (part.empty()) {
            next = cur;
        } else {
            for (auto* c : cur->children_) {
                if (c->sceneObject()->name() == part) {
                    next = c;
                    break;
                }
            }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// Counts a transform as a child of itself, which SetParent relies on to refuse p == this. A null
// argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (auto* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    if (p && p->IsChildOf(this))
        throw std::runtime_error("Transform.SetParent: a transform cannot be its own ancestor");
    // The world values are computed through parent_, so they must be read before the links change.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        // Divides the old world scale by the new parent's, per axis: 2 under a parent of 4 becomes
        // a local 0.5. An axis where the parent is 0 gets 0 instead of a division by zero.
        glm::vec3 ps = p ? p->lossyScale() : glm::vec3(1);
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
        localRotation_ = p ? glm::inverse(p->rotation()) * wr : wr;
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    }
    MarkDirty();
    OnParentChanged();
    bool parentActive = p ? p->sceneObject()->activeInHierarchy() : true;
    // The new parent may be inactive, so the activity of the object is worked out again; a root
    // counts as having an active parent.
    sceneObject()->UpdateActiveInHierarchy(parentActive);
}

int Transform::GetSiblingIndex() const {
    // Roots are in no child list, so their index is their place in the scene's list of roots.
    if (!parent_) {
        auto roots = sceneObject()->scene().Roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->transform() == this) return static_cast<int>(i);
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // The index counts the list without this transform, since it was just erased. Moving A to 2 in
    // A, B, C gives B, C, A. SetAsLastSibling passes one too many and relies on this clamp.
    i = std::clamp(i, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + i, this);
    parent_->MarkDirty();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Does not stop at nodes that are already dirty, so every descendant gets its change count and
// hook call each time. The hook runs before the children are marked.
void Transform::MarkDirty() {
    dirty_ = true;
    ++changes_;
    OnTransformChanged();
    for (auto* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(glm::quat q) {
    // Keeps repeated Rotate calls from building up length error.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 e) {
    SetLocalRotation(FromEuler(e));
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1), localScale_);
        // Scale applies first, then rotation, then translation, then the parent. The recursion
        // refreshes dirty ancestors on the way. A clean flag can be trusted after an ancestor
        // moves because MarkDirty reaches down the tree.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(glm::quat q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const {
    return ToEuler(rotation());
}
void Transform::SetEulerAngles(glm::vec3 e) {
    SetRotation(FromEuler(e));
}
// A per-axis product, which cannot express the skew that a rotated child gets under an unevenly
// scaled parent.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1));
}

void Transform::Translate(glm::vec3 d, bool world) {
    if (world) {
        SetPosition(position() + d);
    } else {
        // Only the rotation is applied to d, so the distance moved does not depend on scale.
        SetPosition(position() + rotation() * d);
    }
}

void Transform::Rotate(glm::vec3 euler, bool world) {
    glm::quat q = FromEuler(euler);
    if (world) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // transform's own.
        SetRotation(q * rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-10f) return;  // a zero look direction gives no rotation
    dir = glm::normalize(dir);
    glm::vec3 right = glm::cross(worldUp, dir);
    // worldUp is parallel to the view direction, so the cross product has no usable length.
    // Looking straight up with worldUp on y, right becomes x and up becomes -z.
    if (glm::dot(right, right) < 1e-10f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    glm::vec3 up = glm::cross(dir, right);
    // The columns are the images of x, y and z, so the local z axis ends up pointing at the
    // target.
    glm::mat3 m(right, up, dir);
    SetRotation(glm::quat_cast(m));
}

void Transform::OnDestroy() {
    if (parent_) parent_->RemoveChild(this);
    parent_ = nullptr;
}

// Searched from the end: children are destroyed last first, so a whole family leaves without shifting.
void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.rbegin(), children_.rend(), child);
    // A reverse iterator's base() lies one element further on. For B in A, B, C, it.base() is C
    // and next(it).base() is B, the one to erase. An absent child changes nothing.
    if (it != children_.rend()) children_.erase(std::next(it).base());
}

}  // namespace engine
