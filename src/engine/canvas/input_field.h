#pragma once
// A field of editable text. A click focuses it; while focused it takes typed text, Backspace deletes the last
// character, Return ends a single-line edit (a multi-line field of newlines takes it as a line feed), and Escape or
// a press outside ends the edit. Its text component shows the text (stars for a password) with a blinking caret;
// the placeholder shows while the text is empty.
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "engine/core/event.h"

namespace engine {

/// What a field accepts.
enum class InputContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
};

/// The text after typing `typed` at the end of `text`, filtered by the content type and cut at `limit` characters
/// (0: no limit). A single-line field drops line feeds.
std::string AppendTyped(const std::string& text, const std::string& typed, InputContentType type, int limit,
                        bool multiLine);

class InputField : public Selectable, public IPointerClickHandler {
    VANTOR_CLASS(InputField, Selectable, "Engine.InputField")

  public:
    enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    void Start() override { UpdateLabel(); }
    void Update() override;
    void OnDisable() override;

    const std::string& text() const { return text_; }
    /// Replaces the text (filtered and cut as typed text is); raises onValueChanged when it changes.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    /// Ends the edit, raising onEndEdit.
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

  private:
    void Set(const std::string& t, bool notify);
    void UpdateLabel();
    std::string text_;
    bool focused_ = false;
    bool caretShown_ = false;
    double focusedAt_ = 0;
    std::int64_t focusedFrame_ = -1;
};

template <class C>
void InputField::Describe(C& c) {
    c.Field("text", &InputField::text_).NotScripted();  // scripts go through the setter, which shows it
    c.Field("textComponent", &InputField::textComponent);
    c.Field("placeholder", &InputField::placeholder);
    c.Field("characterLimit", &InputField::characterLimit);
    c.Field("contentType", &InputField::contentType);
    c.Field("lineType", &InputField::lineType);
    c.Field("readOnly", &InputField::readOnly);
    c.Field("caretBlinkRate", &InputField::caretBlinkRate);
    c.Property("text", &InputField::text, &InputField::SetText);
    c.Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
    c.Property("isFocused", &InputField::isFocused);
    c.Method("ActivateInputField", &InputField::ActivateInputField);
    c.Method("DeactivateInputField", &InputField::DeactivateInputField);
    c.Event("onValueChanged", &InputField::onValueChanged);
    c.Event("onEndEdit", &InputField::onEndEdit);
    c.Enum("ContentType", {{"Standard", 0},
                           {"Autocorrected", 1},
                           {"IntegerNumber", 2},
                           {"DecimalNumber", 3},
                           {"Alphanumeric", 4},
                           {"Name", 5},
                           {"EmailAddress", 6},
                           {"Password", 7},
                           {"Pin", 8}});
    c.Enum("LineType", {{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}});
}

}  // namespace engine
