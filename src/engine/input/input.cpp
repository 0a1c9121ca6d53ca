/*
 * Collects input events between frames and turns them into a state that holds still for the whole
 * frame. The Inject methods for keys, text, mouse, wheel and touches only append to queue_;
 * InputSystem calls BeginFrame in the BeginFrame stage, which clears the one-frame sets, ages the
 * touches and replays the queue in order. Keys and mouse buttons share held_, down_ and up_, while
 * touches keep their own list, whose first entry also acts as mouse button 0 and the mouse
 * position.
 */
#include "engine/input/input.h"

#include <stdexcept>

namespace engine {

bool Input::multiTouchEnabled = true;

InputState& Input::State() {
    return Engine::Running().Get<InputState>();
}

InputState::InputState(Engine& e) : engine_(e) {}

void InputState::InjectKey(int key, bool down) {
    queue_.push_back({Pending::Key, key, down, {}, {}, {}});
}
void InputState::InjectText(const std::string& t) {
    queue_.push_back({Pending::Text, 0, false, {}, t, {}});
}
void InputState::InjectMouseMove(Vector2 p) {
    queue_.push_back({Pending::Move, 0, false, p, {}, {}});
}
void InputState::InjectMouseButton(int b, bool down, Vector2 p) {
    // BeginFrame does not read the position of a Button event, so the move queued ahead of it is
    // what brings the pointer to p.
    queue_.push_back({Pending::Move, 0, false, p, {}, {}});
    queue_.push_back({Pending::Button, b, down, p, {}, {}});
}
void InputState::InjectWheel(Vector2 d) {
    queue_.push_back({Pending::Wheel, 0, false, d, {}, {}});
}
void InputState::InjectTouch(int id, TouchPhase phase, Vector2 p) {
    queue_.push_back({Pending::TouchEv, id, false, p, {}, phase});
}

void InputState::ReleaseAll() {
    // The ups last until the next BeginFrame clears them. A release event that arrives later finds
    // the key gone from held_ and adds no second up.
    for (int k : held_) up_.insert(k);
    held_.clear();
}

void InputState::BeginFrame(float dt) {
    down_.clear();
    up_.clear();
    text_.clear();
    wheel_ = {0, 0};
    // Touches that ended last frame go now; the rest become stationary until they move.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == static_cast<int>(TouchPhase::Ended) || t.phase == static_cast<int>(TouchPhase::Canceled);
    });
    for (auto& t : touches_) {
        t.phase = static_cast<int>(TouchPhase::Stationary);
        t.deltaPosition = {0, 0};
        t.deltaTime = dt;
    }
    lastMouse_ = mouse_;
    auto queue = std::move(queue_);
    // A moved-from vector has no guaranteed content, so it is emptied before held-back events may
    // be put into it.
    queue_.clear();
    double now = engine_.time().unscaledTime;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        auto& ev = queue[i];
        if (EndsATouchBegunThisFrame(ev)) {
            // A tap quicker than a frame: its touch begins in this frame and ends in the next, so that every
            // reader sees the press. What came after it waits with it, in order.
            queue_.assign(std::make_move_iterator(queue.begin() + static_cast<std::ptrdiff_t>(i)),
                          std::make_move_iterator(queue.end()));
            break;
        }
        switch (ev.kind) {
            case Pending::Key:
            case Pending::Button: {
                // Button 1 becomes 323 + 1 = 324, which is Mouse1, so buttons also count for
                // anyKey and GetKey.
                int k = ev.kind == Pending::Button ? keys::Mouse0 + ev.code : ev.code;
                if (ev.down) {
                    // A repeated down for a held key is not a new press, and a release without a
                    // press is ignored. Down and up in one frame fill both down_ and up_ but leave
                    // the key not held.
                    if (held_.insert(k).second) down_.insert(k);
                } else if (held_.erase(k)) {
                    up_.insert(k);
                }
                if (ev.kind == Pending::Button) mouseSeen_ = true;
                break;
            }
            case Pending::Text:
                text_ += ev.text;
                break;
            case Pending::Move:
                mouse_ = ev.pos;
                mouseSeen_ = true;
                break;
            case Pending::Wheel:
                wheel_ += ev.pos;
                break;
            case Pending::TouchEv: {
                auto phase = ev.phase;
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == ev.code; });
                if (phase == TouchPhase::Began) {
                    if (it != touches_.end()) break;
                    Touch t;
                    t.fingerId = ev.code;
                    t.position = t.rawPosition = ev.pos;
                    t.phase = static_cast<int>(TouchPhase::Began);
                    // Taps within 0.3 s of the last one raise the tap count.
                    static constexpr double kTapWindow = 0.3;
                    // Touches beginning at 1.0, 1.25 and 1.5 s get tap counts 1, 2 and 3; one at
                    // 2.0 s clears the list and gets 1.
                    if (!tapTimes_.empty() && now - tapTimes_.back() <= kTapWindow) {
                        t.tapCount = static_cast<int>(tapTimes_.size()) + 1;
                    } else {
                        tapTimes_.clear();
                    }
                    tapTimes_.push_back(static_cast<float>(now));
                    // Appending keeps the list in order of beginning, so front() is the oldest
                    // touch and the next one takes over as the mouse when it is removed.
                    touches_.push_back(t);
                } else if (it != touches_.end()) {
                    // Several moves in a frame add up: x going from 10 to 14 to 17 gives 4 + 3 =
                    // 7.
                    it->deltaPosition += ev.pos - it->position;
                    it->position = ev.pos;
                    // A touch that begins and moves in one frame stays Began, so readers do not
                    // miss its start and EndsATouchBegunThisFrame still recognises it.
                    if (phase == TouchPhase::Moved && it->phase != static_cast<int>(TouchPhase::Began))
                        it->phase = static_cast<int>(TouchPhase::Moved);
                    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
                        it->phase = static_cast<int>(phase);
                }
                break;
            }
        }
    }
    // The first touch is also the mouse: button 0, and the pointer's position.
    if (!touches_.empty()) mouse_ = touches_.front().position;
    // Computed after the touch has set mouse_, so the mouse axes follow the finger as well.
    mouseDelta_ = mouse_ - lastMouse_;
}

