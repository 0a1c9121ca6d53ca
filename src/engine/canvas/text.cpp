/*
 * Turns a string into glyph quads and keeps them current. LayoutText does the work: it has the
 * font prepare the glyphs, breaks the text into lines, measures it, and emits quads when given a
 * list. Text holds the settings; its setters mark the vertices dirty, and OnPopulateMesh runs the
 * layout with them. The quads carry coordinates into the font's glyph texture, so Text also
 * subscribes to rebuilds of that texture and marks itself dirty when its own font reports one.
 */
#include "engine/canvas/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/utf8.h"

namespace engine {

namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // characters [begin, end), the line feed that ends it included
    float width = 0;
};

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

}  // namespace

Vector2 LayoutText(Font& font, std::u32string_view text, const TextSettings& s, VertexList* out) {
    // The request comes first because it may rebuild the glyph texture, and coordinates read
    // before that could be stale.
    font.RequestCharacters(text, s.fontSize, s.style);
    std::vector<CharacterInfo> info(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\n') continue;
        if (auto g = font.GetCharacterInfo(text[i], s.fontSize, s.style)) info[i] = *g;
    }
    auto advance = [&](std::size_t i) { return static_cast<float>(info[i].advance); };

    // Lines: at line feeds, and with wrapping at the last blank before the width is passed (or before the
    // character that passes it when a word is longer than the line).
    auto breakLines = [&](bool wrap) {
        std::vector<Line> lines;
        Line cur;
        std::size_t lastBlank = SIZE_MAX;
        float widthAtBlank = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == U'\n') {
                cur.end = i + 1;
                lines.push_back(cur);
                cur = {i + 1, i + 1, 0};
                lastBlank = SIZE_MAX;
                continue;
            }
            float a = advance(i);
            // Blanks may pass the width without breaking, and a line takes at least one character
            // however narrow the rectangle. With a width of 50 and advances of 10, "abc defg"
            // breaks at 'e': the blank at index 3 ends the first line as [0, 4), and the next one
            // starts at 'd' with 50 - (30 + 10) = 10 already used.
            if (wrap && cur.width + a > s.rect.width && i > cur.begin && !IsBlank(text[i])) {
                if (lastBlank != SIZE_MAX) {
                    Line done{cur.begin, lastBlank + 1, widthAtBlank};
                    lines.push_back(done);
                    cur.begin = lastBlank + 1;
                    cur.width -= widthAtBlank + advance(lastBlank);
                } else {
                    cur.end = i;
                    lines.push_back(cur);
                    cur = {i, i, 0};
                }
                lastBlank = SIZE_MAX;
            }
            if (IsBlank(text[i])) {
                lastBlank = i;
                widthAtBlank = cur.width;
            }
            cur.width += a;
        }
        // The last line is added even when empty: empty text measures one line high, and "a\n"
        // two.
        cur.end = text.size();
        lines.push_back(cur);
        return lines;
    };

    float lineHeight = static_cast<float>(font.LineHeight(s.fontSize));
    float step = lineHeight * s.lineSpacing;
    float ascent = static_cast<float>(font.Ascent(s.fontSize));
    auto lines = breakLines(s.wrap && s.rect.width > 0);
    float preferredWidth = 0;
    for (auto& l : breakLines(false)) preferredWidth = std::max(preferredWidth, l.width);
    // Spacing counts between lines only: line height 20, spacing 1.5 and three lines give 30 * 2 +
    // 20 = 80.
    auto blockHeight = [&](std::size_t n) { return n == 0 ? 0.f : step * static_cast<float>(n - 1) + lineHeight; };
    Vector2 preferred{preferredWidth, blockHeight(lines.size())};
    if (!out) return preferred;

    std::size_t shown = lines.size();
    // With those numbers a rectangle 79.6 high keeps all three lines, and one 79 high keeps two.
    // Lines are dropped from the end, so quad i still belongs to character i; none is left when
    // even one line does not fit.
    if (s.truncate)
        while (shown > 0 && blockHeight(shown) > s.rect.height + 0.5f) --shown;
    // The anchors count row by row: 5 gives column 2 and row 1, the middle right.
    int a = static_cast<int>(s.alignment);
    int column = a % 3, row = a / 3;
    float block = blockHeight(shown);
    // y grows upward and top is the block's upper edge: in a rectangle from 0 to 100, a middle
    // block of 80 starts at (100 + 80) / 2 = 90.
    float top = row == 0 ? s.rect.yMax() : row == 1 ? s.rect.y + (s.rect.height + block) / 2 : s.rect.y + block;
    std::uint32_t col = PackColor(s.color);
    for (std::size_t li = 0; li < shown; ++li) {
        const Line& l = lines[li];
        float w = l.width;
        // Blanks at the end of a wrapped line do not move an aligned line.
        for (std::size_t i = l.end; i > l.begin && IsBlank(text[i - 1]); --i)
            if (text[i - 1] != U'\n') w -= advance(i - 1);
        float x = column == 0 ? s.rect.x : column == 1 ? s.rect.x + (s.rect.width - w) / 2 : s.rect.xMax() - w;
        x = std::round(x);
        float base = std::round(top - ascent - step * static_cast<float>(li));
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const CharacterInfo& g = info[i];
            float x0 = x + static_cast<float>(g.minX), x1 = x + static_cast<float>(g.maxX);
            float y0 = base + static_cast<float>(g.minY), y1 = base + static_cast<float>(g.maxY);
            if (text[i] == U'\n' || g.glyphWidth() <= 0 || g.glyphHeight() <= 0) x1 = x0 = x, y0 = y1 = base;
            out->AddQuad({{x0, y0, 0}, col, g.uvBottomLeft}, {{x0, y1, 0}, col, g.uvTopLeft},
                         {{x1, y1, 0}, col, g.uvTopRight}, {{x1, y0, 0}, col, g.uvBottomRight});
            x += advance(i);
        }
    }
    return preferred;
}

