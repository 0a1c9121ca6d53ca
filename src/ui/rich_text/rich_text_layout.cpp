/*
 * Turns scanned markup into positioned lines of quads, picture slots and link rectangles.
 * LayoutRichText hands the work to a Walker, which goes through the text once: tags change a
 * cursor (size, style, colours, open runs), while characters and pictures advance it and are
 * stored relative to their line. BreakLine closes a line at a line feed or at the wrap width,
 * carrying open runs over to the next. Align then runs last, because it needs every line's final
 * width and the total height, and moves each line's contents into the component's rectangle.
 * Malformed tags are not errors: a refused tag is laid out as ordinary text.
 */
#include "ui/rich_text/rich_text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/rich_text/rich_text_style.h"

namespace vantor {
namespace {

using P = RichTextParser;
using Style = RichTextStyle::Style;

// The underscore gives the height of underline and strike bands, and the block's texture area
// fills them, so decorations can share the glyph texture.
constexpr char32_t kUnderscore = U'_';
constexpr char32_t kBlock = U'\u2587';

// Zero and negative sizes become 1, so the font is never asked for an empty size.
std::int32_t CapFontSize(std::int32_t size) {
    return std::clamp(size, 1, kRichTextMaxFontSize);
}

// Zero and negative sizes become 0: such a picture still gets a slot, but one that takes no room.
float CapPictureSize(float v) {
    return v > 0.0f ? std::min(v, kRichTextMaxPictureSize) : 0.0f;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digits are checked first because strtoul alone would also accept signs and leading spaces,
// such as "+f".
std::optional<std::uint8_t> HexByte(std::string_view two) {
    if (two.size() != 2 || !IsHexDigit(two[0]) || !IsHexDigit(two[1])) return std::nullopt;
    return static_cast<std::uint8_t>(std::strtoul(std::string(two).c_str(), nullptr, 16));
}

// Reads two digits per component, at most eight in all, since the vector has four components.
// Alpha stays 1 when only six are given: "FF8000" becomes (1, 0.502, 0, 1). An odd count fails on
// its last single digit.
std::optional<glm::vec4> Rgba(std::string_view digits) {
    glm::vec4 out{1.0f};
    for (std::size_t k = 0; k * 2 < digits.size(); ++k) {
        auto b = HexByte(digits.substr(k * 2, 2));
        if (!b) return std::nullopt;
        out[static_cast<glm::length_t>(k)] = static_cast<float>(*b) / 255.0f;
    }
    return out;
}

// Removes every "#", not only a leading one.
std::string StripHash(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '#') out += c;
    return out;
}

// A colour text that is empty or not hexadecimal counts as absent.
bool IsHexText(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), IsHexDigit);
}

// The "color" parameter of a decoration argument, when it has 6 or 8 hexadecimal digits.
std::optional<glm::u8vec4> DecorationColor(std::string_view arg) {
    auto params = P::ParseArgParams(arg);
    auto it = params.find("color");
    if (it == params.end()) return std::nullopt;
    std::string digits = StripHash(it->second);
    // Gradients of 16 digits are refused here, as a decoration has a single colour. On nullopt the
    // callers fall back to the text colour for lines and to the outline setting for outlines.
    if ((digits.size() != 6 && digits.size() != 8) || !IsHexText(digits)) return std::nullopt;
    auto c = Rgba(digits);
    return c ? std::optional(ToColor32(*c)) : std::nullopt;
}

// An underline or strike run being measured on the current line. Its x values are relative to the
// line start, and endX is known only when the run is closed.
struct Wire {
    RichTextQuadType type;
    float beginX = 0.0f;
    float endX = 0.0f;
    glm::u8vec4 color{0, 0, 255, 255};
};

// A link whose end has not been reached. It keeps its own copy of the argument, because each line
// the link spans gets a rectangle with that argument.
struct OpenLink {
    float beginX = 0.0f;
    std::string arg;
};

