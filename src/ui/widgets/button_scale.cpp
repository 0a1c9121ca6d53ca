/*
 * Shrinks and shifts an element on pointer down and puts the saved pose back on pointer up. The
 * pressed flag pairs the two, so a second down before the release does not save the shrunken pose.
 */
#include "ui/widgets/button_scale.h"

#include "engine/canvas/button.h"
#include "engine/scene/transform.h"

namespace vantor {

void ButtonScale::Start() {
    curPos = transform()->localPosition();
    curScale = transform()->localScale();
    if (curScale == engine::Vector3(0)) curScale = {1, 1, 1};
}

bool ButtonScale::Interactable() const {
    auto* b = sceneObject()->GetComponent<engine::Button>();
    // An object without a Button counts as interactable.
    return !b || b->interactable();
}

void ButtonScale::OnPointerDown(engine::PointerEventData&) {
    if (!isScale || isPointClick || !Interactable()) return;
    curPos = transform()->localPosition();
    curScale = transform()->localScale();
    // With the defaults, scale 1 becomes 0.98 and y drops by 2.
    transform()->SetLocalScale({scaleX * curScale.x, scaleY * curScale.y, 1});
    transform()->SetLocalPosition({curPos.x - offsetX, curPos.y - offsetY, curPos.z});
    scaleX = scaleY = 1;
    offsetX = offsetY = 0;
    isPointClick = true;
}

void ButtonScale::OnPointerUp(engine::PointerEventData&) {
    if (!isScale || !isPointClick || !Interactable()) return;
    transform()->SetLocalScale(curScale);
    transform()->SetLocalPosition(curPos);
    scaleX = scaleY = 0.98f;
    offsetX = 0;
    offsetY = 2;
    isPointClick = false;
}

}  // namespace vantor
