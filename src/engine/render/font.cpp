/*
 * Renders characters through FreeType into a cache of coverage bitmaps and packs those into one
 * square atlas texture. A request renders what the cache lacks and places it on the current
 * shelves; once a glyph finds no room, Repack lays out the atlas anew from the cached bitmaps and
 * listeners are told that texture corners changed. The cache, the shelf position and the set of
 * wanted characters are shared between requests, and the FreeType face holds one current pixel
 * size, so code that reads metrics or glyphs sets the size first.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace engine {

namespace {

// The atlas starts at this side and doubles in Repack: 256, 512, 1024, and so on up to maxAtlas_.
constexpr int kInitialAtlas = 256;
constexpr int kPad = 1;  // a transparent texel between glyphs, and at (0, 0) for blank glyphs

// Orders the cache by character, then size, then style, so one letter at two sizes is two separate
// glyphs.
struct Key {
    char32_t c;
    int size;
    int style;
    auto operator<=>(const Key&) const = default;  // NOLINT(modernize-use-nullptr): misread in a defaulted <=>
};

}  // namespace

// The bitmap stays here after it is drawn into the atlas, so a repack can draw it again without
// going back to FreeType.
struct Glyph {
    CharacterInfo info;
    int w = 0, h = 0;
    std::vector<std::uint8_t> alpha;  // rows from the top
    int x = -1, y = -1;               // place in the atlas, -1 when not placed
    bool missing = false;             // the font has no such character
    // True for characters without ink, such as a space, and for oversized glyphs whose bitmap was
    // dropped. Neither takes room in the atlas.
    bool blank() const { return w == 0 || h == 0 || alpha.empty(); }
};

struct Font::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    std::vector<std::uint8_t> bytes;  // FreeType reads the file from memory as long as the face lives
    std::map<Key, Glyph> glyphs;
    std::set<Key> wanted;  // the characters of the request being served
    int shelfX = kPad, shelfY = kPad, shelfH = 0;

    ~Impl() {
        // The face goes before the library that owns it, and `bytes` is still alive because
        // members are destroyed after this body. Either handle is null when opening failed
        // halfway.
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
    // A width of 0 tells FreeType to use the height for both. The size stays set on the face until
    // the next call.
    void SetSize(int size) const { FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(size, 1))); }
    void ResetShelves() { shelfX = kPad, shelfY = kPad, shelfH = 0; }
    /// Finds room for a w×h block on the shelves of a side×side atlas.
    bool Fit(int side, int w, int h, int& x, int& y) {
        // A block that would cross the right edge starts a new shelf above the current one. With
        // side 256 and shelfX 250, a glyph 10 wide needs 250 + 10 + 1 = 261, so it moves on.
        if (shelfX + w + kPad > side) {
            shelfY += shelfH + kPad;
            shelfX = kPad;
            shelfH = 0;
        }
        // On failure x and y are untouched, but the shelf position may already have moved on;
        // Repack resets it before each layout.
        if (shelfY + h + kPad > side || shelfX + w + kPad > side) return false;
        x = shelfX;
        y = shelfY;
        shelfX += w + kPad;
        shelfH = std::max(shelfH, h);
        return true;
    }
    // Returns a glyph marked missing when the face lacks the character or FreeType fails. The
    // caller caches that result too, so the character is not tried again.
    Glyph Render(char32_t c, int size, int style) const {
        Glyph g;
        g.info.index = c;
        g.info.size = size;
        g.info.style = style;
        FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0) {
            g.missing = true;
            return g;
        }
        SetSize(size);
        // Embedded bitmaps are skipped so that the slot holds an outline, which the slanting below
        // needs.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            g.missing = true;
            return g;
        }
        FT_GlyphSlot slot = face->glyph;
        // Style 3 takes both branches. This must come before FT_Render_Glyph, which turns the
        // outline into a bitmap.
        if (style == 1 || style == 3) FT_GlyphSlot_Embolden(slot);
        if (style == 2 || style == 3) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            g.missing = true;
            return g;
        }
        const FT_Bitmap& bm = slot->bitmap;
        // FreeType advances are in 1/64 pixel; adding 32 before the shift rounds to the nearest
        // pixel: 600 gives 9 and 610 gives 10.
        g.info.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.info.minX = slot->bitmap_left;
        g.info.maxX = slot->bitmap_left + g.w;
        g.info.maxY = slot->bitmap_top;
        // bitmap_top is the height of the top row above the baseline, so a glyph with top 7 and 10
        // rows reaches down to -3.
        g.info.minY = slot->bitmap_top - g.h;
        g.alpha.resize(static_cast<std::size_t>(g.w) * static_cast<std::size_t>(g.h));
        // Rows in FreeType's bitmap lie `pitch` bytes apart, which can differ from the width, so
        // they are copied one by one into a tight array.
        for (int r = 0; r < g.h; ++r) {
            std::memcpy(&g.alpha[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.w)],
                        bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch, static_cast<std::size_t>(g.w));
        }
        return g;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()), atlas_(std::make_shared<Texture2D>(kInitialAtlas, kInitialAtlas)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto f = std::make_shared<Font>();
    f->name_ = name;
    f->atlas_->SetName(name + " glyphs");
    auto& im = *f->impl_;
    if (FT_Init_FreeType(&im.lib) != 0) throw std::runtime_error("the font library could not start");
    // The bytes are copied before the face is opened, so the caller's span may end after this
    // call.
    im.bytes.assign(bytes.begin(), bytes.end());
    if (FT_New_Memory_Face(im.lib, im.bytes.data(), static_cast<FT_Long>(im.bytes.size()), 0, &im.face) != 0)
        throw std::runtime_error("not a font file");
    // Render loads outlines only, so a font made of bitmaps alone is refused here.
    if (!FT_IS_SCALABLE(im.face)) throw std::runtime_error("the font has no outlines");
    return f;
}

std::shared_ptr<Font> Font::Open(const std::string& path, const std::string& name) {
    auto f = std::make_shared<Font>();
    f->name_ = name;
    f->atlas_->SetName(name + " glyphs");
    auto& im = *f->impl_;
    if (FT_Init_FreeType(&im.lib) != 0) throw std::runtime_error("the font library could not start");
    // Read from the file as glyphs are needed: a large font is not held in memory whole.
    if (FT_New_Face(im.lib, path.c_str(), 0, &im.face) != 0) throw std::runtime_error("missing, or not a font file");
    if (!FT_IS_SCALABLE(im.face)) throw std::runtime_error("the font has no outlines");
    return f;
}

namespace {

struct DefaultFont : Service {
    std::mutex mutex;
    // Set on the first attempt even if it fails, so a missing file is opened and logged once per
    // service.
    bool tried = false;
    std::shared_ptr<Font> font;
};

struct FontEvents : Service {
    Event<Font*> textureRebuilt;
};

std::shared_ptr<Font> OpenDefault() {
    try {
        return Font::Open(Font::kDefaultPath, "Default");
    } catch (const std::exception& e) {
        LogError("The default font {} could not be read: {}", Font::kDefaultPath, e.what());
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<Font> Font::Default() {
    auto* slot = CurrentService<DefaultFont>();
    // Without a service there is nowhere to keep the font, so each such call opens its own.
    if (!slot) return OpenDefault();
    std::lock_guard lock(slot->mutex);
    if (!std::exchange(slot->tried, true)) slot->font = OpenDefault();
    return slot->font;
}

Event<Font*>& Font::textureRebuilt() {
    auto* e = Engine::Current();
    if (!e) throw std::logic_error("Font.textureRebuilt: no engine runs");
    return textureRebuiltIn(*e);
}

Event<Font*>& Font::textureRebuiltIn(Engine& engine) {
    return engine.Get<FontEvents>().textureRebuilt;
}

int Font::LineHeight(int size) const {
    if (!impl_->face) return size;
    impl_->SetSize(size);
    return static_cast<int>((impl_->face->size->metrics.height + 32) >> 6);
}

int Font::Ascent(int size) const {
    if (!impl_->face) return size;
    impl_->SetSize(size);
    return static_cast<int>((impl_->face->size->metrics.ascender + 32) >> 6);
}

namespace {

void Blit(Texture2D& atlas, const Glyph& g) {
    auto px = atlas.mutablePixels();
    int side = atlas.width();
    for (int r = 0; r < g.h; ++r) {
        // Bitmap rows run from the top, so they are flipped: with g.y = 1 and h = 3, row 0 lands
        // in atlas row 3 and row 2 in atlas row 1.
        int row = g.y + g.h - 1 - r;  // atlas rows run from the bottom
        for (int c = 0; c < g.w; ++c) {
            std::size_t o =
                (static_cast<std::size_t>(row) * static_cast<std::size_t>(side) + static_cast<std::size_t>(g.x + c)) *
                4;
            px[o] = px[o + 1] = px[o + 2] = 255;
            px[o + 3] =
                g.alpha[static_cast<std::size_t>(r) * static_cast<std::size_t>(g.w) + static_cast<std::size_t>(c)];
        }
    }
}

// Corners are fractions of the side, so they must be computed again whenever the atlas changes
// size: x = 64 is 0.25 at side 256 but 0.125 at 512.
void SetCorners(Glyph& g, int side) {
    auto s = static_cast<float>(side);
    float u0 = static_cast<float>(g.x) / s, u1 = static_cast<float>(g.x + g.w) / s;
    float v0 = static_cast<float>(g.y) / s, v1 = static_cast<float>(g.y + g.h) / s;
    g.info.uvTopLeft = {u0, v1};
    g.info.uvTopRight = {u1, v1};
    g.info.uvBottomRight = {u1, v0};
    g.info.uvBottomLeft = {u0, v0};
}

}  // namespace

void Font::RequestCharacters(std::u32string_view chars, int size, FontStyle style) {
    if (!impl_->face) return;
    auto& im = *impl_;
    int st = static_cast<int>(style);
    im.wanted.clear();
    bool full = false;
    for (char32_t c : chars) {
        Key k{c, size, st};
        im.wanted.insert(k);
        auto it = im.glyphs.find(k);
        if (it == im.glyphs.end()) it = im.glyphs.emplace(k, im.Render(c, size, st)).first;
        Glyph& g = it->second;
        if (g.missing || g.blank() || g.x >= 0) continue;
        // This is the limit of Fit on an empty atlas: with a largest side of 2048, a glyph may
        // measure up to 2046.
        if (g.w + 2 * kPad > maxAtlas_ || g.h + 2 * kPad > maxAtlas_) {
            // Never fits: drawn blank from the transparent corner texel, and no rebuild is tried for it.
            g.alpha.clear();
            continue;
        }
        // After the first glyph without room the rest are still rendered and cached but not
        // placed, so that Repack sees the whole request at once.
        if (full || !im.Fit(atlas_->width(), g.w, g.h, g.x, g.y)) {
            full = true;
            continue;
        }
        Blit(*atlas_, g);
        SetCorners(g, atlas_->width());
    }
    if (!full) return;
    // Grow while everything cached fits no more; at the largest size keep only what this request needs.
    if (!Repack(true) && !Repack(false)) LogWarning("Font {}: the glyphs of one text do not fit the atlas", name_);
    // Counted and announced even after the warning, since the glyphs have moved by then. Listeners
    // run last and so read the new corners.
    ++rebuilds_;
    if (auto* events = CurrentService<FontEvents>()) events->textureRebuilt(this);
}

// Lays out the atlas again, with the whole cache or just the wanted characters. A failure with
// keepAll leaves the texture as it was but clears the positions, so a second call without keepAll
// has to follow.
bool Font::Repack(bool keepAll) {
    auto& im = *impl_;
    std::vector<Glyph*> order;
    for (auto& [k, g] : im.glyphs) {
        // Glyphs left out of this layout lose their place too; a later request places them again
        // from their cached bitmap.
        g.x = g.y = -1;
        if (g.missing || g.blank() || (!keepAll && !im.wanted.contains(k))) continue;
        order.push_back(&g);
    }
    // Tallest first packs shelves tighter.
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->h > b->h; });
    // With keepAll the search starts at twice the current side, capped at the limit; otherwise it
    // goes straight to the limit.
    int side = std::min(keepAll ? atlas_->width() * 2 : maxAtlas_, maxAtlas_);
    bool ok = false;
    for (;;) {
        im.ResetShelves();
        ok = true;
        for (auto* g : order) {
            if (!im.Fit(side, g->w, g->h, g->x, g->y)) {
                g->x = g->y = -1;
                ok = false;
                // One misfit spoils a layout that must hold everything; without keepAll the loop
                // goes on and places what it can.
                if (keepAll) break;
            }
        }
        if (ok || side >= maxAtlas_) break;
        for (auto* g : order) g->x = g->y = -1;
        side = std::min(side * 2, maxAtlas_);
    }
    if (!ok && keepAll) {
        for (auto* g : order) g->x = g->y = -1;
        return false;
    }
    atlas_->Resize(side, side);
    for (auto* g : order) {
        if (g->x < 0) continue;
        Blit(*atlas_, *g);
        SetCorners(*g, side);
    }
    return ok;
}

void Font::RequestCharactersInTexture(const std::string& utf8, int size, int style) {
    // Styles outside the enum are clamped: -1 becomes Normal and 7 becomes BoldAndItalic.
    RequestCharacters(DecodeUtf8(utf8), size, static_cast<FontStyle>(std::clamp(style, 0, 3)));
}

std::optional<CharacterInfo> Font::GetCharacterInfo(char32_t c, int size, FontStyle style) {
    const Key k{c, size, static_cast<int>(style)};
    auto it = impl_->glyphs.find(k);
    // A glyph already in the texture (or one that never will be) needs no request: layouts ask for every character.
    const bool settled = it != impl_->glyphs.end() && (it->second.missing || it->second.blank() || it->second.x >= 0);
    if (!settled) {
        char32_t one[1] = {c};
        // This can rebuild the atlas, which outdates corners handed out earlier. At the largest
        // size it may keep this one character alone, so request a whole text together before
        // reading its glyphs.
        RequestCharacters({one, 1}, size, style);
        it = impl_->glyphs.find(k);
    }
    // Blank glyphs do return their info, because a space still has an advance.
    if (it == impl_->glyphs.end() || it->second.missing) return std::nullopt;
    return it->second.info;
}

}  // namespace engine