// One layout in progress. It keeps references to its inputs and to the result, so these must
// outlive it, and its cursor and counters are not reset, so an instance serves for one Run.
class Walker {
  public:
    Walker(const RichTextMarkup& markup, const RichTextLayoutSettings& settings, RichTextFont& font,
           const RichTextPictureLookup& pictures, const RichTextStyle& styles, RichTextLayout& out)
        : m_(markup), s_(settings), font_(font), pictures_(pictures), styles_(styles), out_(out) {}

    void Run() {
        out_.preferredWidth = out_.preferredHeight = 0.0f;
        const auto n = static_cast<std::int32_t>(m_.text.size());
        baseSize_ = CapFontSize(s_.fontSize);
        // Both decoration glyphs are taken at the base size and normal style, so size and style
        // tags do not change the thickness of the bands. A font without them yields zero glyphs.
        font_.RequestCharacters(U"\u2587_", baseSize_, RichTextFontStyle::Normal);
        underscore_ = font_.Glyph(kUnderscore, baseSize_, RichTextFontStyle::Normal).value_or(RichTextGlyph{});
        block_ = font_.Glyph(kBlock, baseSize_, RichTextFontStyle::Normal).value_or(RichTextGlyph{});
        fontSize_ = baseSize_;
        sclr_ = eclr_ = s_.color;
        outlineColor_ = s_.outLineColor;

        // An empty text opens no line, and the resize after the loop then leaves the result
        // without lines.
        if (n > 0) OpenLine();
        for (std::int32_t i = 0; i < n; ++i) {
            // A mask shorter than the text is allowed: characters past its end count as ordinary.
            const std::int32_t v =
                static_cast<std::size_t>(i) < m_.mask.size() ? m_.mask[static_cast<std::size_t>(i)] : 0;
            const std::int32_t kind = P::KindOf(v);
            const std::int32_t length = P::LengthOf(v);
            // A tag that was applied is skipped whole: one of length 8 at index 4 sets i to 11,
            // and the loop goes on at 12. A refused tag falls through, and its first character is
            // laid out like any other.
            if (length > 0 && Handle(kind, i)) {
                i += length - 1;
                continue;
            }
            const char32_t c = m_.text[static_cast<std::size_t>(i)];
            // A character the font lacks becomes a zero glyph, which moves the cursor by offCharX
            // only.
            const RichTextGlyph glyph = font_.Glyph(c, fontSize_, fontStyle_).value_or(RichTextGlyph{});
            std::optional<RichTextPictureSlot> slot;
            if (length > 0 && IsPictureKind(kind)) slot = PictureSlot(kind, i);
            if (slot) {
                charW_ = slot->width;
            } else {
                // A picture tag that makes no slot shows its first character as an ordinary one.
                isSpaceOrTab_ = c == U' ' || c == U'\t';
                charW_ = static_cast<float>(glyph.advance);
            }
            advanceX_ = charW_ + s_.offCharX;
            offcharX_ = s_.offCharX;
            W_ += advanceX_;
            // This must come before anything is placed: a break resets charX_ and changes the
            // current line, so the character or picture that did not fit lands at the start of the
            // next line.
            if (BreakLine(i, c, n)) break;
            if (slot) {
                slot->x = charX_;
                RichTextLine& line = Line();
                // A picture taller than the line makes the whole line taller, which pushes the
                // following lines down.
                line.height = std::max(line.height, slot->height);
                line.pictures.push_back(std::move(*slot));
                i += length - 1;
            } else if (!isSpaceOrTab_) {
                // Spaces and tabs only move the cursor. They make no quad and do not count in the
                // line's vertical extents.
                AddGlyph(c, glyph);
            }
            charX_ += charW_ + offcharX_;
        }
        // Each kept line added its height and one spacing, so the spacing after the last is taken
        // off: two lines of 20 with spacing 2 give 44 - 2 = 42.
        out_.preferredHeight = std::max(H_ - s_.lineSpacing, 0.0f);
        out_.lines.resize(kept_);  // a line that was open when the layout stopped is not kept
        Align();
    }