// Began can only mean this frame, because BeginFrame has already set every older touch to
// Stationary.
bool InputState::EndsATouchBegunThisFrame(const Pending& ev) const {
    if (ev.kind != Pending::TouchEv || (ev.phase != TouchPhase::Ended && ev.phase != TouchPhase::Canceled))
        return false;
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == ev.code; });
    return it != touches_.end() && it->phase == static_cast<int>(TouchPhase::Began);
}

// The first touch is button 0: held while it lasts, down in its first frame, up in its last (where it no longer
// counts as held, as a released mouse button does not).
bool InputState::GetMouseButton(int b) const {
    // Relies on the order of TouchPhase: Began, Moved and Stationary (0 to 2) lie below Ended and
    // Canceled (3 and 4).
    if (b == 0 && !touches_.empty() && touches_.front().phase < static_cast<int>(TouchPhase::Ended)) return true;
    return GetKey(keys::Mouse0 + b);
}
bool InputState::GetMouseButtonDown(int b) const {
    if (b == 0 && !touches_.empty() && touches_.front().phase == static_cast<int>(TouchPhase::Began)) return true;
    return GetKeyDown(keys::Mouse0 + b);
}
bool InputState::GetMouseButtonUp(int b) const {
    if (b == 0 && !touches_.empty() && touches_.front().phase >= static_cast<int>(TouchPhase::Ended)) return true;
    return GetKeyUp(keys::Mouse0 + b);
}

float InputState::GetAxis(const std::string& name) const {
    if (name == "Mouse X") return mouseDelta_.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return wheel_.y * 0.1f;
    // Opposite keys cancel out: the left arrow with 'd' gives 1 - 1 = 0. Two keys for the same
    // side still give 1.
    auto pair = [&](int neg1, int neg2, int pos1, int pos2) {
        return (GetKey(pos1) || GetKey(pos2) ? 1.f : 0.f) - (GetKey(neg1) || GetKey(neg2) ? 1.f : 0.f);
    };
    if (name == "Horizontal") return pair(keys::LeftArrow, 'a', keys::RightArrow, 'd');
    if (name == "Vertical") return pair(keys::DownArrow, 's', keys::UpArrow, 'w');
    throw std::runtime_error("Input Axis " + name + " is not set up");
}

Touch InputState::GetTouch(int i) const {
    if (i < 0 || i >= touchCount()) throw std::out_of_range("Index out of bounds.");
    return touches_[static_cast<std::size_t>(i)];
}

void InputSystem::OnFrame(FrameStage s) {
    if (s == FrameStage::BeginFrame) engine_.Get<InputState>().BeginFrame(engine_.time().unscaledDeltaTime);
}

void InputSystem::Install(Engine& e) {
    // A second system would run BeginFrame twice a frame and clear down_ and up_ before anyone
    // read them.
    if (!e.FindSystem<InputSystem>()) e.AddSystem(std::make_shared<InputSystem>(e));
}

}  // namespace engine
