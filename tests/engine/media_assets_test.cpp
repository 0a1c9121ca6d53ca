/*
 * Checks how raw file bytes become engine assets. Each test builds its own Engine, takes
 * AssetTypes from it and looks a kind up by name, extension or class. Where a test decodes, it
 * hands bytes and a name to that kind and casts the result to the concrete class before reading
 * values from it. Input that cannot be decoded has to end in an exception.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/assets/asset_types.h"
#include "engine/core/engine.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_file.h"
#include "support/bytes.h"
#include "support/png.h"

using namespace engine;

namespace {

using vantor::test::Bytes;

// A 2×1 PNG: red, then green.
std::vector<std::uint8_t> TinyPng() {
    // In ABGR8888 red sits in the lowest byte, so on a little-endian machine memory holds red,
    // green, blue, alpha, the order of the array copied in. With a single row the 8 bytes are
    // contiguous and the row pitch plays no part.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ABGR8888);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    const std::uint8_t data[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    std::copy(data, data + 8, px);
    auto b = vantor::test::PngBytes(s);
    SDL_FreeSurface(s);
    return b;
}

}  // namespace

TEST(MediaAssetKinds, NamesTheLoadersAskForAndTheirExtensions) {
    Engine engine;
    auto& types = engine.Get<AssetTypes>();
    // A kind's name need not be its class name: Texture stands for Texture2D and Prefab for
    // Template.
    struct Case {
        const char* name;
        const ClassInfo* cls;
    } cases[] = {{"Texture", &Texture2D::StaticClass()}, {"Sprite", &Sprite::StaticClass()},
                 {"Shader", &Shader::StaticClass()},     {"Font", &Font::StaticClass()},
                 {"Material", &Material::StaticClass()}, {"Prefab", &Template::StaticClass()}};
    for (auto& c : cases) {
        auto* k = types.ByName(c.name);
        ASSERT_TRUE(k) << c.name;
        EXPECT_EQ(k->cls, c.cls) << c.name;
    }
    EXPECT_EQ(types.ByExtension(".ttc")->name, "Font");
    // Texture and Sprite both decode PNG bytes, but the extension leads to Texture; a sprite is
    // asked for by name or class.
    EXPECT_EQ(types.ByExtension(".png")->name, "Texture");
    EXPECT_EQ(types.ByClass(Sprite::StaticClass())->name, "Sprite");
}

TEST(MediaAssetKinds, DecodesPicturesSpritesAndMaterials) {
    Engine engine;
    auto& types = engine.Get<AssetTypes>();
    auto png = TinyPng();
    auto tex = std::dynamic_pointer_cast<Texture2D>(types.ByName("Texture")->decode(png, "tiny"));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->GetPixel(1, 0), Color(0, 1, 0, 1));
    auto sprite = std::dynamic_pointer_cast<Sprite>(types.ByName("Sprite")->decode(png, "tiny"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "tiny");
    EXPECT_EQ(sprite->rect().width, 2);

    // The material's JSON refers to its shader only by name, so the shader is made before the
    // material is decoded.
    auto shader = Shader::Make("Test/Flat", "#pragma vertex\nvoid main(){}\n#pragma fragment\nvoid main(){}\n");
    auto mat = std::dynamic_pointer_cast<Material>(
        types.ByName("Material")
            ->decode(Bytes(R"({"shader": "Test/Flat", "renderQueue": 2000, "floats": {"_Blur": 2.5},
                  "colors": {"_Color": [1, 0, 0]}})"),
                     "flat"));
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat->shader()->name(), "Test/Flat");
    EXPECT_EQ(mat->renderQueue(), 2000);
    EXPECT_FLOAT_EQ(mat->GetFloat("_Blur"), 2.5f);
    // The file gives three numbers for the colour; the alpha it leaves out becomes 1.
    EXPECT_EQ(mat->color(), Color(1, 0, 0, 1));
}

TEST(MediaAssetKinds, BrokenFilesThrow) {
    Engine engine;
    auto& types = engine.Get<AssetTypes>();
    auto junk = Bytes("not a thing at all");
    for (const char* kind : {"Texture", "Sprite", "Font", "Material", "Shader"})
        EXPECT_THROW(types.ByName(kind)->decode(junk, "junk"), std::exception) << kind;
    // Pictures are PNG or JPEG alone: a cut PNG, vector art and a bitmap are refused, and leave nothing behind.
    for (const char* picture : {"\x89PNG\r\n\x1a\n", "<svg picture", "<svg width=\"9\"><rect/></svg>", "BM"})
        EXPECT_THROW(types.ByName("Texture")->decode(Bytes(picture), "p"), std::exception) << picture;
    // This JSON is well formed; the unknown shader name is what makes decoding fail.
    EXPECT_THROW(types.ByName("Material")->decode(Bytes(R"({"shader": "No/Such"})"), "m"), std::exception);
}
