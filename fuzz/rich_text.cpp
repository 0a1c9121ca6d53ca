// Rich text as players and translators write it: markup, parsed and laid out with a font of known metrics under
// settings that the input's first bytes choose.
#include <map>
#include <string>

#include "ui/rich_text/known_font.h"
#include "ui/rich_text/rich_text_layout.h"
#include "ui/rich_text/rich_text_style.h"

using namespace vantor;

// The first four bytes become settings and the rest is the text, so a shorter input is skipped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    // Built once and shared by all inputs. "huge" asks for a font size far beyond the limit
    // checked after layout.
    static const std::shared_ptr<RichTextStyle> styles = [] {
        auto s = std::make_shared<RichTextStyle>();
        s->AddStyle("big", R"({"fontSize": 40, "bold": true, "color": "FF00FF", "underLine": "1", "url": "u"})");
        s->AddStyle("huge", R"({"fontSize": 2000000000, "outLine": "1", "delLine": "1"})");
        return s;
    }();
    RichTextLayoutSettings settings;
    settings.fontSize = data[0] % 64;
    // Each side runs from 0 to 255 * 4 = 1020, so an empty rectangle is covered too.
    settings.rectSize = {static_cast<float>(data[1] * 4), static_cast<float>(data[2] * 4)};
    settings.horizontalOverflow = static_cast<RichTextHorizontalOverflow>(data[3] & 1);
    settings.verticalOverflow = static_cast<RichTextVerticalOverflow>((data[3] >> 1) & 1);
    settings.isCustomWidthToNewLine = data[3] & 4;
    settings.customWidthToNewLine = static_cast<float>(data[1]);
    // The high four bits choose among nine anchors: 0xB0 gives 11 % 9 = 2. The low four bits are
    // the two overflow modes, the custom width switch and, when set, plain text instead of markup.
    settings.alignment = static_cast<RichTextAnchor>((data[3] >> 4) % 9);
    const bool rich = !(data[3] & 8);
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    // Sizes a layout may be handed: an ordinary one, a huge width with a negative height, and
    // zero.
    static const std::map<std::string, RichTextPictureSize> pictures = {
        {"emoteSta?ab=Emote&sp=007", {30.0f, 30.0f}}, {"iconOrRes?a", {1e30f, -5.0f}}, {"x", {0.0f, 0.0f}}};
    const RichTextPictureLookup lookup = [](const std::string& key) -> std::optional<RichTextPictureSize> {
        auto it = pictures.find(key);
        return it == pictures.end() ? std::nullopt : std::optional(it->second);
    };
    // Made anew for each input, so `maxSize` tells of this layout alone.
    vantor::testing::KnownFont font;
    const auto markup = RichTextParser::Parse(text, rich, settings.keyFormats);
    if (markup.mask.size() != markup.text.size()) __builtin_trap();
    const auto layout = LayoutRichText(markup, settings, &font, lookup, *styles);
    if (font.maxSize > kRichTextMaxFontSize) __builtin_trap();
    // Written as a negated <= so that a NaN width traps as well.
    for (const auto& line : layout.lines)
        for (const auto& p : line.pictures)
            if (!(p.width <= kRichTextMaxPictureSize)) __builtin_trap();
    (void)RichTextParser::CutText(text, data[0]);
    return 0;
}
