#pragma once
// A marquee: queued messages scroll through the strip one after another; the strip hides itself when the queue is
// empty.
#include <deque>
#include <memory>
#include <string>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace vantor {

class RollMessage : public engine::Component {
    VANTOR_CLASS(RollMessage, engine::Component, "RollMessage")

  public:
    void Awake() override;
    void Start() override { isTweenerComPlete = true; }
    void Update() override;
    void OnDestroy() override;
    void AddMessage(const std::string& msg);
    /// Scales the running scroll to this speed.
    void SetRollSpeed(float speed);
    /// Empties the queue and stops the scroll at once (without completing it).
    void ClearRoll();

    engine::Ref<engine::RectTransform> msgTextObg;
    bool isTweenerComPlete = true;
    float moveSpeed = 40;

  private:
    void Roll(const std::string& msg);
    engine::Vector2 msgTextObgOldPos{0};
    float markWidth = 0;
    engine::Ref<engine::Text> msgtext;
    std::shared_ptr<engine::Tween> mytweener;
    std::deque<std::string> msgQueue;
};

/// How far a message of width w travels through a strip of width mark.
inline float RollTravel(float w, float mark) {
    return w < mark / 2 ? mark : w + mark / 2;
}

template <class C>
void RollMessage::Describe(C& c) {
    c.Method("AddMessage", &RollMessage::AddMessage);
    c.Method("SetRollSpeed", &RollMessage::SetRollSpeed);
    c.Method("ClearRoll", &RollMessage::ClearRoll);
    c.Field("msgTextObg", &RollMessage::msgTextObg);
    c.Field("isTweenerComPlete", &RollMessage::isTweenerComPlete);
    c.Field("moveSpeed", &RollMessage::moveSpeed);
}

}  // namespace vantor