// The handler captures this, so it must leave the event before the object goes.
Text::~Text() {
    Unsubscribe();
}

void Text::Awake() {
    Graphic::Awake();
    if (!font_) font_ = Font::Default();
    if (hearsRebuildsWhileDisabled_) Subscribe();
}

void Text::OnEnable() {
    Graphic::OnEnable();
    Subscribe();
}

void Text::OnDisable() {
    if (!hearsRebuildsWhileDisabled_) Unsubscribe();
    Graphic::OnDisable();
}

// Awake and OnEnable may both ask; the flag keeps it to one handler.
void Text::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    Font::textureRebuiltIn(engine()).Add(
        [this](Font* f) {
            // Compares with the font held when the event comes, so SetFont needs no new
            // subscription.
            if (!populating_ && f == font_.get()) FontTextureChanged();
        },
        this);
}

void Text::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    Font::textureRebuiltIn(engine()).Remove(this);
}

void Text::FontTextureChanged() {
    SetVerticesDirty();
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    SetVerticesDirty();
}
void Text::SetFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    SetVerticesDirty();
}
void Text::SetFontSize(int s) {
    fontSize_ = std::max(s, 0);
    SetVerticesDirty();
}
void Text::SetFontStyle(int s) {
    style_ = static_cast<FontStyle>(std::clamp(s, 0, 3));
    SetVerticesDirty();
}
// Scripts pass plain integers, so the value is clamped before the cast: 12 becomes LowerRight, and
// LayoutText can rely on rows 0 to 2.
void Text::SetAlignment(int a) {
    alignment_ = static_cast<TextAnchor>(std::clamp(a, 0, 8));
    SetVerticesDirty();
}
void Text::SetHorizontalOverflow(int m) {
    horizontal_ = static_cast<HorizontalWrapMode>(std::clamp(m, 0, 1));
    SetVerticesDirty();
}
void Text::SetVerticalOverflow(int m) {
    vertical_ = static_cast<VerticalWrapMode>(std::clamp(m, 0, 1));
    SetVerticesDirty();
}
void Text::SetLineSpacing(float s) {
    lineSpacing_ = s;
    SetVerticesDirty();
}

Texture* Text::mainTexture() const {
    return font_ ? font_->texture().get() : nullptr;
}

TextSettings Text::Settings() const {
    TextSettings s;
    if (auto* rt = rectTransform()) s.rect = rt->rect();
    s.fontSize = fontSize_;
    s.style = style_;
    s.color = color();
    s.alignment = alignment_;
    s.wrap = horizontal_ == HorizontalWrapMode::Wrap;
    s.truncate = vertical_ == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing_;
    return s;
}

// Measures afresh on each call and emits no quads.
float Text::preferredWidth() {
    if (!font_) return 0;
    return LayoutText(*font_, DecodeUtf8(text_), Settings(), nullptr).x;
}

float Text::preferredHeight() {
    if (!font_) return 0;
    return LayoutText(*font_, DecodeUtf8(text_), Settings(), nullptr).y;
}

void Text::OnPopulateMesh(VertexList& out) {
    if (!font_ || fontSize_ <= 0) return;
    // A rebuild caused by this text's own characters must not mark it dirty again: its quads are made after.
    populating_ = true;
    LayoutText(*font_, DecodeUtf8(text_), Settings(), &out);
    populating_ = false;
}

}  // namespace engine
