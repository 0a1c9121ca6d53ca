#pragma once
// Fans items out on an arc around the centre: each item turns about z and its first child sits `distance` out.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace vantor {

class CircleLayout : public engine::Component {
    VANTOR_CLASS(CircleLayout, engine::Component, "CircleLayout")

  public:
    void SetCircle();
    void SetChildScale(engine::Vector3 value);
    void SetChildRotation(engine::Vector3 value);
    void SetChildWorldRotation(engine::Vector3 value);
    /// The items become the object's children in sibling order.
    void FillTransArrBySibling();

    std::vector<engine::Ref<engine::Transform>> ctrTrans;
    float distance = 0;
    bool clockwise = true;
    bool ignoreHideTran = true;
    float rotation = 180;
};

/// The z angles of n laid-out items; `rotation` is widened for far arcs (stored back), as the layout does.
std::vector<float> CircleAngles(int n, float distance, bool clockwise, float& rotation);

template <class C>
void CircleLayout::Describe(C& c) {
    c.Method("SetCircle", &CircleLayout::SetCircle);
    c.Method("SetChildScale", &CircleLayout::SetChildScale);
    c.Method("SetChildRotation", &CircleLayout::SetChildRotation);
    c.Method("SetChildWorldRotation", &CircleLayout::SetChildWorldRotation);
    c.Method("FillTransArrBySibling", &CircleLayout::FillTransArrBySibling);
    c.Field("ctrTrans", &CircleLayout::ctrTrans);
    c.Field("distance", &CircleLayout::distance);
    c.Field("clockwise", &CircleLayout::clockwise);
    c.Field("ignoreHideTran", &CircleLayout::ignoreHideTran);
    c.Field("rotation", &CircleLayout::rotation);
}

}  // namespace vantor