  private:
    static bool IsPictureKind(std::int32_t kind) {
        return kind == P::RICHTEXT_EMOTE_BASE || kind == P::RICHTEXT_EMOTE2_BASE || kind == P::RICHTEXT_RES_PATH_BASE ||
               kind == P::RICHTEXT_CICON_BASE;
    }

    const std::string* Param(std::int32_t i) const {
        auto it = m_.param.find(i);
        return it == m_.param.end() ? nullptr : &it->second;
    }

    // The line being filled: the open one, or after the final line break the last kept one.
    RichTextLine& Line() { return out_.lines[current_]; }

    // Opens the line after the kept ones, reusing the room of an earlier layout's line there.
    void OpenLine() {
        current_ = kept_;
        if (current_ == out_.lines.size()) out_.lines.emplace_back();
        RichTextLine& line = out_.lines[current_];
        // The three vectors are moved out before the line is reset to its defaults and then put
        // back and cleared, so their capacity survives while every other field starts afresh.
        auto quads = std::move(line.quads);
        auto pictures = std::move(line.pictures);
        auto links = std::move(line.links);
        line = RichTextLine{};
        line.quads = std::move(quads);
        line.pictures = std::move(pictures);
        line.links = std::move(links);
        line.quads.clear();
        line.pictures.clear();
        line.links.clear();
        // The setting is a minimum: glyphs and pictures can raise the height but not lower it.
        line.height = s_.lineHeight;
    }

    // --- Lines: quads are made relative to the line (glyphs to their baseline) and placed by Finish. ---

    void AddGlyph(char32_t c, const RichTextGlyph& g) {
        // The extents are gathered over the whole line, since Finish needs the lowest glyph to
        // place the common baseline. Sizes may be mixed within a line, so no single glyph decides
        // it.
        RichTextLine& line = Line();
        line.charMinY = std::min(line.charMinY, static_cast<float>(g.minY));
        line.charMaxY = std::max(line.charMaxY, static_cast<float>(g.maxY));
        line.charMaxHeight = std::max(line.charMaxHeight, line.charMaxY - line.charMinY);
        line.height = std::max(line.height, line.charMaxHeight);
        // A line feed counts in the extents above but has nothing to draw.
        if (c == U'\n') return;
        const float x0 = charX_ + static_cast<float>(g.minX);
        const float x1 = charX_ + static_cast<float>(g.maxX);
        const auto top = static_cast<float>(g.maxY);
        const auto bottom = static_cast<float>(g.minY);
        // The start colour goes to the two upper corners and the end colour to the two lower ones,
        // which gives a vertical gradient when they differ.
        const glm::u8vec4 tc = Color32(sclr_), bc = Color32(eclr_);
        RichTextQuad q;
        q.outline = outline_;
        q.outlineColor = outlineColor_;
        q.vertices = {{{{x0, top, 0.0f}, tc, g.uvTopLeft},
                       {{x1, top, 0.0f}, tc, g.uvTopRight},
                       {{x1, bottom, 0.0f}, bc, g.uvBottomRight},
                       {{x0, bottom, 0.0f}, bc, g.uvBottomLeft}}};
        line.quads.push_back(q);
    }

    // Adds a decoration quad; false when the run is empty (it begins after it ends).
    bool AddWire(const Wire& w) {
        if (w.beginX > w.endX) return false;
        // The band's top, from the underscore's extents; at least one unit above its bottom at -2.
        const std::int32_t h = std::max(underscore_.maxY / 2 - underscore_.minY / 2 - 2, -1);
        // The texture area is drawn in by a quarter on each side, so only the middle of the block
        // is sampled and its edges do not show. With u from 0.2 to 0.6, du is 0.1 and the band
        // samples 0.3 to 0.5.
        const float du = (block_.uvTopRight.x - block_.uvTopLeft.x) / 4.0f;
        const float dv = (block_.uvTopLeft.y - block_.uvBottomLeft.y) / 4.0f;
        const auto top = static_cast<float>(h);
        RichTextQuad q;
        q.type = w.type;
        q.vertices = {{{{w.beginX, top, 0.0f}, w.color, {block_.uvTopLeft.x + du, block_.uvTopLeft.y - dv}},
                       {{w.endX, top, 0.0f}, w.color, {block_.uvTopRight.x - du, block_.uvTopRight.y - dv}},
                       {{w.endX, -2.0f, 0.0f}, w.color, {block_.uvBottomRight.x - du, block_.uvBottomRight.y + dv}},
                       {{w.beginX, -2.0f, 0.0f}, w.color, {block_.uvBottomLeft.x + du, block_.uvBottomLeft.y + dv}}}};
        Line().quads.push_back(q);
        return true;
    }

