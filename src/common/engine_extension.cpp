/*
 * Adds null-tolerant helpers for scene objects, transforms and rectangles: a null object makes a
 * setter do nothing and a query return a null, false, empty or placeholder result. The single-axis
 * setters all pass through Change, which reads a whole vector, alters one component and writes it
 * back. The two overlap queries measure differently: Overlaps compares scaled, pivot-placed
 * rectangles from WorldRect, while IsRectTransformOverlap compares unscaled sizes around the
 * positions.
 */
#include "common/engine_extension.h"

#include <vector>

#include "engine/scene/scene.h"

namespace vantor {

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

engine::Component* EngineExtension::GetOrAddComponent(engine::SceneObject* obj, const engine::ClassInfo& type) {
    if (!obj) return nullptr;
    if (auto* c = obj->GetComponent(type)) return c;
    return obj->AddComponent(type);
}

bool EngineExtension::InScene(engine::SceneObject* obj) {
    // An object whose scene has an empty active path counts as not in a scene.
    return obj && !obj->scene().activeScenePath().empty();
}

void EngineExtension::SetLayerRecursively(engine::SceneObject* obj, int layer) {
    if (!obj) return;
    obj->SetLayer(layer);
    for (auto* child : obj->transform()->children()) SetLayerRecursively(child->sceneObject(), layer);
}

namespace {

// One component of a vector member of the transform replaced, or moved by a delta.
template <int Axis, Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
void Change(Transform* t, float v, bool add) {
    if (!t) return;
    // Works on a copy, so nothing changes until the setter receives the full vector. For (1, 2,
    // 3), Axis 1 and v = 5, adding gives (1, 7, 3) and replacing gives (1, 5, 3).
    Vector3 p = (t->*Get)();
    p[Axis] = add ? p[Axis] + v : v;
    (t->*Set)(p);
}
// These three wrappers fix the getter and setter as a pair, so a value read in world space is
// never written back as a local one.
template <int Axis>
void SetWorld(Transform* t, float v, bool add) {
    Change<Axis, &Transform::position, &Transform::SetPosition>(t, v, add);
}
template <int Axis>
void SetLocal(Transform* t, float v, bool add) {
    Change<Axis, &Transform::localPosition, &Transform::SetLocalPosition>(t, v, add);
}
template <int Axis>
void SetScale(Transform* t, float v, bool add) {
    Change<Axis, &Transform::localScale, &Transform::SetLocalScale>(t, v, add);
}

}  // namespace

void EngineExtension::SetPositionX(Transform* t, float v) {
    SetWorld<0>(t, v, false);
}
void EngineExtension::SetPositionY(Transform* t, float v) {
    SetWorld<1>(t, v, false);
}
void EngineExtension::SetPositionZ(Transform* t, float v) {
    SetWorld<2>(t, v, false);
}
void EngineExtension::AddPositionX(Transform* t, float d) {
    SetWorld<0>(t, d, true);
}
void EngineExtension::AddPositionY(Transform* t, float d) {
    SetWorld<1>(t, d, true);
}
void EngineExtension::AddPositionZ(Transform* t, float d) {
    SetWorld<2>(t, d, true);
}
void EngineExtension::SetLocalPositionX(Transform* t, float v) {
    SetLocal<0>(t, v, false);
}
void EngineExtension::SetLocalPositionY(Transform* t, float v) {
    SetLocal<1>(t, v, false);
}
void EngineExtension::SetLocalPositionZ(Transform* t, float v) {
    SetLocal<2>(t, v, false);
}
void EngineExtension::AddLocalPositionX(Transform* t, float d) {
    SetLocal<0>(t, d, true);
}
void EngineExtension::AddLocalPositionY(Transform* t, float d) {
    SetLocal<1>(t, d, true);
}
void EngineExtension::AddLocalPositionZ(Transform* t, float d) {
    SetLocal<2>(t, d, true);
}
void EngineExtension::SetLocalScaleX(Transform* t, float v) {
    SetScale<0>(t, v, false);
}
void EngineExtension::SetLocalScaleY(Transform* t, float v) {
    SetScale<1>(t, v, false);
}
void EngineExtension::SetLocalScaleZ(Transform* t, float v) {
    SetScale<2>(t, v, false);
}
// The delta is added, not multiplied: a scale of 1 with d = 0.5 becomes 1.5, and with d = 1
// becomes 2.
void EngineExtension::AddLocalScaleX(Transform* t, float d) {
    SetScale<0>(t, d, true);
}
void EngineExtension::AddLocalScaleY(Transform* t, float d) {
    SetScale<1>(t, d, true);
}
void EngineExtension::AddLocalScaleZ(Transform* t, float d) {
    SetScale<2>(t, d, true);
}

void EngineExtension::LookAt2D(Transform* t, Vector2 point) {
    if (!t) return;
    Vector3 dir = Vector3(point.x, 0, point.y) - t->position();
    // Dropping the height difference keeps the target level with the object, so it turns without
    // tilting. From (1, 5, 1) towards point (4, 5), dir becomes (3, 0, 4) and the target is (1.6,
    // 5, 1.8).
    dir.y = 0;
    // A zero vector cannot be normalized; written as a negated test, this also stops a NaN length.
    if (!(glm::length(dir) > 0)) return;
    t->LookAt(t->position() + glm::normalize(dir), {0, 1, 0});
}

std::string EngineExtension::GetTransformHierarchyPath(Transform* t) {
    if (!t) return "null transform";
    std::vector<const std::string*> names;
    // Collects pointers to the names from t upwards, so the loop below reads them backwards: C, B,
    // A becomes "A/B/C", and a root alone gives its bare name.
    for (auto* p = t; p; p = p->parent()) names.push_back(&p->name());
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) out += '/';
        out += **it;
    }
    return out;
}

