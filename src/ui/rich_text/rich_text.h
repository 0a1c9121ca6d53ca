#pragma once
// The rich-text component: an interface text whose markup (colours, sizes, styles, decorations, links, emotes and
// icons) is scanned once per text and laid out glyph by glyph. Glyphs and decorations are one mesh drawn with the
// font's texture; pictures are child objects, recreated after every mesh; a tap on a link calls the scripts with
// the link's argument.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/delegate_util.h"
#include "engine/canvas/text.h"
#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_events.h"
#include "engine/render/sprite.h"
#include "script/function.h"
#include "ui/rich_text/rich_text_layout.h"

namespace vantor {

class RichText : public engine::Text,
                 public engine::IPointerClickHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IBeginDragHandler,
                 public engine::IEndDragHandler {
    VANTOR_CLASS(RichText, engine::Text, "RichText")

  public:
    /// One entry of the picture cache: the sprite once it is known, and the slot size.
    struct AssetData {
        std::shared_ptr<engine::Sprite> obj;
        float width = 0.0f;
        float height = 0.0f;
    };
    /// A picture slot of the current lines and the object that shows it.
    struct Picture {
        RichTextPictureSlot slot;
        float z = 0.0f;
        std::shared_ptr<engine::Sprite> obj;
        engine::Ref<engine::SceneObject> preObj;
    };

    /// Load-key formats shared by every rich text of an engine; the scripts may change them.
    static inline engine::PerEngine<std::string> emotePngPathFormat{RichTextKeyFormats{}.emotePngPathFormat};
    static inline engine::PerEngine<std::string> animEmotePrefabPathFormat{
        RichTextKeyFormats{}.animEmotePrefabPathFormat};
    static inline engine::PerEngine<std::string> cIconPngPathFormat{RichTextKeyFormats{}.cIconPngPathFormat};
    static RichTextKeyFormats keyFormats() {
        return {emotePngPathFormat, animEmotePrefabPathFormat, cIconPngPathFormat};
    }
    /// Name of the optional child whose height sets the picture size.
    static constexpr const char* kRefHeightGoName = "RichTextRefHeightGo";

    RichText();
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Properties the scripts reach.
    const std::string& GetText() const { return text(); }
    void SetRichText(std::string value);
    const std::string& lastText() const { return m_lastText; }
    float preWidth() const { return m_PreWidth; }
    void SetPreWidth(float v);
    float preHeight() const { return m_PreHeight; }
    void SetPreHeight(float v);
    float lineHeght() const { return m_LineHeght; }
    void SetLineHeght(float v);
    float offCharX() const { return m_OffCharX; }
    void SetOffCharX(float v);
    std::int32_t maxChars() const { return m_MaxChars; }
    void SetMaxChars(std::int32_t v) { m_MaxChars = std::max(v, 0); }
    bool isAutoAdaptiveWidthHeight() const { return m_IsAutoAdaptiveWidthHeight; }
    void SetAutoAdaptiveWidthHeight(bool v);
    bool isCustomWidthToNewLine() const { return m_IsCustomWidthToNewLine; }
    void SetCustomWidthToNewLineOn(bool v);
    float customWidthToNewLine() const { return m_CustomWidthToNewLine; }
    void SetCustomWidthToNewLine(float v);
    bool isNeedOutLine() const { return m_IsNeedOutLine; }
    void SetNeedOutLine(bool v);
    engine::Color outLineColor() const { return m_OutLineColor; }
    void SetOutLineColor(engine::Color c);
    /// The engine text's rich-text switch; a change lays out again with the markup of the last parse.
    bool enableRichText() const { return supportRichText; }
    void SetEnableRichText(bool on);
    float richPreferredWidth() const { return m_PreferredWidth; }
    float richPreferredHeight() const { return m_PreferredHeight; }
    /// The font's texture, else the material's main texture.
    engine::Texture* mainTexture() const override;

    /// Sets onLinkClick to call `func` (none for an empty function).
    void SetOnClickEvent(const script::LuaFunction& func);
    void CalculateLayoutInputHorizontal() {}
    void CalculateLayoutInputVertical() {}
    /// Sets the rectangle's size delta.
    void ResizeText(engine::Vector2 size);

    // Pointer events: a tap on a link calls onLinkClick unless a drag is under way.
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}
    void OnBeginDrag(engine::PointerEventData&) override { m_IsDrag = true; }
    void OnEndDrag(engine::PointerEventData&) override { m_IsDrag = false; }
    /// The link under a point of the local rectangle, tested line by line; none when no link covers it.
    const RichTextLinkRect* LinkAt(engine::Vector2 local) const;

    /// Called with a link's argument when the link is tapped.
    DelegateUtil::StringDelegate onLinkClick;

    // What the layout and the picture step produced (tests and tools read them).
    const std::vector<RichTextLine>& lines() const { return m_Lines; }
    const std::vector<Picture>& pictures() const { return m_Pictures; }
    const std::map<std::string, AssetData>& assetCache() const { return m_AssetDataDict; }
    const std::string& parsedText() const { return m_ParsedText; }

  protected:
    void OnPopulateMesh(engine::VertexList& out) override;
    void FontTextureChanged() override;

  private:
    RichTextLayoutSettings LayoutSettings() const;
    glm::u8vec4 OutlineColor32() const;
    /// The slot size changed: the cache is made again with it.
    void ResizePictures();
    void ParseText();
    void UpdateLines();
    // Pictures (rich_text_pictures.cpp).
    void PreLoadAsset();
    AssetData NewAssetData(std::shared_ptr<engine::Sprite> sprite) const;
    std::shared_ptr<engine::Sprite> LoadAsset(const std::string& key, std::int32_t kind);
    void AysLoad(const std::string& key, const std::shared_ptr<engine::Sprite>& obj);
    void CollectPictures();
    void ClearAssetGo();
    void UpdateAssetGo();
    void AdaptSizeToPictures();