    void AddLink(const OpenLink& link, float endX) {
        // Only the x range is known here. The y range stays 0 until Finish, because the line's
        // position and height are not yet final.
        Line().links.push_back(RichTextLinkRect{link.beginX, 0.0f, endX, 0.0f, link.arg});
    }

    // Moves a line's contents from line coordinates to the rectangle's. Offsets are added to the
    // stored x values, so it must run once per line, after x and y are set.
    static void Finish(RichTextLine& line) {
        // The line's y is its top, so this is its bottom edge. With y 100, height 20 and charMinY
        // -4, base is 80 and the glyph baseline 84, so the lowest descender just touches 80.
        const float base = line.y - line.height;
        for (auto& q : line.quads) {
            float dy = base + std::abs(line.charMinY);
            // Decorations are not lifted by the descender: an underline is placed from the bottom
            // edge, a strike from half the glyph height above it.
            if (q.type == RichTextQuadType::UnderWire) dy = base;
            if (q.type == RichTextQuadType::DeleteWire) dy = base + line.charMaxHeight / 2.0f;
            for (auto& v : q.vertices) {
                v.position.x += line.x;
                v.position.y += dy;
            }
        }
        for (auto& p : line.pictures) {
            p.x += line.x;
            p.y = base;
        }
        for (auto& l : line.links) {
            l.xMin += line.x;
            l.xMax += line.x;
            l.yMin = base;
            l.yMax = base + line.charMaxHeight;
        }
    }

    // The byte colour of a cursor colour; the cursor keeps one colour for many glyphs.
    glm::u8vec4 Color32(const glm::vec4& c) {
        // Converts only when the colour differs from the last one. The cached pair starts as white
        // in both forms, so even the first comparison is valid.
        if (c != lastColor_) lastColor_ = c, lastColor32_ = ToColor32(c);
        return lastColor32_;
    }

    // --- Runs ---

    float RunEnd() const { return charX_ - s_.offCharX; }

    // Without a usable colour in the argument the run takes the current text colour, so a colour
    // must be set before the run is opened.
    void OpenWire(std::optional<Wire>& slot, RichTextQuadType type, const std::string* arg) {
        slot = Wire{type, charX_, 0.0f, arg ? DecorationColor(*arg).value_or(ToColor32(sclr_)) : ToColor32(sclr_)};
    }

    // The slot must hold a run. Its quad goes to the current line, and an empty run is dropped.
    void CloseWire(std::optional<Wire>& slot) {
        slot->endX = RunEnd();
        AddWire(*slot);
        slot.reset();
    }

    // A colour change ends the open underline and starts a new one in the new colour.
    void CutUnderline() {
        if (!under_) return;
        under_->endX = RunEnd();
        const bool added = AddWire(*under_);
        // The new run starts where the drawn one ended, leaving no gap in the spacing. If nothing
        // was drawn it starts at the cursor: opened at 0 with offCharX 1, the run would end at -1,
        // so the new one begins at 0. Callers set the new colour first, because it is read here.
        under_ = Wire{RichTextQuadType::UnderWire, added ? RunEnd() : charX_, 0.0f, ToColor32(sclr_)};
    }

    // Also returns the text to the component's colour, so a colour set inside a link does not
    // outlast it. An open underline is not cut and keeps its colour.
    void EndLink() {
        AddLink(*link_, RunEnd());
        link_.reset();
        sclr_ = eclr_ = s_.color;
    }