engine::Rect EngineExtension::WorldRect(engine::RectTransform* rt) {
    if (!rt) return {};
    Vector3 scale = rt->transform()->lossyScale();
    Vector3 pos = rt->transform()->position();
    float w = rt->sizeDelta().x * scale.x;
    float h = rt->sizeDelta().y * scale.y;
    // The position marks the pivot, so the corner lies back by the pivot's share of the size. Size
    // delta (100, 50), scale 2, pivot (0.5, 0.5) and position (10, 20) give x = -90, y = -30, 200
    // wide and 100 high. A negative scale can make the size negative.
    return {pos.x - w * rt->pivot().x, pos.y - h * rt->pivot().y, w, h};
}

bool RectsOverlap(engine::Rect a, engine::Rect b, bool allowInverse) {
    if (allowInverse) {
        auto turn = [](engine::Rect& r) {
            if (r.width < 0) {
                // The edge moves before the sign flips, which keeps the same area: x = 10 with
                // width -4 becomes x = 6 with width 4.
                r.x += r.width;
                r.width = -r.width;
            }
            if (r.height < 0) {
                r.y += r.height;
                r.height = -r.height;
            }
        };
        turn(a);
        turn(b);
    }
    return a.Overlaps(b);
}

bool EngineExtension::Overlaps(engine::RectTransform* a, engine::RectTransform* b, bool allowInverse) {
    if (!a || !b) return false;
    return RectsOverlap(WorldRect(a), WorldRect(b), allowInverse);
}

bool CentredRectsOverlap(Vector2 c1, Vector2 s1, Vector2 c2, Vector2 s2, float offset) {
    float l1 = c1.x - s1.x / 2, r1 = c1.x + s1.x / 2, b1 = c1.y - s1.y / 2, t1 = c1.y + s1.y / 2;
    float l2 = c2.x - s2.x / 2, r2 = c2.x + s2.x / 2, b2 = c2.y - s2.y / 2, t2 = c2.y + s2.y / 2;
    // The offset counts only towards rect1's left and bottom, so swapping the rectangles can
    // change the answer. With 10 x 10 sizes, centres (0, 0) and (-11, 0) and offset 2, r2 = -6
    // lies beyond l1 - 2 = -7 and they overlap; swapped, r1 = -6 <= l2 = -5 separates them.
    if (r2 <= l1 - offset) return false;
    if (r1 <= l2) return false;
    if (t1 <= b2) return false;
    if (t2 <= b1 - offset) return false;
    return true;
}

bool EngineExtension::IsRectTransformOverlap(engine::RectTransform* rect1, engine::RectTransform* rect2, float offset) {
    if (!rect1 || !rect2) return false;
    auto centre = [](engine::RectTransform* r) {
        Vector3 p = r->transform()->position();
        return Vector2(p.x, p.y);
    };
    auto size = [](engine::RectTransform* r) {
        engine::Rect rr = r->rect();
        return Vector2(rr.width, rr.height);
    };
    return CentredRectsOverlap(centre(rect1), size(rect1), centre(rect2), size(rect2), offset);
}

}  // namespace vantor
