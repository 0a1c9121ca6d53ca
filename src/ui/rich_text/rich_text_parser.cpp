/*
 * Finds markup tags with a fixed table of regular expressions, one pass over the whole text for
 * each, and records every hit in tables indexed by character. The input is first made valid UTF-8
 * and its line breaks are settled, since every later position refers to that prepared text.
 * Matches come back as byte offsets and are translated to character indices before they are
 * stored. The remaining helpers build picture load keys from tag arguments and split such keys and
 * arguments into named parameters.
 */
#include "ui/rich_text/rich_text_parser.h"

#include <re2/re2.h>
#include <utf8.h>

#include <array>
#include <charconv>
#include <memory>
#include <unordered_set>

namespace vantor {
namespace {

// One kind of tag. A pattern may have at most one capture group, because the scan keeps room for
// the whole match and one group.
struct TagExpression {
    const char* pattern;
    // A multiple of 100, which leaves the last two digits of a mask value free for the tag's
    // length.
    std::int32_t kind;
    /// Every match begins with this text, so the scan jumps from one occurrence to the next.
    std::string_view lead;
};

// The order matters: a later expression that matches at the same position overwrites an earlier one.
constexpr std::array<TagExpression, 22> kExpressions{{
    {R"(<emote=(\d{3})>)", RichTextParser::RICHTEXT_EMOTE_BASE, "<emote="},
    {R"(<icon=(.+?)>)", RichTextParser::RICHTEXT_CICON_BASE, "<icon="},
    {R"(<res=(.+?)>)", RichTextParser::RICHTEXT_RES_PATH_BASE, "<res="},
    {R"(<color=#([0-9a-fA-F]{6}|[0-9a-fA-F]{8}|[0-9a-fA-F]{16})>)", RichTextParser::RICHTEXT_COLOR_BASE, "<color=#"},
    {R"(<url=(.+?)>)", RichTextParser::RICHTEXT_LINK_BASE, "<url="},
    {R"(<ul(.*?)>)", RichTextParser::RICHTEXT_UNDER_LINE_BASE, "<ul"},
    {R"(</url>)", RichTextParser::RICHTEXT_LINK_END, "</url>"},
    {R"(</color>)", RichTextParser::RICHTEXT_COLOR_END, "</color>"},
    {R"(</ul>)", RichTextParser::RICHTEXT_UNDER_LINE_END, "</ul>"},
    {R"(<b>)", RichTextParser::RICHTEXT_BOLD_BASE, "<b>"},
    {R"(</b>)", RichTextParser::RICHTEXT_BOLD_END, "</b>"},
    {R"(<i>)", RichTextParser::RICHTEXT_ITALIC_BASE, "<i>"},
    {R"(</i>)", RichTextParser::RICHTEXT_ITALIC_END, "</i>"},
    {R"(<size=(\d+)>)", RichTextParser::RICHTEXT_SIZE_BASE, "<size="},
    {R"(</size>)", RichTextParser::RICHTEXT_SIZE_END, "</size>"},
    {R"(<dl(.*?)>)", RichTextParser::RICHTEXT_DELETE_LINE_BASE, "<dl"},
    {R"(</dl>)", RichTextParser::RICHTEXT_DELETE_LINE_END, "</dl>"},
    {R"(<ol(.*?)>)", RichTextParser::RICHTEXT_OUT_LINE_BASE, "<ol"},
    {R"(</ol>)", RichTextParser::RICHTEXT_OUT_LINE_END, "</ol>"},
    {R"(\[(\d{3})\])", RichTextParser::RICHTEXT_EMOTE2_BASE, "["},
    {R"(<s=(.+?)>)", RichTextParser::RICHTEXT_STYLE_BASE, "<s="},
    {R"(</s>)", RichTextParser::RICHTEXT_STYLE_END, "</s>"},
}};

// Compiled once; RE2 objects may be shared between threads for matching.
const std::array<std::unique_ptr<RE2>, kExpressions.size()>& CompiledExpressions() {
    // Initialisation of a local static runs once even when several threads arrive together.
    // Element k belongs to `kExpressions[k]`, and the scan relies on that pairing.
    static const auto compiled = [] {
        std::array<std::unique_ptr<RE2>, kExpressions.size()> out;
        RE2::Options options;
        options.set_log_errors(false);
        for (std::size_t k = 0; k < kExpressions.size(); ++k)
            out[k] = std::make_unique<RE2>(kExpressions[k].pattern, options);
        return out;
    }();
    return compiled;
}

// Parsing and cutting step through the result with the unchecked UTF-8 functions, which need valid
// input, so this has to run before them.
std::string ReplaceInvalid(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    utf8::replace_invalid(str.begin(), str.end(), std::back_inserter(out));
    return out;
}

// Works from left to right and never rescans what it inserted, so a name that itself contains
// "{0}" is kept as it is. `from` must not be empty, or the search would not advance.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    for (std::size_t at; (at = s.find(from, start)) != std::string::npos; start = at + from.size()) {
        out.append(s, start, at - start);
        out.append(to);
    }
    out.append(s, start, std::string::npos);
    s = std::move(out);
}