    // Stored settings.
    float m_LineHeght = 1.0f;
    float m_OffCharX = 1.0f;
    std::int32_t m_MaxChars = 1000;
    bool m_IsCustomWidthToNewLine = false;
    float m_CustomWidthToNewLine = 100.0f;
    bool m_IsNeedOutLine = false;
    engine::Color m_OutLineColor{0, 0, 0, 1};
    bool m_IsAutoAdaptiveWidthHeight = false;
    float m_PreWidth = 60.0f;
    float m_PreHeight = 60.0f;
    std::string m_RefHeightGoName = kRefHeightGoName;

    // The last parse and layout.
    RichTextMarkup m_Markup;
    std::string m_ParsedText;
    std::vector<RichTextLine> m_Lines;
    std::vector<Picture> m_Pictures;
    std::map<std::string, AssetData> m_AssetDataDict;
    /// Keys whose sprite was requested and has not arrived: requested once only.
    std::set<std::string> m_PendingLoads;
    float m_PreferredWidth = 0.0f;
    float m_PreferredHeight = 0.0f;
    /// What the last layout was made for; a mesh rebuild lays out again when it changed.
    RichTextLayoutSettings m_LaidOutFor;
    bool m_HasLayout = false;
    bool m_IsFontTextureDirty = false;
    bool m_IsPopulateMeshDone = false;
    bool m_IsDrag = false;
    bool m_Laying = false;
    bool m_Populating = false;
    const engine::Font* m_LaidOutFont = nullptr;
    std::string m_lastText;
};

template <class C>
void RichText::Describe(C& c) {
    using R = RichText;
    c.Field("m_LineHeght", &R::m_LineHeght).NotScripted();
    c.Field("m_OffCharX", &R::m_OffCharX).NotScripted();
    c.Field("m_MaxChars", &R::m_MaxChars).NotScripted();
    c.Field("m_IsCustomWidthToNewLine", &R::m_IsCustomWidthToNewLine).NotScripted();
    c.Field("m_CustomWidthToNewLine", &R::m_CustomWidthToNewLine).NotScripted();
    c.Field("m_IsNeedOutLine", &R::m_IsNeedOutLine).NotScripted();
    c.Field("m_OutLineColor", &R::m_OutLineColor).NotScripted();
    c.Field("m_IsAutoAdaptiveWidthHeight", &R::m_IsAutoAdaptiveWidthHeight).NotScripted();
    c.Field("m_PreWidth", &R::m_PreWidth).NotScripted();
    c.Field("m_PreHeight", &R::m_PreHeight).NotScripted();
    c.Field("m_RefHeightGoName", &R::m_RefHeightGoName).NotScripted();
    c.Property(
        "onLinkClick", [](R& r) { return r.onLinkClick; }, &R::SetOnClickEvent);
    c.StaticField("emotePngPathFormat", &R::emotePngPathFormat);
    c.StaticField("animEmotePrefabPathFormat", &R::animEmotePrefabPathFormat);
    c.StaticField("cIconPngPathFormat", &R::cIconPngPathFormat);
    c.Property("text", &R::GetText, &R::SetRichText);
    c.Property("lastText", &R::lastText);
    c.Property("preWidth", &R::preWidth, &R::SetPreWidth);
    c.Property("preHeight", &R::preHeight, &R::SetPreHeight);
    c.Property("lineHeght", &R::lineHeght, &R::SetLineHeght);
    c.Property("offCharX", &R::offCharX, &R::SetOffCharX);
    c.Property("maxChars", &R::maxChars, &R::SetMaxChars);
    c.Property("isAutoAdaptiveWidthHeight", &R::isAutoAdaptiveWidthHeight, &R::SetAutoAdaptiveWidthHeight);
    c.Property("isCustomWidthToNewLine", &R::isCustomWidthToNewLine, &R::SetCustomWidthToNewLineOn);
    c.Property("customWidthToNewLine", &R::customWidthToNewLine, &R::SetCustomWidthToNewLine);
    c.Property("isNeedOutLine", &R::isNeedOutLine, &R::SetNeedOutLine);
    c.Property("outLineColor", &R::outLineColor, &R::SetOutLineColor);
    c.Property("enableRichText", &R::enableRichText, &R::SetEnableRichText);
    c.Property("mainTexture", &R::mainTexture);
    c.Property("preferredWidth", &R::richPreferredWidth);
    c.Property("preferredHeight", &R::richPreferredHeight);
    c.Method("SetOnClickEvent", &R::SetOnClickEvent);
    c.Method("CalculateLayoutInputHorizontal", &R::CalculateLayoutInputHorizontal);
    c.Method("CalculateLayoutInputVertical", &R::CalculateLayoutInputVertical);
    // Scripts may pass no event data; then nothing happens.
    using E = engine::PointerEventData;
    c.Method(
        "OnPointerClick", +[](R& r, E* e) { e ? r.OnPointerClick(*e) : void(); });
    c.Method(
        "OnPointerDown", +[](R& r, E* e) { e ? r.OnPointerDown(*e) : void(); });
    c.Method(
        "OnPointerUp", +[](R& r, E* e) { e ? r.OnPointerUp(*e) : void(); });
    c.Method(
        "OnBeginDrag", +[](R& r, E* e) { e ? r.OnBeginDrag(*e) : void(); });
    c.Method(
        "OnEndDrag", +[](R& r, E* e) { e ? r.OnEndDrag(*e) : void(); });
    c.Method("ResizeText", &R::ResizeText);
}

}  // namespace vantor
