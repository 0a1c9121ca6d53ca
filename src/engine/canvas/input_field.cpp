/*
 * Edits a line or block of text while the field has focus. A click gives focus; Update then turns
 * each frame's keys into a new text, and an outside press, Escape, Enter or disabling the field
 * ends the edit. Typed and assigned text pass through the same filter, AppendTyped, which works on
 * code points while the stored text is UTF-8. UpdateLabel derives the visible label, caret and
 * placeholder from that state and runs before the handlers are called.
 */
#include "engine/canvas/input_field.h"

#include <cmath>

#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

/// Whether `c` may follow `before` in a field of this type.
bool Accepts(InputContentType type, const std::u32string& before, char32_t c, bool multiLine) {
    // Tested before the control characters, since a newline is itself below 0x20.
    if (c == U'\n') {
        return multiLine && type != InputContentType::IntegerNumber && type != InputContentType::DecimalNumber &&
               type != InputContentType::Pin;
    }
    if (c < 0x20 || c == 0x7f) return false;
    switch (type) {
        case InputContentType::IntegerNumber:
            return IsDigit(c) || (c == U'-' && before.empty());
        case InputContentType::DecimalNumber:
            // `before` holds only what was accepted so far: "1-2.3.4" becomes "12.34", losing the
            // late minus and the second point.
            return IsDigit(c) || (c == U'-' && before.empty()) ||
                   (c == U'.' && before.find(U'.') == std::u32string::npos);
        case InputContentType::Pin:
            return IsDigit(c);
        case InputContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        default:
            return true;
    }
}

}  // namespace

std::string AppendTyped(const std::string& text, const std::string& typed, InputContentType type, int limit,
                        bool multiLine) {
    std::u32string out = DecodeUtf8(text);
    for (char32_t c : DecodeUtf8(typed)) {
        if (c == U'\r') c = U'\n';
        // The limit counts code points, and 0 or less means none. Text already over it is kept,
        // but nothing more is added.
        if (limit > 0 && static_cast<int>(out.size()) >= limit) break;
        if (Accepts(type, out, c, multiLine)) out.push_back(c);
    }
    return EncodeUtf8(out);
}

void InputField::Set(const std::string& t, bool notify) {
    // Filtering starts from an empty text, so the first-character rules apply to the new value.
    // The comparison uses the filtered result: "a1" set on a Pin field holding "1" changes nothing
    // and raises no event.
    std::string filtered = AppendTyped({}, t, contentType, characterLimit, lineType != LineType::SingleLine);
    if (filtered == text_) return;
    text_ = std::move(filtered);
    UpdateLabel();
    if (notify) onValueChanged(text_);
}

void InputField::SetText(const std::string& t) {
    Set(t, true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Set(t, false);
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    // Restarts the blink period, so the caret shows at once; UpdateLabel below reads it.
    focusedAt_ = engine().time().unscaledTime;
    focusedFrame_ = engine().time().frameCount;
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again returns at the guard
    // and onEndEdit is not raised twice.
    focused_ = false;
    UpdateLabel();
    onEndEdit(text_);
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    ActivateInputField();
}

void InputField::Update() {
    if (!focused_) return;
    InputState& in = Input::State();
    Ref<InputField> self(this);  // a handler may destroy the field
    // A press elsewhere ends the edit; the press that focused it came before its click.
    if (in.GetMouseButtonDown(0) && engine().time().frameCount != focusedFrame_) {
        Vector3 m = in.mousePosition();
        if (auto* rt = sceneObject()->GetComponent<RectTransform>();
            !rt || !rt->ContainsScreenPoint({m.x, m.y}, rt->EventCamera())) {
            DeactivateInputField();
            return;
        }
    }
    if (in.GetKeyDown(keys::Escape)) {
        DeactivateInputField();
        return;
    }
    if (!readOnly) {
        // Backspace, typing and Enter are gathered in a copy, so one frame raises onValueChanged
        // at most once.
        std::string next = text_;
        if (in.GetKeyDown(keys::Backspace) && !next.empty()) {
            // Decoded first so that a whole code point goes, not the last byte of a longer
            // sequence.
            std::u32string cps = DecodeUtf8(next);
            cps.pop_back();
            next = EncodeUtf8(cps);
        }
        if (!in.inputString().empty())
            next = AppendTyped(next, in.inputString(), contentType, characterLimit, lineType != LineType::SingleLine);
        bool enter = in.GetKeyDown(keys::Return);
        if (enter && lineType == LineType::MultiLineNewline)
            next = AppendTyped(next, "\n", contentType, characterLimit, true);
        if (next != text_) {
            text_ = std::move(next);
            UpdateLabel();
            onValueChanged(text_);
            if (!self) return;
        }
        // Comes after the change event, so handlers get the final text through onValueChanged
        // before onEndEdit.
        if (enter && lineType != LineType::MultiLineNewline) {
            DeactivateInputField();
            return;
        }
    }
    // The caret blinks: shown for the first half of each period.
    bool caret = true;
    if (caretBlinkRate > 0) {
        double period = 1.0 / caretBlinkRate;
        // A rate of 2 gives a period of 0.5: shown from 0 to 0.25, hidden until 0.5. The label is
        // rewritten only when this flips.
        caret = std::fmod(engine().time().unscaledTime - focusedAt_, period) < period / 2;
    }
    if (caret != caretShown_) UpdateLabel();
}

void InputField::UpdateLabel() {
    double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    caretShown_ =
        focused_ && (period <= 0 || std::fmod(engine().time().unscaledTime - focusedAt_, period) < period / 2);
    if (auto* t = textComponent.Get()) {
        std::string shown;
        if (contentType == InputContentType::Password || contentType == InputContentType::Pin) {
            // One star per code point, so an accented letter of two bytes does not show as two.
            shown.assign(DecodeUtf8(text_).size(), '*');
        } else {
            shown = text_;
        }
        if (caretShown_) shown += '|';
        if (shown != t->text()) t->SetText(std::move(shown));
    }
    // Depends on the text alone: an empty field keeps its placeholder even while focused.
    if (auto* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
