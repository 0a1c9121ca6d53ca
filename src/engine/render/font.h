#pragma once
// A font on FreeType with a glyph atlas. Glyphs are rendered on request at a pixel size and a style into one
// texture shared by every size; when the texture is full it grows (up to a limit) and every glyph moves, which is
// announced through `textureRebuilt` so that texts lay themselves out again. A glyph larger than the largest atlas
// is kept blank (its advance still counts) and never causes a rebuild.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/describe.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

class Engine;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// One glyph at one size and style: integer metrics, y up from the baseline, texture corners in [0, 1].
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    int style = 0;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    Vector2 uvTopLeft{0}, uvTopRight{0}, uvBottomRight{0}, uvBottomLeft{0};
    int glyphWidth() const { return maxX - minX; }
    int glyphHeight() const { return maxY - minY; }
};

class Font : public Object {
    VANTOR_CLASS(Font, Object, "Engine.Font")

  public:
    /// The font every text uses when none is set (Latin and Han).
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    Font();
    ~Font() override;
    /// Reads TrueType, OpenType or a collection (its first face); throws with the fault on a broken file.
    static std::shared_ptr<Font> Decode(std::span<const std::uint8_t> bytes, const std::string& name);
    /// The running engine's default font, loaded once; null (with one error line) when its file is missing.
    static std::shared_ptr<Font> Default();
    /// A font read from a file as its glyphs are needed.
    static std::shared_ptr<Font> Open(const std::string& path, const std::string& name);
    /// Raised with the font whose glyph texture was rebuilt (every glyph moved): the event of the running engine,
    /// or of `engine`. Throws where no engine runs.
    static Event<Font*>& textureRebuilt();
    static Event<Font*>& textureRebuiltIn(Engine& engine);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    /// The glyph atlas (white, coverage in alpha).
    std::shared_ptr<Texture2D> texture() const { return atlas_; }
    /// Makes the characters available in the texture at this size and style; may rebuild the texture.
    void RequestCharacters(std::u32string_view chars, int size, FontStyle style = FontStyle::Normal);
    /// The same for a UTF-8 text (scripts).
    void RequestCharactersInTexture(const std::string& utf8, int size, int style);
    /// The glyph of `c`, rendered first when needed; nullopt when the font has none.
    std::optional<CharacterInfo> GetCharacterInfo(char32_t c, int size, FontStyle style = FontStyle::Normal);
    /// Distance between baselines at this size, in pixels.
    int LineHeight(int size) const;
    /// Height above the baseline of the tallest glyphs at this size.
    int Ascent(int size) const;
    /// How often the texture was rebuilt.
    int rebuilds() const { return rebuilds_; }
    /// The largest side the atlas may grow to (tests lower it).
    void SetMaxAtlasSize(int px) { maxAtlas_ = px; }

  private:
    struct Impl;
    bool Repack(bool keepAll);
    std::string name_;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture2D> atlas_;
    int rebuilds_ = 0;
    int maxAtlas_ = 2048;
};

template <class C>
void Font::Describe(C& c) {
    c.Property("name", &Font::name, &Font::SetName);
    c.Method("RequestCharactersInTexture", &Font::RequestCharactersInTexture, Defaults(16, 0));
    c.StaticEvent("textureRebuilt", &Font::textureRebuilt);
}

}  // namespace engine
