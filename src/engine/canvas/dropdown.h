#pragma once
// A drop-down list: a caption shows the chosen option; a click drops a list made from the template (an inactive
// child holding one item with a toggle), one item per option, the chosen one marked by its toggle. Choosing an item
// sets the value and closes the list; so does a click anywhere outside it.
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/render/sprite.h"
#include "engine/scene/store.h"

namespace engine {

class Canvas;

/// One option of a drop-down list: a text and an optional picture. Scripts pass it as {text = ..., image = ...}.
struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;

    template <class C>
    static void Describe(C& c) {
        c.Field("text", &OptionData::text);
        c.Field("image", &OptionData::image);
    }
};

template <>
struct StoreValue<OptionData> {
    static void Read(const Json& j, OptionData& v, LoadContext& ctx);
    static void Write(const OptionData& v, Json& j);
    static void Copy(OptionData& d, const OptionData& s, const CloneMap&) { d = s; }
};

class Dropdown : public Selectable, public IPointerClickHandler {
    VANTOR_CLASS(Dropdown, Selectable, "Engine.Dropdown")

  public:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }

    const std::vector<OptionData>& options() const { return options_; }
    /// Replaces the options; the value is kept within them.
    void SetOptions(std::vector<OptionData> o);
    void AddOption(OptionData o);
    void AddOptions(std::vector<OptionData> o);
    void ClearOptions();

    int value() const { return value_; }
    /// Clamps to the options; raises onValueChanged when the value changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    /// Writes the chosen option into the caption.
    void RefreshShownValue();

    /// Drops the list (nothing without a template or options, or while it is dropped).
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    /// The dropped list's object, while it is dropped.
    SceneObject* list() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;

    Ref<RectTransform> template_;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<Text> itemText;
    Ref<Image> itemImage;
    Event<int> onValueChanged;

  private:
    void Set(int v, bool notify);
    void Choose(int index);
    void AddBlocker(const Canvas& listCanvas);
    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<SceneObject> list_, blocker_;
};

template <class C>
void Dropdown::Describe(C& c) {
    c.Field("template", &Dropdown::template_);
    c.Field("captionText", &Dropdown::captionText);
    c.Field("captionImage", &Dropdown::captionImage);
    c.Field("itemText", &Dropdown::itemText);
    c.Field("itemImage", &Dropdown::itemImage);
    c.Field("options", &Dropdown::options_).NotScripted();  // scripts go through the setter, which shows it
    c.Field("value", &Dropdown::value_).NotScripted();
    c.Property("options", &Dropdown::options, &Dropdown::SetOptions);
    c.Property("value", &Dropdown::value, &Dropdown::SetValue);
    c.Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
    c.Method("AddOption", &Dropdown::AddOption);
    c.Method("AddOptions", &Dropdown::AddOptions);
    c.Method("ClearOptions", &Dropdown::ClearOptions);
    c.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
    c.Method("Show", &Dropdown::Show);
    c.Method("Hide", &Dropdown::Hide);
    c.Property("IsExpanded", &Dropdown::IsExpanded);
    c.Event("onValueChanged", &Dropdown::onValueChanged);
}

}  // namespace engine
