/*
 * Scrolls queued messages through a strip, one tween at a time. Update takes the next message once
 * isTweenerComPlete is true; Roll clears that flag and the tween's completion sets it again. With
 * nothing queued or running, Update deactivates the object, and AddMessage activates it again.
 */
#include "ui/text/roll_message.h"

#include "engine/scene/scene_object.h"

namespace vantor {

void RollMessage::Awake() {
    if (auto* t = msgTextObg.Get()) {
        msgTextObgOldPos = t->anchoredPosition();
        msgtext = t->sceneObject()->GetComponent<engine::Text>();
    }
    if (auto* own = sceneObject()->GetComponent<engine::RectTransform>()) markWidth = own->sizeDelta().x;
}

void RollMessage::OnDestroy() {
    if (mytweener) mytweener->Kill();
}

void RollMessage::Update() {
    if (!sceneObject()->activeInHierarchy()) return;
    if (!msgQueue.empty() && isTweenerComPlete) {
        auto msg = std::move(msgQueue.front());
        msgQueue.pop_front();
        Roll(msg);
    }
    if (msgQueue.empty() && isTweenerComPlete && sceneObject()->activeInHierarchy()) sceneObject()->SetActive(false);
}

void RollMessage::Roll(const std::string& msg) {
    sceneObject()->SetActive(true);
    auto* rt = msgTextObg.Get();
    if (msg.empty() || !rt) return;
    float w = 0;
    if (auto* text = msgtext.Get()) {
        text->SetText(msg);
        w = text->preferredWidth();
    }
    rt->SetAnchoredPosition(msgTextObgOldPos);
    // With markWidth 200 and moveSpeed 40, a text 60 wide travels 200 in a time of 5, and one 300
    // wide travels 400 in 10.
    const float travel = RollTravel(w, markWidth);
    isTweenerComPlete = false;
    engine::Ref<RollMessage> self = this;
    mytweener = engine::Tweens::LocalMoveX(rt->transform(), -travel, travel / moveSpeed);
    mytweener->SetUpdate(true).OnComplete([self] {
        if (auto* me = self.Get()) me->isTweenerComPlete = true;
    });
}

void RollMessage::AddMessage(const std::string& msg) {
    msgQueue.push_back(msg);
    if (!sceneObject()->activeSelf()) sceneObject()->SetActive(true);
}

void RollMessage::SetRollSpeed(float speed) {
    // Going from moveSpeed 40 to 80 gives a time scale of 2. moveSpeed itself is unchanged, so the
    // next message starts at the old pace.
    if (!isTweenerComPlete && mytweener && moveSpeed != 0) mytweener->timeScale = speed / moveSpeed;
}

void RollMessage::ClearRoll() {
    msgQueue.clear();
    if (mytweener) mytweener->Kill();
    mytweener.reset();
    if (auto* rt = msgTextObg.Get()) rt->SetAnchoredPosition(msgTextObgOldPos);
    // The killed tween does not complete, so the flag is set here; otherwise Update would take no
    // further message.
    isTweenerComPlete = true;
}

}  // namespace vantor
