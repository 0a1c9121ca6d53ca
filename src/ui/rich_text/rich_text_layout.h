#pragma once
// The rich-text layout: walks a parsed text glyph by glyph into lines that break at any character, applies the
// tags, and returns everything a mesh builder needs, already in the rectangle's local coordinates (y up).
//
// A mesh builder walks the lines in order and each line's quads in order. Before a glyph quad (type Normal) whose
// `outline` is set, or every glyph quad when the component outlines all text, it emits four copies shifted by
// (1, 1), (1, -1), (-1, -1), (-1, 1) in the outline colour; decoration quads get none. Quad j of the mesh gives the
// triangles (4j, 4j + 1, 4j + 2) and (4j, 4j + 2, 4j + 3). Decorations take their texture from the block glyph
// U+2587, which the layout keeps in the glyph texture. Picture slots and link rectangles are for the scene objects
// and the hit test.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "ui/rich_text/rich_text_font.h"
#include "ui/rich_text/rich_text_parser.h"

namespace vantor {

class RichTextStyle;

/// The engine's nine text anchors: row = value / 3 (upper, middle, lower), column = value % 3 (left, centre, right).
enum class RichTextAnchor : std::int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class RichTextHorizontalOverflow : std::int32_t { Wrap = 0, Overflow = 1 };
enum class RichTextVerticalOverflow : std::int32_t { Truncate = 0, Overflow = 1 };

/// Largest size a glyph is rasterised at: a size tag or style above it is taken as this.
inline constexpr std::int32_t kRichTextMaxFontSize = 300;
/// Largest width or height of a picture slot.
inline constexpr float kRichTextMaxPictureSize = 2048.0f;

/// What the layout reads of the component.
struct RichTextLayoutSettings {
    /// The text's font size.
    std::int32_t fontSize = 14;
    /// The component's colour (RGBA in [0, 1]); the colour of text outside colour tags.
    glm::vec4 color{1.0f};
    /// Absolute amount added between lines.
    float lineSpacing = 0.0f;
    /// Minimum height of a line.
    float lineHeight = 1.0f;
    /// Extra space after every character and picture.
    float offCharX = 1.0f;
    /// Break lines at `customWidthToNewLine` instead of the rectangle's width.
    bool isCustomWidthToNewLine = false;
    float customWidthToNewLine = 100.0f;
    /// Outline colour where an outline tag gives none.
    glm::u8vec4 outLineColor{0, 0, 0, 255};
    /// The rectangle's size and pivot.
    glm::vec2 rectSize{0.0f};
    glm::vec2 pivot{0.5f};
    RichTextAnchor alignment = RichTextAnchor::UpperLeft;
    RichTextHorizontalOverflow horizontalOverflow = RichTextHorizontalOverflow::Wrap;
    RichTextVerticalOverflow verticalOverflow = RichTextVerticalOverflow::Truncate;
    /// Load-key formats, the same the parse used.
    RichTextKeyFormats keyFormats;
    bool operator==(const RichTextLayoutSettings&) const = default;
};

/// Size of a cached picture.
struct RichTextPictureSize {
    float width = 0.0f;
    float height = 0.0f;
};
/// The picture cache as the layout sees it: the slot size of a load key, or nullopt when the key is not cached.
using RichTextPictureLookup = std::function<std::optional<RichTextPictureSize>(const std::string& key)>;

/// A quad's role; the values are those the component stores.
enum class RichTextQuadType : std::int32_t { Normal = 0, UnderWire = 1, DeleteWire = 2 };

struct RichTextVertex {
    glm::vec3 position{0.0f};
    glm::u8vec4 color{0};
    glm::vec2 uv{0.0f};
};

/// A glyph or decoration quad; vertices top left, top right, bottom right, bottom left.
struct RichTextQuad {
    RichTextQuadType type = RichTextQuadType::Normal;
    /// A glyph inside an outline tag: the mesh emits four copies in `outlineColor` first.
    bool outline = false;
    glm::u8vec4 outlineColor{0, 0, 0, 255};
    std::array<RichTextVertex, 4> vertices;
};

/// A picture slot; (x, y) is its bottom-left corner.
struct RichTextPictureSlot {
    std::string assetPath;
    /// RICHTEXT_EMOTE_BASE, RICHTEXT_ANIM_EMOTE_BASE, RICHTEXT_RES_PATH_BASE or RICHTEXT_CICON_BASE.
    std::int32_t aType = 0;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

/// A link's hit rectangle (minimum included, maximum excluded) and the argument passed to the link callback.
struct RichTextLinkRect {
    float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;
    std::string arg;
    bool Contains(glm::vec2 p) const { return p.x >= xMin && p.x < xMax && p.y >= yMin && p.y < yMax; }
};

struct RichTextLine {
    /// Top-left corner.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float width = 0.0f, height = 0.0f;
    float charMaxHeight = 0.0f, charMinY = 0.0f, charMaxY = 0.0f;
    /// Glyph and decoration quads in drawing order.
    std::vector<RichTextQuad> quads;
    std::vector<RichTextPictureSlot> pictures;
    std::vector<RichTextLinkRect> links;
};

struct RichTextLayout {
    std::vector<RichTextLine> lines;
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
};

/// Lays `markup` out. Without a font there are no lines and the preferred size is 0. Named styles come from `styles`.
RichTextLayout LayoutRichText(const RichTextMarkup& markup, const RichTextLayoutSettings& settings, RichTextFont* font,
                              const RichTextPictureLookup& pictures, const RichTextStyle& styles);
/// The same into `out`, whose lines keep their room for the next layout.
void LayoutRichText(const RichTextMarkup& markup, const RichTextLayoutSettings& settings, RichTextFont* font,
                    const RichTextPictureLookup& pictures, const RichTextStyle& styles, RichTextLayout& out);

/// Reads "RRGGBB", "RRGGBBAA" or 16 digits (top colour, then bottom colour) as a top and bottom colour in [0, 1].
std::optional<std::array<glm::vec4, 2>> ParseRichTextColor(std::string_view digits);

/// The engine's byte colour of a [0, 1] colour.
glm::u8vec4 ToColor32(glm::vec4 c);

}  // namespace vantor