    void Bold() {
        fontStyle_ =
            fontStyle_ == RichTextFontStyle::Italic ? RichTextFontStyle::BoldAndItalic : RichTextFontStyle::Bold;
    }
    // Takes away bold alone: BoldAndItalic becomes Italic, and Bold becomes Normal.
    void BoldEnd() {
        fontStyle_ = fontStyle_ == RichTextFontStyle::Italic || fontStyle_ == RichTextFontStyle::BoldAndItalic
                         ? RichTextFontStyle::Italic
                         : RichTextFontStyle::Normal;
    }
    void Italic() {
        fontStyle_ =
            fontStyle_ == RichTextFontStyle::Bold ? RichTextFontStyle::BoldAndItalic : RichTextFontStyle::Italic;
    }
    void ItalicEnd() {
        fontStyle_ = fontStyle_ == RichTextFontStyle::Bold || fontStyle_ == RichTextFontStyle::BoldAndItalic
                         ? RichTextFontStyle::Bold
                         : RichTextFontStyle::Normal;
    }

    // --- Tags ---

    bool Handle(std::int32_t kind, std::int32_t i) {
        const std::string* arg = Param(i);
        switch (kind) {
            case P::RICHTEXT_COLOR_BASE: {
                auto colors = arg ? ParseRichTextColor(*arg) : std::nullopt;
                if (!colors) return false;
                sclr_ = (*colors)[0];
                eclr_ = (*colors)[1];
                CutUnderline();
                return true;
            }
            case P::RICHTEXT_COLOR_END:
                // Colours do not nest: an end tag returns to the component's colour, not to that
                // of an enclosing tag.
                sclr_ = eclr_ = s_.color;
                CutUnderline();
                return true;
            case P::RICHTEXT_LINK_BASE:
                if (!arg) return false;
                link_ = OpenLink{charX_, *arg};
                return true;
            case P::RICHTEXT_LINK_END:
                if (!link_) return false;
                EndLink();
                return true;
            case P::RICHTEXT_UNDER_LINE_BASE:
                OpenWire(under_, RichTextQuadType::UnderWire, arg);
                return true;
            case P::RICHTEXT_UNDER_LINE_END:
                if (!under_) return false;
                CloseWire(under_);
                return true;
            case P::RICHTEXT_DELETE_LINE_BASE:
                OpenWire(strike_, RichTextQuadType::DeleteWire, arg);
                return true;
            case P::RICHTEXT_DELETE_LINE_END:
                // Used up even when no strike is open, unlike the end of an underline.
                if (strike_) CloseWire(strike_);
                return true;
            case P::RICHTEXT_OUT_LINE_BASE:
                outline_ = true;
                outlineColor_ = (arg ? DecorationColor(*arg) : std::nullopt).value_or(s_.outLineColor);
                return true;
            case P::RICHTEXT_OUT_LINE_END:
                outline_ = false;
                return true;
            case P::RICHTEXT_BOLD_BASE:
                Bold();
                return true;
            case P::RICHTEXT_BOLD_END:
                BoldEnd();
                return true;
            case P::RICHTEXT_ITALIC_BASE:
                Italic();
                return true;
            case P::RICHTEXT_ITALIC_END:
                ItalicEnd();
                return true;
            case P::RICHTEXT_SIZE_BASE: {
                auto size = arg ? ParseInt32(*arg) : std::nullopt;
                if (!size) return false;
                fontSize_ = CapFontSize(*size);
                return true;
            }
            case P::RICHTEXT_SIZE_END:
                // Sizes do not nest either, so the end goes back to the base size.
                fontSize_ = baseSize_;
                return true;
            case P::RICHTEXT_STYLE_BASE:
                if (!arg) return false;
                // A single style is remembered, and an end tag undoes the one opened last.
                style_ = styles_.GetStyle(*arg);
                return ApplyStyle(*style_);
            case P::RICHTEXT_STYLE_END:
                return style_ && UndoStyle(*style_);
            default:
                return false;
        }
    }

