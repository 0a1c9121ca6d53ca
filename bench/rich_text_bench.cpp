// Rich text: parse, layout and mesh against the plain text of the same characters, long against short texts,
// hostile against ordinary ones, and the per-frame cost of texts that do not change.
#include "bench.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "ui/rich_text/engine_font.h"
#include "ui/rich_text/rich_text.h"
#include "ui/rich_text/rich_text_mesh.h"
#include "ui/rich_text/rich_text_style.h"

namespace {

using vantor::RichTextParser;

// A chat text of about `chars` characters, one tag in ten: colours, sizes, decorations, links, styles.
std::string Chat(int chars) {
    static const char* pieces[] = {"<color=#FFD700>gold</color> ",
                                   "<b>Li</b>: ",
                                   "<ul>(120, 88)</ul> ",
                                   "<url=map:1>here</url> ",
                                   "<size=30>big</size> ",
                                   "敌军在北方集结 ",
                                   "<dl>old</dl> ",
                                   "<i>quiet</i> ",
                                   "<ol>edge</ol> "};
    std::string out;
    int shown = 0, tags = 0;
    for (std::size_t k = 0; shown < chars; ++k) {
        const std::string piece = pieces[k % std::size(pieces)];
        out += piece;
        tags += static_cast<int>(std::count(piece.begin(), piece.end(), '<'));
        shown += static_cast<int>(engine::DecodeUtf8(piece).size());
        // Plain words keep one tag in ten characters.
        while (shown < chars && tags * 10 < shown) out += "plain words ", shown += 12;
    }
    return out;
}

// Texts that try to be expensive, each of about 1,000 characters.
std::vector<std::string> Hostile() {
    std::vector<std::string> out;
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    out.push_back("<ul>" + repeat("<color=#FF0000>a<color=#00FF00>b", 34));  // a decoration cut at every glyph
    out.push_back("<ol?color=#FF0000>" + repeat("中", 980));                 // every glyph outlined
    out.push_back(repeat("<url=", 200));                                     // open tags that never close
    out.push_back(repeat("[123]", 200));                                     // pictures that are not cached
    out.push_back(repeat("<size=2000000000>W", 55));                         // sizes far past any glyph
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>((i * 7919) % 256);
    out.push_back(bytes);  // not UTF-8 at all
    return out;
}

struct Pipeline {
    engine::Engine e;
    std::shared_ptr<engine::Font> font = engine::Font::Default();
    vantor::EngineRichTextFont glyphs{font};
    std::shared_ptr<vantor::RichTextStyle> styles = std::make_shared<vantor::RichTextStyle>();
    vantor::RichTextLayoutSettings settings;
    vantor::RichTextLayout layout;
    engine::VertexList mesh;

    Pipeline() {
        e.logger().SetEcho(false);
        settings.fontSize = 24;
        settings.rectSize = {600, 4000};
        settings.verticalOverflow = vantor::RichTextVerticalOverflow::Overflow;
    }
    void Run(const std::string& text) {
        auto markup = RichTextParser::Parse(RichTextParser::CutText(text, 8000), true);
        vantor::LayoutRichText(markup, settings, &glyphs, {}, *styles, layout);
        mesh.Clear();
        vantor::BuildRichTextMesh(layout.lines, false, {0, 0, 0, 255}, mesh);
    }
    // Milliseconds per text, glyphs already in the texture.
    double Time(const std::string& text) {
        Run(text);
        return bench::TimePerCall(
                   [&](long n) {
                       for (long i = 0; i < n; ++i) Run(text);
                   },
                   50) *
               1e3;
    }
};

std::vector<bench::Result> RichTextPipeline() {
    Pipeline p;
    if (!p.font) return {};
    const std::string chat = Chat(1000);
    // The floor: the plain text of the same characters, laid out and meshed by the engine text.
    engine::TextSettings plain;
    plain.rect = {0, 0, 600, 4000};
    plain.fontSize = 24;
    const std::u32string shown = RichTextParser::Parse(chat, true).text;
    engine::VertexList plainMesh;
    const double floor = bench::TimePerCall(
                             [&](long n) {
                                 for (long i = 0; i < n; ++i) {
                                     plainMesh.Clear();
                                     engine::LayoutText(*p.font, shown, plain, &plainMesh);
                                 }
                             },
                             50) *
                         1e3;
    const double one = p.Time(chat);
    const double eight = p.Time(Chat(8000));
    double worst = 0;
    for (const auto& h : Hostile()) worst = std::max(worst, p.Time(h));
    return {
        {"rich text: parse, layout and mesh of 1,000 characters with 100 tags (over plain text)", one, floor, 0.3, "ms",
         true},
        {"rich text: 8,000 characters against 1,000", eight, one, 10.0, "ms"},
        {"rich text: the worst hostile text against an ordinary one", worst, one, 3.0, "ms"},
    };
}

// A frame of 100 rich texts that do not change, against a frame of the same objects with no text.
std::vector<bench::Result> SteadyTexts() {
    auto frame = [](bool withText) {
        engine::Engine e;
        e.logger().SetEcho(false);
        auto* root = e.scene().Create("Root");
        root->AddComponent<engine::Canvas>();
        for (int i = 0; i < 100; ++i) {
            auto* o = e.scene().Create("Line", root->transform());
            o->AddComponent<engine::RectTransform>()->SetSizeDelta({600, 60});
            if (withText) o->AddComponent<vantor::RichText>()->SetRichText(Chat(60));
        }
        for (int i = 0; i < 3; ++i) e.Frame(1.0 / 30);
        return bench::TimePerCall(
                   [&](long n) {
                       for (long i = 0; i < n; ++i) e.Frame(1.0 / 30);
                   },
                   100) *
               1e3;
    };
    const double empty = frame(false);
    const double steady = frame(true);
    return {{"rich text: a frame of 100 unchanged texts (over the same objects without them)", steady, empty, 0.05,
             "ms", true}};
}

bench::Registrar reg1("rich_text", RichTextPipeline);
bench::Registrar reg2("rich_text", SteadyTexts);

}  // namespace
