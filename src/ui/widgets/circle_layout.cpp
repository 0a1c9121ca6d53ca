/*
 * Lays items out on an arc by turning each about z and pushing its first child outwards. SetCircle
 * collects the usable items, gets their angles from CircleAngles and applies them; the child
 * setters then adjust the first children alone.
 */
#include "ui/widgets/circle_layout.h"

#include "engine/scene/scene_object.h"

namespace vantor {

std::vector<float> CircleAngles(int n, float distance, bool clockwise, float& rotation) {
    std::vector<float> out;
    if (n <= 0) return out;
    // Beyond 200 the caller's rotation is overwritten according to the count and stays so
    // afterwards; a single item leaves it alone.
    if (distance > 200) {
        if (n == 2) {
            rotation = 60;
        } else if (n == 3) {
            rotation = 90;
        } else if (n >= 4) {
            rotation = 120;
        }
    }
    const float nf = static_cast<float>(n);
    // For three items, rotation 180 and clockwise, the base is (180 - 120) * -0.5 - 90 = -120,
    // giving -120, -180 and -240.
    const float base = (180 - rotation / nf * (nf - 1)) * -0.5f - 90;
    const float dir = clockwise ? 1.f : -1.f;
    for (int k = 0; k < n; ++k) out.push_back(base - dir * rotation * static_cast<float>(k) / nf);
    return out;
}

void CircleLayout::SetCircle() {
    if (ctrTrans.empty()) return;
    std::vector<engine::Transform*> items;
    for (auto& r : ctrTrans) {
        auto* t = r.Get();
        if (!t) continue;
        if (ignoreHideTran && !t->sceneObject()->activeSelf()) continue;
        items.push_back(t);
    }
    // Only collected items count, so hidden ones leave no gap when they are ignored.
    auto angles = CircleAngles(static_cast<int>(items.size()), distance, clockwise, rotation);
    for (std::size_t k = 0; k < items.size(); ++k) {
        auto* t = items[k];
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale({1, 1, 1});
        t->SetLocalEulerAngles({0, 0, angles[k]});
        // The offset is in the item's turned space: at -180 degrees the child sits below the
        // centre.
        if (t->childCount() > 0) t->GetChild(0)->SetLocalPosition({0, distance, 0});
    }
}

namespace {
template <class F>
void ForEachFirstChild(const std::vector<engine::Ref<engine::Transform>>& items, F&& fn) {
    for (auto& r : items)
        if (auto* t = r.Get(); t && t->childCount() > 0) fn(*t->GetChild(0));
}
}  // namespace

void CircleLayout::SetChildScale(engine::Vector3 value) {
    ForEachFirstChild(ctrTrans, [&](engine::Transform& c) { c.SetLocalScale(value); });
}
void CircleLayout::SetChildRotation(engine::Vector3 value) {
    ForEachFirstChild(ctrTrans, [&](engine::Transform& c) { c.SetLocalEulerAngles(value); });
}
void CircleLayout::SetChildWorldRotation(engine::Vector3 value) {
    ForEachFirstChild(ctrTrans, [&](engine::Transform& c) { c.SetEulerAngles(value); });
}

void CircleLayout::FillTransArrBySibling() {
    ctrTrans.clear();
    for (auto* c : transform()->children()) ctrTrans.emplace_back(c);
}

}  // namespace vantor