    // The style's colour with "#" removed, or nullopt when it is empty or not hexadecimal.
    static std::optional<std::string> StyleColor(const Style& st) {
        if (st.color.empty()) return std::nullopt;
        std::string digits = StripHash(st.color);
        return IsHexText(digits) ? std::optional(std::move(digits)) : std::nullopt;
    }

    // Applies each part the style sets and reports whether there was one. A style that sets
    // nothing returns false, and its tag is then shown as text.
    bool ApplyStyle(const Style& st) {
        bool applied = false;
        if (st.fontSize >= 1) {
            fontSize_ = CapFontSize(st.fontSize);
            sclr_ = glm::vec4(1.0f);
            applied = true;
        }
        if (st.bold) Bold(), applied = true;
        if (st.italic) Italic(), applied = true;
        // Comes after the size step, so a valid colour replaces the white set there, and before
        // the line steps, so that lines without their own colour take this one. Hexadecimal text
        // of another length changes no colour but still counts as applied.
        if (auto digits = StyleColor(st)) {
            if (auto colors = ParseRichTextColor(*digits)) {
                sclr_ = (*colors)[0];
                eclr_ = (*colors)[1];
            }
            CutUnderline();
            applied = true;
        }
        if (!st.underLine.empty()) OpenWire(under_, RichTextQuadType::UnderWire, &st.underLine), applied = true;
        if (!st.delLine.empty()) OpenWire(strike_, RichTextQuadType::DeleteWire, &st.delLine), applied = true;
        if (!st.outLine.empty()) {
            outline_ = true;
            outlineColor_ = DecorationColor(st.outLine).value_or(s_.outLineColor);
            applied = true;
        }
        if (!st.url.empty()) link_ = OpenLink{charX_, st.url}, applied = true;
        return applied;
    }

    // Reverses the parts that the style set, going back to the component's values rather than to
    // those before the style. Underline and link count only while still open, so their own end
    // tags may come first.
    bool UndoStyle(const Style& st) {
        bool applied = false;
        if (st.fontSize > 0) fontSize_ = baseSize_, applied = true;
        if (st.bold) BoldEnd(), applied = true;
        if (st.italic) ItalicEnd(), applied = true;
        if (StyleColor(st)) {
            sclr_ = eclr_ = s_.color;
            CutUnderline();
            applied = true;
        }
        if (!st.underLine.empty() && under_) CloseWire(under_), applied = true;
        if (!st.delLine.empty()) {
            if (strike_) CloseWire(strike_);
            applied = true;
        }
        if (!st.outLine.empty()) outline_ = false, applied = true;
        if (!st.url.empty() && link_) EndLink(), applied = true;
        return applied;
    }

    // --- Pictures ---

    std::optional<RichTextPictureSlot> PictureSlot(std::int32_t kind, std::int32_t i) const {
        const std::string* arg = Param(i);
        // Every nullopt in this method makes Run show the tag's first character instead of a
        // picture.
        if (!arg || !pictures_) return std::nullopt;
        RichTextPictureSlot slot;
        if (kind == P::RICHTEXT_EMOTE_BASE || kind == P::RICHTEXT_EMOTE2_BASE) {
            auto n = ParseInt32(*arg);
            if (!n) return std::nullopt;
            // The number selects the kind of emote: those in the animated range, both ends
            // included, use the prefab key format, the others the image format. Both emote tags
            // share this choice.
            const bool animated = *n >= P::ANIM_EMOTE_IDX_BEGIN && *n <= P::ANIM_EMOTE_IDX_END;
            slot.assetPath = P::FormatKey(
                animated ? s_.keyFormats.animEmotePrefabPathFormat : s_.keyFormats.emotePngPathFormat, *arg);
            slot.aType = animated ? P::RICHTEXT_ANIM_EMOTE_BASE : P::RICHTEXT_EMOTE_BASE;
            auto size = pictures_(slot.assetPath);
            if (!size) return std::nullopt;
            slot.width = CapPictureSize(size->width);
            slot.height = CapPictureSize(size->height);
            return slot;
        }
        const std::string_view name = P::ParseArgName(*arg);
        slot.aType = kind;
        slot.assetPath =
            kind == P::RICHTEXT_CICON_BASE ? P::FormatKey(s_.keyFormats.cIconPngPathFormat, name) : std::string(name);
        // The lookup is asked by the finished load key. Without a size for it no slot is made, as
        // the line could not reserve room.
        auto size = pictures_(slot.assetPath);
        if (!size) return std::nullopt;
        // "w" and "h" override the cached size; a value that is not an integer is ignored.
        auto params = P::ParseArgParams(*arg);
        auto dimension = [&](const char* key, float cached) {
            auto it = params.find(key);
            auto v = it == params.end() ? std::nullopt : ParseInt32(it->second);
            return CapPictureSize(v ? static_cast<float>(*v) : cached);
        };
        slot.width = dimension("w", size->width);
        slot.height = dimension("h", size->height);
        return slot;
    }

