#pragma once
// The interface text: plain text in a rectangle, laid out with a glyph font. Each character gives one quad, blanks
// and line feeds included (those without area), so that mesh effects and scripts can count on the index. When the
// font's glyph texture is rebuilt every text of that font lays itself out again.
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/graphic.h"
#include "engine/render/font.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

/// What a layout needs besides the text and the font.
struct TextSettings {
    Rect rect;
    int fontSize = 14;
    FontStyle style = FontStyle::Normal;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // break lines at the rectangle's width
    bool truncate = true;  // drop lines that pass the rectangle's bottom
    float lineSpacing = 1;
};

/// Lays out `text` and appends its quads to `out` (when given); returns the preferred size (width unwrapped).
Vector2 LayoutText(Font& font, std::u32string_view text, const TextSettings& s, VertexList* out);

class Text : public Graphic {
    VANTOR_CLASS(Text, Graphic, "Engine.Text")

  public:
    ~Text() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    std::shared_ptr<Font> font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    int fontStyle() const { return static_cast<int>(style_); }
    void SetFontStyle(int s);
    int alignment() const { return static_cast<int>(alignment_); }
    void SetAlignment(int a);
    int horizontalOverflow() const { return static_cast<int>(horizontal_); }
    void SetHorizontalOverflow(int m);
    int verticalOverflow() const { return static_cast<int>(vertical_); }
    void SetVerticalOverflow(int m);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    /// Kept for stored scenes; this text draws markup as it stands.
    bool supportRichText = false;
    float preferredWidth();
    float preferredHeight();
    Texture* mainTexture() const override;

  protected:
    void OnPopulateMesh(VertexList& out) override;
    /// Called when the font's glyph texture was rebuilt (the default lays out again).
    virtual void FontTextureChanged();
    TextSettings Settings() const;
    /// A text that keeps glyph coordinates of its own hears of rebuilds from its creation to its destruction,
    /// enabled or not; set in the constructor.
    bool hearsRebuildsWhileDisabled_ = false;

  private:
    void Subscribe();
    void Unsubscribe();
    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle style_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1;
    bool populating_ = false;
    bool subscribed_ = false;
};

template <class C>
void Text::Describe(C& c) {
    // Stored under their names; scripts go through the setters, which mark the text dirty.
    c.Field("text", &Text::text_).NotScripted();
    c.Field("font", &Text::font_).NotScripted();
    c.Field("fontSize", &Text::fontSize_).NotScripted();
    c.Field("fontStyle", &Text::style_).NotScripted();
    c.Field("alignment", &Text::alignment_).NotScripted();
    c.Field("horizontalOverflow", &Text::horizontal_).NotScripted();
    c.Field("verticalOverflow", &Text::vertical_).NotScripted();
    c.Field("lineSpacing", &Text::lineSpacing_).NotScripted();
    c.Property("text", &Text::text, &Text::SetText);
    c.Property("font", &Text::font, &Text::SetFont);
    c.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
    c.Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle);
    c.Property("alignment", &Text::alignment, &Text::SetAlignment);
    c.Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow);
    c.Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    c.Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing);
    c.Field("supportRichText", &Text::supportRichText);
    c.Property("preferredWidth", &Text::preferredWidth);
    c.Property("preferredHeight", &Text::preferredHeight);
}

}  // namespace engine