// Emotes have two spellings, "<emote=001>" and "[001]", which share the same key building.
bool IsEmoteKind(std::int32_t kind) {
    return kind == RichTextParser::RICHTEXT_EMOTE_BASE || kind == RichTextParser::RICHTEXT_EMOTE2_BASE;
}

// Splits at any of `separators`, keeping empty pieces.
template <class F>
void Split(std::string_view s, std::string_view separators, F&& each) {
    // "a&&b" yields "a", "" and "b"; an empty input yields one empty piece. Callers that count
    // pieces depend on the empty ones.
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find_first_of(separators, start);
        each(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view s) {
    // `std::from_chars` takes a minus sign but no plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Conversion stops at the first foreign character, so "12a" is caught by the end check, and a
    // value out of range by the error code.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string RichTextParser::CutText(std::string_view str, std::int32_t maxChars) {
    std::string clean = ReplaceInvalid(str);
    auto it = clean.begin();
    // Each step moves over one whole code point; a limit of zero or less leaves the text empty.
    for (std::int32_t n = 0; n < maxChars && it != clean.end(); ++n) utf8::unchecked::next(it);
    clean.erase(it, clean.end());
    return clean;
}

std::string RichTextParser::FormatKey(std::string_view format, std::string_view name) {
    std::string key(format);
    ReplaceAll(key, "{0}", name);
    return key;
}

RichTextMarkup RichTextParser::Parse(std::string_view str, bool enableRichText, const RichTextKeyFormats& formats) {
    std::string prepared = ReplaceInvalid(str);
    prepared += '\n';
    // Must come before the index tables are built, because it shortens the text. The dot in the
    // expressions does not match a newline, so a break inside a tag's argument keeps that tag from
    // matching.
    if (enableRichText) ReplaceAll(prepared, "<r>", "\n");

    RichTextMarkup out;
    out.text.reserve(prepared.size());
    // Byte offset to character index, valid at character boundaries; the expressions report byte offsets.
    std::vector<std::int32_t> charAt(prepared.size() + 1, 0);
    // In "é<b>" the "é" takes two bytes, so the tag starts at byte 2 but `charAt[2]` is 1.
    for (auto it = prepared.begin(); it != prepared.end();) {
        charAt[static_cast<std::size_t>(it - prepared.begin())] = static_cast<std::int32_t>(out.text.size());
        out.text.push_back(static_cast<char32_t>(utf8::unchecked::next(it)));
    }
    charAt[prepared.size()] = static_cast<std::int32_t>(out.text.size());
    out.mask.assign(out.text.size(), 0);
    if (!enableRichText) return out;

    std::unordered_set<std::string> preloadKeys;
    // A view into `prepared`, which must not change from here on: match positions are computed
    // from pointers into its buffer.
    const re2::StringPiece whole(prepared);
    const auto& compiled = CompiledExpressions();
    for (std::size_t k = 0; k < kExpressions.size(); ++k) {
        const RE2& re = *compiled[k];
        const std::int32_t kind = kExpressions[k].kind;
        const int groups = re.NumberOfCapturingGroups();
        std::array<re2::StringPiece, 2> sub;
        const int nsub = groups + 1;
        const std::string_view lead = kExpressions[k].lead;
        std::size_t pos = 0;
        // Skipping to the next occurrence of the lead changes no match; a failed search ends the scan, so a text
        // full of leads that never close costs one pass, not one per lead.
        while ((pos = prepared.find(lead, pos)) != std::string::npos &&
               re.Match(whole, pos, prepared.size(), RE2::UNANCHORED, sub.data(), nsub)) {
            const auto begin = static_cast<std::size_t>(sub[0].data() - prepared.data());
            const auto end = begin + sub[0].size();
            // Moved on before the length check below, so a tag that is skipped there is not found
            // again.
            pos = end > begin ? end : begin + 1;
            const std::int32_t index = charAt[begin];
            const std::int32_t length = charAt[end] - index;
            // A length of a hundred or more would decode as another kind: such a tag stays plain text.
            if (length >= RICHTEXT_MULL_BASE) continue;
            // With no group this is `sub[0]`, so "<b>" stores its own text as the argument.
            const re2::StringPiece last = sub[static_cast<std::size_t>(groups)];
            std::string value(last.data(), last.size());
            // "<b>" gives 20700 + 3 = 20703. Expressions scan independently, so "<url=[001]>" sets
            // 20111 at its start and also 21705 five characters later; a reader has to skip a tag
            // by its length.
            out.mask[static_cast<std::size_t>(index)] = kind + length;

            // `name` points into `value`, so the key must be built before `value` is moved into
            // the table.
            std::string_view name = ParseArgName(value);
            std::string key;
            std::int32_t assetKind = 0;
            if (IsEmoteKind(kind)) {
                // The number only selects the format; the key takes the digits as written, so
                // "001" keeps its zeros.
                if (auto n = ParseInt32(name)) {
                    const bool animated = *n >= ANIM_EMOTE_IDX_BEGIN && *n <= ANIM_EMOTE_IDX_END;
                    key = FormatKey(animated ? formats.animEmotePrefabPathFormat : formats.emotePngPathFormat, name);
                    assetKind = animated ? RICHTEXT_ANIM_EMOTE_BASE : RICHTEXT_EMOTE_BASE;
                }
            } else if (kind == RICHTEXT_RES_PATH_BASE) {
                key = std::string(name);
                assetKind = RICHTEXT_RES_PATH_BASE;
            } else if (kind == RICHTEXT_CICON_BASE) {
                key = FormatKey(formats.cIconPngPathFormat, name);
                assetKind = RICHTEXT_CICON_BASE;
            }
            // Keys are gathered expression by expression, and by position within each. If two
            // kinds produce the same key, the first kind stays.
            if (assetKind != 0 && preloadKeys.insert(key).second) out.preLoadAsset.emplace_back(key, assetKind);
            out.param[index] = std::move(value);
        }
    }
    return out;
}

std::string_view RichTextParser::ParseArgName(std::string_view name) {
    return name.substr(0, name.find('?'));
}

RichTextArgParams RichTextParser::ParseArgParams(std::string_view arg) {
    RichTextArgParams out;
    auto q = arg.find('?');
    if (q == std::string_view::npos) return out;
    Split(arg.substr(q + 1), "&", [&](std::string_view piece) {
        auto eq = piece.find('=');
        // Exactly one "=" is required: "x?a=1&b&c=2=3&a=4" leaves only a = "4".
        if (eq == std::string_view::npos || piece.find('=', eq + 1) != std::string_view::npos) return;
        out.insert_or_assign(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
    });
    return out;
}

RichTextArgParams RichTextParser::ParseIconArgParams(std::string_view arg) {
    RichTextArgParams out;
    auto q = arg.find('?');
    if (q == std::string_view::npos) return out;
    int index = 0;
    Split(arg.substr(q + 1), "&:", [&](std::string_view piece) {
        // Every piece advances the index, pairs and empty ones included: in "x?w=20&star", "star"
        // is at index 1 and becomes "sp". With the default icon format, the key
        // "iconOrRes?Common:star" gives ab = "Common" and sp = "star".
        const int at = index++;
        auto eq = piece.find('=');
        if (eq == std::string_view::npos) {
            if (at == 0) out.insert_or_assign("ab", std::string(piece));
            if (at == 1) out.insert_or_assign("sp", std::string(piece));
            return;
        }
        if (piece.find('=', eq + 1) != std::string_view::npos) return;
        // A later explicit pair replaces a positional value: "x?Common:star&sp=moon" ends with sp
        // = "moon".
        out.insert_or_assign(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
    });
    return out;
}

std::int32_t RichTextParser::GetEmoteType(std::int32_t idx) {
    // The ranges meet at 1000: 999 is a still emote, 1000 an animated one, while 0, negatives and
    // 2000 fall through to unknown.
    if (idx >= ANIM_EMOTE_IDX_BEGIN && idx <= ANIM_EMOTE_IDX_END) return RICHTEXT_ANIM_EMOTE_BASE;
    if (idx > 0 && idx < ANIM_EMOTE_IDX_BEGIN) return RICHTEXT_EMOTE_BASE;
    return RICHTEXT_UNKNOWN;
}

bool RichTextParser::IsPunctuation(char32_t c) {
    // Held as UTF-32 so that full-width marks compare as single code points, just like the ASCII
    // ones.
    static constexpr std::u32string_view kMarks = U"[【】]~!！#,，.。？?@";
    return kMarks.find(c) != std::u32string_view::npos;
}

}  // namespace vantor
