/*
 * Feeds short markup strings to RichTextParser and compares what comes back: the text as code
 * points, a mask with one number per character, a map from character position to argument, and the
 * list of picture keys to load. A mask number is the tag's kind plus its length in characters, so
 * 20015 is kind 20000 with a tag of 15 characters. Marks folds mask and arguments into one map,
 * and Utf8 turns parsed text back into bytes, so expectations can be written as plain literals.
 */
#include "ui/rich_text/rich_text_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vantor {
namespace {

using P = RichTextParser;

// Picks the byte count by the size of the code point. For U+4E2D the three-byte branch gives 0xE0
// | 0x4 = 0xE4, then 0x80 | 0x38 = 0xB8 and 0x80 | 0x2D = 0xAD.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The marked positions of a parse: position -> (mask value, param).
std::map<std::int32_t, std::pair<std::int32_t, std::string>> Marks(const RichTextMarkup& m) {
    std::map<std::int32_t, std::pair<std::int32_t, std::string>> out;
    for (std::size_t i = 0; i < m.mask.size(); ++i)
        if (m.mask[i] != 0) {
            // A mark without a param entry gets a visible placeholder, which keeps it apart from a
            // tag whose argument is the empty string, such as a bare ul.
            auto it = m.param.find(static_cast<std::int32_t>(i));
            out[static_cast<std::int32_t>(i)] = {m.mask[i], it == m.param.end() ? "<none>" : it->second};
        }
    return out;
}

// An empty marks map means that nothing in the input is accepted as a tag, so all of it stays
// unmarked text.
struct MarkupCase {
    const char* input;
    std::map<std::int32_t, std::pair<std::int32_t, std::string>> marks;
};

TEST(RichTextParser, MarksEveryTagKindAtItsFirstCharacter) {
    // In the second case the opening tag is 15 characters long and x sits at 15, so the closing
    // tag is marked at 16 with 20400 + 8. Refused inputs pin the argument formats: five hex digits
    // or a G are no colour, four digits are no emote, and the bracket form takes exactly three
    // digits.
    const std::vector<MarkupCase> cases = {
        {"abc", {}},
        {"<color=#FF0000>x</color>", {{0, {20015, "FF0000"}}, {16, {20408, "</color>"}}}},
        {"<color=#ff000080>", {{0, {20017, "ff000080"}}}},
        {"<color=#FF0000FF00FF00FF>", {{0, {20025, "FF0000FF00FF00FF"}}}},
        {"<color=#12345>", {}},
        {"<color=#GG0000>", {}},
        {"<emote=007>", {{0, {10011, "007"}}}},
        {"<emote=1234>", {}},
        {"[123]", {{0, {21705, "123"}}}},
        {"[12][1234]", {}},
        {"<icon=Common:gold?w=30&h=30>", {{0, {10328, "Common:gold?w=30&h=30"}}}},
        {"<res=icon_gold?w=20>", {{0, {10220, "icon_gold?w=20"}}}},
        {"<url=shop>go</url>", {{0, {20110, "shop"}}, {12, {20306, "</url>"}}}},
        {"<ul>u</ul>", {{0, {20204, ""}}, {5, {20605, "</ul>"}}}},
        {"<ul?color=#00FF00>", {{0, {20218, "?color=#00FF00"}}}},
        {"<b>x</b><i>y</i>", {{0, {20703, "<b>"}}, {4, {20804, "</b>"}}, {8, {20903, "<i>"}}, {12, {21004, "</i>"}}}},
        {"<size=40>x</size>", {{0, {21109, "40"}}, {10, {21207, "</size>"}}}},
        {"<size=big>", {}},
        {"<dl>x</dl>", {{0, {21304, ""}}, {5, {21405, "</dl>"}}}},
        {"<ol?color=#FF0000>x</ol>", {{0, {21518, "?color=#FF0000"}}, {19, {21605, "</ol>"}}}},
        {"<s=title>x</s>", {{0, {21809, "title"}}, {10, {21904, "</s>"}}}},
        // Positions count characters, not bytes.
        {"中文<b>", {{2, {20703, "<b>"}}}},
        // Lazy arguments stop at the first closing bracket.
        {"<url=a>b>", {{0, {20107, "a"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto m = P::Parse(c.input, true);
        EXPECT_EQ(m.mask.size(), m.text.size());
        EXPECT_EQ(Marks(m), c.marks);
    }
}

TEST(RichTextParser, AppendsALineFeedAndTurnsLineBreakTagsIntoLineFeeds) {
    auto on = P::Parse("a<r>b", true);
    EXPECT_EQ(Utf8(on.text), "a\nb\n");
    // The three characters of the line break tag shrink to one, so the mask has four entries: a,
    // line feed, b and the appended line feed.
    EXPECT_EQ(on.mask, std::vector<std::int32_t>(4, 0));
    auto off = P::Parse("a<r><b>b", false);
    EXPECT_EQ(Utf8(off.text), "a<r><b>b\n");
    // With markup off the tags stay as typed: 1 + 3 + 3 + 1 characters plus the line feed make
    // nine zeros.
    EXPECT_EQ(off.mask, std::vector<std::int32_t>(9, 0));
    EXPECT_TRUE(off.param.empty());
}

// The length shares the mask number with the kind, and kinds lie 100 apart. A link of 99
// characters gives 20100 + 99 = 20199; one more would read as the next kind.
TEST(RichTextParser, TagsOfAHundredCharactersOrMoreStayPlainText) {
    const std::string ninetyNine = "<url=" + std::string(93, 'a') + ">";
    const std::string hundred = "<url=" + std::string(94, 'a') + ">";
    ASSERT_EQ(ninetyNine.size(), 99u);
    auto m = P::Parse(ninetyNine + hundred + "<icon=" + std::string(200, 'x') + ">", true);
    EXPECT_EQ(m.mask[0], 20199);
    EXPECT_EQ(P::KindOf(m.mask[0]), P::RICHTEXT_LINK_BASE);
    EXPECT_EQ(P::LengthOf(m.mask[0]), 99);
    EXPECT_EQ(Marks(m).size(), 1u);
    EXPECT_TRUE(m.preLoadAsset.empty());
}

// The bracket form and the emote tag for 123 build the same key, so four valid uses leave one
// emote entry. The icon and resource keys drop what follows the question mark in the argument, and
// the kind is stored without a length.
TEST(RichTextParser, EntersEachPictureKeyOnceWithItsKind) {
    auto m = P::Parse("[123]<emote=123><res=icon_gold?w=20><icon=Common:gold?w=30&h=30>[123]<emote=abc>", true);
    // Keys are entered in the order the expressions run: emotes, then icons, then resources.
    const std::vector<std::pair<std::string, std::int32_t>> expected = {
        {"emoteSta?ab=Emote&sp=123", 10000}, {"iconOrRes?Common:gold", 10300}, {"icon_gold", 10200}};
    EXPECT_EQ(m.preLoadAsset, expected);

    RichTextKeyFormats formats;
    formats.emotePngPathFormat = "e/{0}/{0}";
    auto custom = P::Parse("[007]", true, formats);
    ASSERT_EQ(custom.preLoadAsset.size(), 1u);
    EXPECT_EQ(custom.preLoadAsset[0].first, "e/007/007");
}

TEST(RichTextParser, ReplacesInvalidUtf8AndCutsWholeCharacters) {
    // The stray 0xFF and the cut-off sequence at the end become one U+FFFD each, so the bold tag
    // is marked at position 1.
    auto m = P::Parse("\xff<b>\xe4\xb8", true);
    EXPECT_EQ(m.text, U"\uFFFD<b>\uFFFD\n");
    EXPECT_EQ(m.mask[1], 20703);
    EXPECT_EQ(P::CutText("中文abc", 2), "中文");
    EXPECT_EQ(P::CutText("ab", 10), "ab");
    EXPECT_EQ(P::CutText("ab", 0), "");
    EXPECT_EQ(P::CutText("a\xc0\x80", 2), "a\xef\xbf\xbd");
}

TEST(RichTextParser, ReadsArgumentNamesAndParameters) {
    EXPECT_EQ(P::ParseArgName("gold?w=40"), "gold");
    EXPECT_EQ(P::ParseArgName("gold"), "gold");
    using Params = RichTextArgParams;
    EXPECT_EQ(P::ParseArgParams("gold?w=40&h=40"), (Params{{"w", "40"}, {"h", "40"}}));
    EXPECT_EQ(P::ParseArgParams("gold"), Params{});
    // A repeated name keeps its last value, a piece with no equals sign or with two is dropped,
    // and an empty name is accepted.
    EXPECT_EQ(P::ParseArgParams("x?w=1&w=2&bad&a=b=c&=v"), (Params{{"w", "2"}, {"", "v"}}));
    EXPECT_EQ(P::ParseIconArgParams("iconOrRes?Common:gold"), (Params{{"ab", "Common"}, {"sp", "gold"}}));
    EXPECT_EQ(P::ParseIconArgParams("emoteSta?ab=Emote&sp=007"), (Params{{"ab", "Emote"}, {"sp", "007"}}));
    // A first piece without an equals sign is split at the colons into ab and sp; the third part,
    // C, is dropped.
    EXPECT_EQ(P::ParseIconArgParams("i?A:B:C&w=3"), (Params{{"ab", "A"}, {"sp", "B"}, {"w", "3"}}));
    EXPECT_EQ(P::ParseIconArgParams("iconOrRes"), Params{});
}

TEST(RichTextParser, ClassifiesEmoteNumbersAndPunctuation) {
    EXPECT_EQ(P::GetEmoteType(1), P::RICHTEXT_EMOTE_BASE);
    EXPECT_EQ(P::GetEmoteType(999), P::RICHTEXT_EMOTE_BASE);
    EXPECT_EQ(P::GetEmoteType(1000), P::RICHTEXT_ANIM_EMOTE_BASE);
    EXPECT_EQ(P::GetEmoteType(0), P::RICHTEXT_UNKNOWN);
    EXPECT_EQ(P::GetEmoteType(2000), P::RICHTEXT_UNKNOWN);
    EXPECT_TRUE(P::IsPunctuation(U'。'));
    EXPECT_TRUE(P::IsPunctuation(U'@'));
    EXPECT_FALSE(P::IsPunctuation(U'a'));
}

}  // namespace
}  // namespace vantor
