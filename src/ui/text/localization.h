#pragma once
// Localised texts and pictures: a text shows prefix + the current language's text of its key + suffix; a picture
// loads from the per-language sprite bundle; a font can pre-render a fixed set of characters.
#include <functional>
#include <memory>
#include <string>

#include "engine/canvas/image.h"
#include "engine/core/ref.h"
#include "engine/render/font.h"
#include "engine/scene/component.h"

namespace vantor {

class Localization : public engine::Component {
    VANTOR_CLASS(Localization, engine::Component, "Localization")

  public:
    using TextHandleCallback = std::function<std::string(const std::string&)>;
    void Start() override;
    const std::string& textKey() const { return m_TextKey; }
    /// Stores the key and shows its text ("" for an empty key).
    void SetTextKey(const std::string& key);
    /// The trimmed key's text in the current language, through the script filter when one is set.
    std::string HandleText(const std::string& key) const;
    void reload() { SetTextKey(m_TextKey); }

    std::string m_TextKey, m_TextBegin, m_TextEnd;
    TextHandleCallback m_textCallback;

  private:
    void Show(const std::string& text);
};

template <class C>
void Localization::Describe(C& c) {
    c.Method("HandleText", &Localization::HandleText);
    c.Method("reload", &Localization::reload);
    c.Field("m_TextKey", &Localization::m_TextKey);
    c.Field("m_TextBegin", &Localization::m_TextBegin);
    c.Field("m_TextEnd", &Localization::m_TextEnd);
    c.Property("textKey", &Localization::textKey, &Localization::SetTextKey);
    c.Property(
        "textHandle", [](Localization& l) { return l.m_textCallback; },
        [](Localization& l, TextHandleCallback f) { l.m_textCallback = std::move(f); });
}

class LocalizationImage : public engine::Component {
    VANTOR_CLASS(LocalizationImage, engine::Component, "LocalizationImage")

  public:
    using Completed = std::function<void(engine::Object*)>;
    void Start() override;
    void SetSpriteName(const std::string& abName, const std::string& name, Completed onCompleted);
    /// Clears the picture and asks the asset service for the sprite; the later of two requests wins.
    void LoadImage(const std::string& ab);
    void SetImage(const std::shared_ptr<engine::Object>& obj);
    void ReloadImage();
    /// "UI/TPSheetNew/" + stem + language name.
    static std::string BundleFor(const std::string& stem);

    std::string m_ABName, m_SpriteName;
    Completed mOnCompleted;
    bool m_Auto = true;

  private:
    engine::Ref<engine::Image> m_image;
    std::uint64_t request_ = 0;
};

template <class C>
void LocalizationImage::Describe(C& c) {
    c.Method("SetSpriteName", &LocalizationImage::SetSpriteName);
    c.Method("LoadImage", &LocalizationImage::LoadImage);
    c.Method("SetImage", &LocalizationImage::SetImage);
    c.Method("ReloadImage", &LocalizationImage::ReloadImage);
    c.Field("m_Auto", &LocalizationImage::m_Auto);
    c.Field("m_ABName", &LocalizationImage::m_ABName).NotScripted();
    c.Field("m_SpriteName", &LocalizationImage::m_SpriteName).NotScripted();
    c.Property(
        "ABName", [](LocalizationImage& l) { return l.m_ABName; },
        [](LocalizationImage& l, const std::string& v) { l.m_ABName = v; });
    c.Property(
        "SpriteName", [](LocalizationImage& l) { return l.m_SpriteName; },
        [](LocalizationImage& l, const std::string& v) { l.m_SpriteName = v; });
    c.Property(
        "OnCompleted", [](LocalizationImage& l) { return l.mOnCompleted; },
        [](LocalizationImage& l, Completed f) { l.mOnCompleted = std::move(f); });
}

class FixedTextBroken : public engine::Component {
    VANTOR_CLASS(FixedTextBroken, engine::Component, "FixedTextBroken")

  public:
    void Start() override { FixBrokenWord(); }
    /// Puts every character of the built-in list into the font's glyph texture.
    void FixBrokenWord();
    std::shared_ptr<engine::Font> baseFont;
    /// The characters to pre-render (read once for the engine from "config/chinese.txt" under its data path).
    const std::string& chineseTxt() const;
};

template <class C>
void FixedTextBroken::Describe(C& c) {
    c.Method("FixBrokenWord", &FixedTextBroken::FixBrokenWord);
    c.Field("baseFont", &FixedTextBroken::baseFont);
}

}  // namespace vantor
