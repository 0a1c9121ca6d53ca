#include "ui/rich_text/rich_text.h"

#include "engine/canvas/rect_transform.h"
#include "engine/core/utf8.h"
#include "engine/render/material.h"
#include "ui/rich_text/engine_font.h"
#include "ui/rich_text/rich_text_mesh.h"
#include "ui/rich_text/rich_text_style.h"

namespace vantor {

RichText::RichText() {
    supportRichText = true;
    // The lines keep texture coordinates, so a rebuild of the glyph texture must reach them even before the
    // first frame or while the text is hidden.
    hearsRebuildsWhileDisabled_ = true;
}

void RichText::Awake() {
    Text::Awake();
    // The engine text's own reaction only: a text stored in the scene shows once `text` is written.
    Text::FontTextureChanged();
}

void RichText::OnDestroy() {
    ClearAssetGo();
    m_Lines.clear();
    m_Pictures.clear();
    m_AssetDataDict.clear();
    onLinkClick = nullptr;
}

// --- Properties ---

void RichText::SetRichText(std::string value) {
    m_lastText = value;
    Text::SetText(std::move(value));
    ParseText();
    UpdateLines();
}

void RichText::SetPreWidth(float v) {
    m_PreWidth = v;
    ResizePictures();
}

void RichText::SetPreHeight(float v) {
    m_PreHeight = v;
    ResizePictures();
}

void RichText::ResizePictures() {
    // Sprites already here are kept: asking for them again would take another bundle reference.
    auto old = std::move(m_AssetDataDict);
    m_AssetDataDict.clear();
    for (auto& [key, data] : old)
        if (data.obj) m_AssetDataDict.emplace(key, NewAssetData(std::move(data.obj)));
    PreLoadAsset();
    UpdateLines();
}

void RichText::SetLineHeght(float v) {
    m_LineHeght = v;
    UpdateLines();
}
void RichText::SetOffCharX(float v) {
    m_OffCharX = v;
    UpdateLines();
}
void RichText::SetAutoAdaptiveWidthHeight(bool v) {
    m_IsAutoAdaptiveWidthHeight = v;
    UpdateLines();
}
void RichText::SetCustomWidthToNewLineOn(bool v) {
    m_IsCustomWidthToNewLine = v;
    UpdateLines();
}
void RichText::SetCustomWidthToNewLine(float v) {
    m_CustomWidthToNewLine = v;
    UpdateLines();
}
void RichText::SetNeedOutLine(bool v) {
    m_IsNeedOutLine = v;
    UpdateLines();
}
void RichText::SetOutLineColor(engine::Color c) {
    m_OutLineColor = c;
    if (m_IsNeedOutLine) UpdateLines();
}
void RichText::SetEnableRichText(bool on) {
    supportRichText = on;
    UpdateLines();
}

engine::Texture* RichText::mainTexture() const {
    if (auto f = font(); f && f->texture()) return f->texture().get();
    if (auto m = material(); m && m->mainTexture()) return m->mainTexture().get();
    return Text::mainTexture();
}

void RichText::SetOnClickEvent(const script::LuaFunction& func) {
    onLinkClick = func ? DelegateUtil::StringDelegateFunc(func) : nullptr;
}

void RichText::ResizeText(engine::Vector2 size) {
    if (auto* rt = rectTransform()) rt->SetSizeDelta(size);
}

// --- Parse, layout, mesh ---

RichTextLayoutSettings RichText::LayoutSettings() const {
    RichTextLayoutSettings s;
    s.fontSize = fontSize();
    const engine::Color c = color();
    s.color = {c.r, c.g, c.b, c.a};
    s.lineSpacing = lineSpacing();
    s.lineHeight = m_LineHeght;
    s.offCharX = m_OffCharX;
    s.isCustomWidthToNewLine = m_IsCustomWidthToNewLine;
    s.customWidthToNewLine = m_CustomWidthToNewLine;
    s.outLineColor = OutlineColor32();
    if (auto* rt = rectTransform()) {
        const engine::Rect r = rt->rect();
        s.rectSize = {r.width, r.height};
        s.pivot = rt->pivot();
    }
    s.alignment = static_cast<RichTextAnchor>(alignment());
    s.horizontalOverflow = static_cast<RichTextHorizontalOverflow>(horizontalOverflow());
    s.verticalOverflow = static_cast<RichTextVerticalOverflow>(verticalOverflow());
    s.keyFormats = keyFormats();
    return s;
}

glm::u8vec4 RichText::OutlineColor32() const {
    return ToColor32({m_OutLineColor.r, m_OutLineColor.g, m_OutLineColor.b, m_OutLineColor.a});
}

void RichText::ParseText() {
    if (text().empty()) {
        m_ParsedText.clear();
        m_Markup = {};
        return;
    }
    m_Markup = RichTextParser::Parse(RichTextParser::CutText(text(), m_MaxChars), supportRichText, keyFormats());
    m_ParsedText = engine::EncodeUtf8(m_Markup.text);
    PreLoadAsset();
}

void RichText::UpdateLines() {
    // The new lines reuse the room of the old ones.
    RichTextLayout layout;
    layout.lines = std::move(m_Lines);
    m_Lines.clear();
    m_Pictures.clear();
    m_PreferredWidth = m_PreferredHeight = 0.0f;
    m_LaidOutFor = LayoutSettings();
    m_LaidOutFont = font().get();
    m_HasLayout = true;
    if (auto f = font()) {
        EngineRichTextFont glyphs(f);
        const RichTextPictureLookup lookup = [this](const std::string& key) -> std::optional<RichTextPictureSize> {
            auto it = m_AssetDataDict.find(key);
            if (it == m_AssetDataDict.end()) return std::nullopt;
            return RichTextPictureSize{it->second.width, it->second.height};
        };
        // Glyphs are made available one by one; when that grows the glyph texture, the glyphs measured before
        // have moved, so the text is laid out again (by then every glyph is in the texture).
        m_Laying = true;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int before = f->rebuilds();
            LayoutRichText(m_Markup, m_LaidOutFor, &glyphs, lookup, *RichTextStyle::Instance(), layout);
            if (f->rebuilds() == before) break;
        }
        m_Laying = false;
        m_Lines = std::move(layout.lines);
        m_PreferredWidth = layout.preferredWidth;
        m_PreferredHeight = layout.preferredHeight;
        PreLoadAsset();
        CollectPictures();
    }
    // Inside a mesh rebuild the mesh is being made from these lines already.
    if (!m_Populating) SetAllDirty();
}