    // --- Line breaks and alignment ---

    // Ends the line when `c` is a line feed or the wrap width is reached; true when the layout must stop.
    bool BreakLine(std::int32_t i, char32_t c, std::int32_t n) {
        const float breakWidth = s_.isCustomWidthToNewLine ? s_.customWidthToNewLine : s_.rectSize.x;
        const bool newline = c == U'\n';
        // The character's own advance is already in W_, and reaching the width exactly is enough
        // to break. With width 100, advances of 10 and offCharX 0, the tenth character makes 100
        // and begins the next line.
        const bool wrap = s_.horizontalOverflow == RichTextHorizontalOverflow::Wrap && W_ - s_.offCharX >= breakWidth;
        if (!newline && !wrap) return false;
        RichTextLine& line = Line();
        // Takes off the character that caused the break and the spacing before it. Two glyphs of
        // 10 with offCharX 1, then a line feed of advance 0, give 23 - 1 - 1 = 21.
        line.width = std::max(W_ - advanceX_ - s_.offCharX, 0.0f);
        // Open runs end here and go on, unchanged, from the start of the next line.
        for (auto* wire : {&under_, &strike_}) {
            if (!*wire) continue;
            // Copied before CloseWire, which empties the slot.
            Wire next{(*wire)->type, 0.0f, 0.0f, (*wire)->color};
            CloseWire(*wire);
            *wire = next;
        }
        if (link_) {
            AddLink(*link_, RunEnd());
            link_->beginX = 0.0f;
        }
        H_ += line.height;
        // A line that passes the bottom is dropped whole, since it is not yet counted in kept_.
        // With height 50, lines of 20 and spacing 2, the sums are 20, 42 and 64, so the third
        // stops the layout. The width below is updated later, so a dropped line does not widen it.
        if (s_.verticalOverflow == RichTextVerticalOverflow::Truncate && H_ > s_.rectSize.y) return true;
        H_ += s_.lineSpacing;
        out_.preferredWidth = std::max(out_.preferredWidth, line.width);
        charX_ = 0.0f;
        if (newline) {
            W_ = 0.0f;
            // Run adds these two to charX_ after the break; at zero, the next line starts at
            // exactly 0.
            charW_ = offcharX_ = 0.0f;
        } else {
            W_ = advanceX_;  // the character that did not fit begins the next line
        }
        // Only a line that reached a break is kept, so the last line of a text needs one too.
        kept_ = current_ + 1;
        // After the final line break the last line stays the current one.
        if (i != n - 1) OpenLine();
        return false;
    }

