#pragma once
// The rich-text markup scanner. It leaves the markup in the text and returns side tables that let the layout find
// each tag where it begins, skip exactly its characters and read its argument, plus the pictures the text names.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vantor {

/// Formats of the picture load keys; "{0}" stands for the tag argument's name. Scripts may change them.
struct RichTextKeyFormats {
    std::string emotePngPathFormat = "emoteSta?ab=Emote&sp={0}";
    std::string animEmotePrefabPathFormat = "emoteAni?sp={0}";
    std::string cIconPngPathFormat = "iconOrRes?{0}";
    bool operator==(const RichTextKeyFormats&) const = default;
};

/// The result of one parse. Positions are code-point indices into `text`.
struct RichTextMarkup {
    /// The input (invalid UTF-8 replaced) with a final "\n", and every "<r>" turned into "\n" when rich text is on.
    std::u32string text;
    /// One element per character: 0, or at a tag's first character its kind plus its length in characters.
    std::vector<std::int32_t> mask;
    /// Each tag's argument (its last capture group, or the whole tag text), at the tag's first character.
    std::map<std::int32_t, std::string> param;
    /// Pictures the text names, load key and kind, each key once, in order of first occurrence.
    std::vector<std::pair<std::string, std::int32_t>> preLoadAsset;
};

/// Named parameters of a tag argument ("name?k=v&k2=v2").
using RichTextArgParams = std::unordered_map<std::string, std::string>;

struct RichTextParser {
    // Kinds, in the order in which their expressions run.
    static constexpr std::int32_t RICHTEXT_EMOTE_BASE = 10000;
    static constexpr std::int32_t RICHTEXT_CICON_BASE = 10300;
    static constexpr std::int32_t RICHTEXT_RES_PATH_BASE = 10200;
    static constexpr std::int32_t RICHTEXT_COLOR_BASE = 20000;
    static constexpr std::int32_t RICHTEXT_LINK_BASE = 20100;
    static constexpr std::int32_t RICHTEXT_UNDER_LINE_BASE = 20200;
    static constexpr std::int32_t RICHTEXT_LINK_END = 20300;
    static constexpr std::int32_t RICHTEXT_COLOR_END = 20400;
    static constexpr std::int32_t RICHTEXT_UNDER_LINE_END = 20600;
    static constexpr std::int32_t RICHTEXT_BOLD_BASE = 20700;
    static constexpr std::int32_t RICHTEXT_BOLD_END = 20800;
    static constexpr std::int32_t RICHTEXT_ITALIC_BASE = 20900;
    static constexpr std::int32_t RICHTEXT_ITALIC_END = 21000;
    static constexpr std::int32_t RICHTEXT_SIZE_BASE = 21100;
    static constexpr std::int32_t RICHTEXT_SIZE_END = 21200;
    static constexpr std::int32_t RICHTEXT_DELETE_LINE_BASE = 21300;
    static constexpr std::int32_t RICHTEXT_DELETE_LINE_END = 21400;
    static constexpr std::int32_t RICHTEXT_OUT_LINE_BASE = 21500;
    static constexpr std::int32_t RICHTEXT_OUT_LINE_END = 21600;
    static constexpr std::int32_t RICHTEXT_EMOTE2_BASE = 21700;
    static constexpr std::int32_t RICHTEXT_STYLE_BASE = 21800;
    static constexpr std::int32_t RICHTEXT_STYLE_END = 21900;

    static constexpr std::int32_t RICHTEXT_ANIM_EMOTE_BASE = 10100;
    static constexpr std::int32_t RICHTEXT_ENTER = 20500;
    static constexpr std::int32_t RICHTEXT_UNKNOWN = -9999;
    static constexpr std::int32_t RICHTEXT_MULL_BASE = 100;
    static constexpr std::int32_t FIXED_LEN_COLOR_SHORT_BLOCK = 15;
    static constexpr std::int32_t FIXED_LEN_COLOR_BLOCK = 17;
    static constexpr std::int32_t FIXED_LEN_COLOR_MORPH_BLOCK = 25;
    static constexpr std::int32_t EMOTE_IDX_BEGIN = 1;
    static constexpr std::int32_t EMOTE_IDX_END = 999;
    static constexpr std::int32_t ANIM_EMOTE_IDX_BEGIN = 1000;
    static constexpr std::int32_t ANIM_EMOTE_IDX_END = 1999;

    /// Scans `str` for markup. With `enableRichText` off nothing is marked and all markup shows as text.
    /// A tag of RICHTEXT_MULL_BASE characters or more cannot be encoded in the mask and stays plain text.
    static RichTextMarkup Parse(std::string_view str, bool enableRichText, const RichTextKeyFormats& formats = {});

    /// `str` with invalid UTF-8 replaced and cut to its first `maxChars` code points (never inside a character).
    static std::string CutText(std::string_view str, std::int32_t maxChars);

    /// The part of `name` before its first "?", or `name` whole.
    static std::string_view ParseArgName(std::string_view name);
    /// Pairs "k=v" after the first "?", split at "&". Pieces that are not one pair are ignored; a repeated name
    /// keeps its last value.
    static RichTextArgParams ParseArgParams(std::string_view arg);
    /// Like ParseArgParams, splitting at "&" and ":"; a piece without "=" at index 0 is "ab", at index 1 "sp";
    /// at a later index it is ignored.
    static RichTextArgParams ParseIconArgParams(std::string_view arg);
    /// RICHTEXT_ANIM_EMOTE_BASE for 1000 to 1999, RICHTEXT_EMOTE_BASE for 1 to 999, else RICHTEXT_UNKNOWN.
    static std::int32_t GetEmoteType(std::int32_t idx);
    /// Whether `c` is one of the punctuation marks that the text treats specially.
    static bool IsPunctuation(char32_t c);

    /// `format` with every "{0}" replaced by `name`.
    static std::string FormatKey(std::string_view format, std::string_view name);
    /// The kind part of a mask value.
    static constexpr std::int32_t KindOf(std::int32_t v) { return v / RICHTEXT_MULL_BASE * RICHTEXT_MULL_BASE; }
    /// The length part of a mask value.
    static constexpr std::int32_t LengthOf(std::int32_t v) { return v - KindOf(v); }
};

/// Reads a whole decimal text as a signed 32-bit integer (an optional sign, digits, nothing else).
std::optional<std::int32_t> ParseInt32(std::string_view s);

}  // namespace vantor