void RichText::OnPopulateMesh(engine::VertexList& out) {
    if (!font()) return;
    m_Populating = true;
    if (m_IsFontTextureDirty) {
        // Lay out before drawing, so that no frame shows glyphs at their old place in the texture.
        m_IsFontTextureDirty = false;
        ParseText();
        UpdateLines();
    } else if (!m_HasLayout || font().get() != m_LaidOutFont || !(LayoutSettings() == m_LaidOutFor)) {
        // The rectangle, the font or a setting of the engine text changed since the last layout.
        UpdateLines();
    }
    m_Populating = false;
    BuildRichTextMesh(m_Lines, m_IsNeedOutLine, OutlineColor32(), out);
    m_IsPopulateMeshDone = true;
}

void RichText::FontTextureChanged() {
    // A rebuild caused by this text's own layout is handled by that layout.
    if (m_Laying) return;
    m_IsFontTextureDirty = true;
    SetAllDirty();
}

void RichText::LateUpdate() {
    if (m_IsPopulateMeshDone) {
        m_IsPopulateMeshDone = false;
        UpdateAssetGo();
        if (auto* rt = rectTransform(); rt && m_IsAutoAdaptiveWidthHeight && m_PreferredWidth < rt->sizeDelta().x &&
                                        rt->sizeDelta() != engine::Vector2(m_PreferredWidth + 1.0f, m_PreferredHeight))
            rt->SetSizeDelta({m_PreferredWidth + 1.0f, m_PreferredHeight});
    }
    if (m_IsFontTextureDirty) {
        m_IsFontTextureDirty = false;
        ParseText();
        UpdateLines();
    }
}

}  // namespace vantor