    void Align() {
        const float px = s_.pivot.x, py = s_.pivot.y;
        const float wr = s_.rectSize.x, hr = s_.rectSize.y;
        const auto anchor = std::clamp(static_cast<std::int32_t>(s_.alignment), 0, 8);
        // The nine anchors run row by row from the top left: 5 is the middle row, right column.
        const std::int32_t row = anchor / 3, column = anchor % 3;
        // The rectangle's origin is its pivot. A 200 by 100 rectangle with pivot 0.5, 0.5 has its
        // left edge at -100 and its top at 50.
        float t = (1.0f - py) * hr;
        // A text 40 high in that rectangle starts at 50 - 30 = 20. One taller than the rectangle
        // would start above the top; the minimum holds it at the top, so it overflows downwards
        // only.
        if (row == 1) t = std::min(t, t - (hr - out_.preferredHeight) / 2.0f);
        if (row == 2) t = std::min(t, t - (hr - out_.preferredHeight));
        for (auto& line : out_.lines) {
            line.x = -px * wr;
            // Each line is aligned by its own width: one of 60 in a width of 200 starts at -100 +
            // 70 = -30.
            if (column == 1) line.x += (wr - line.width) / 2.0f;
            if (column == 2) line.x += wr - line.width;
            line.y = t;
            Finish(line);
            t -= line.height + s_.lineSpacing;
        }
    }

    const RichTextMarkup& m_;
    const RichTextLayoutSettings& s_;
    RichTextFont& font_;
    const RichTextPictureLookup& pictures_;
    const RichTextStyle& styles_;

    RichTextLayout& out_;
    std::size_t current_ = 0, kept_ = 0;
    glm::vec4 lastColor_{1.0f};
    glm::u8vec4 lastColor32_{255, 255, 255, 255};
    float W_ = 0.0f, H_ = 0.0f;
    RichTextGlyph underscore_, block_;
    std::int32_t baseSize_ = 0;

    // The cursor.
    std::int32_t fontSize_ = 0;
    RichTextFontStyle fontStyle_ = RichTextFontStyle::Normal;
    glm::vec4 sclr_{1.0f}, eclr_{1.0f};
    float charX_ = 0.0f, charW_ = 0.0f, advanceX_ = 0.0f, offcharX_ = 0.0f;
    bool isSpaceOrTab_ = false;
    std::optional<Wire> under_, strike_;
    std::optional<OpenLink> link_;
    bool outline_ = false;
    glm::u8vec4 outlineColor_{0, 0, 0, 255};
    std::optional<Style> style_;
};

}  // namespace

glm::u8vec4 ToColor32(glm::vec4 c) {
    // Clamped before the cast, since a value outside 0 to 1 would not fit a byte. Halves round up:
    // 0.5 gives 127.5 and becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Returns the top and bottom colours. Six or eight digits fill both alike; sixteen are two colours
// of eight, top first. A "#" is not removed here and makes the text invalid.
std::optional<std::array<glm::vec4, 2>> ParseRichTextColor(std::string_view digits) {
    if (digits.size() == 6 || digits.size() == 8) {
        auto c = Rgba(digits);
        if (!c) return std::nullopt;
        return std::array<glm::vec4, 2>{*c, *c};
    }
    if (digits.size() == 16) {
        auto top = Rgba(digits.substr(0, 8));
        auto bottom = Rgba(digits.substr(8));
        if (!top || !bottom) return std::nullopt;
        return std::array<glm::vec4, 2>{*top, *bottom};
    }
    return std::nullopt;
}

RichTextLayout LayoutRichText(const RichTextMarkup& markup, const RichTextLayoutSettings& settings, RichTextFont* font,
                              const RichTextPictureLookup& pictures, const RichTextStyle& styles) {
    RichTextLayout out;
    // Starts from an empty result, so no storage is reused; callers that lay out repeatedly can
    // pass their own layout to the other overload.
    LayoutRichText(markup, settings, font, pictures, styles, out);
    return out;
}

void LayoutRichText(const RichTextMarkup& markup, const RichTextLayoutSettings& settings, RichTextFont* font,
                    const RichTextPictureLookup& pictures, const RichTextStyle& styles, RichTextLayout& out) {
    if (!font) {
        // Without a font the earlier result is cleared, so lines of a previous text do not stay
        // behind.
        out = {};
        return;
    }
    Walker(markup, settings, *font, pictures, styles, out).Run();
}

}  // namespace vantor
