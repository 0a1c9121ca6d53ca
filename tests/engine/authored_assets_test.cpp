// Tiles, animation clips and sprite atlases: their JSON forms, the references between them inside a bundle and
// across open bundles, and broken files failing their own load with an error that names the asset.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/animation/animator.h"
#include "engine/assets/app_assets.h"
#include "engine/assets/asset_bundles.h"
#include "engine/assets/asset_types.h"
#include "engine/core/class_registry.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene.h"
#include "engine/tilemap/tile.h"
#include "support/bytes.h"
#include "support/frame_loop.h"
#include "support/logged_errors.h"
#include "support/png.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using vantor::test::Bytes;

// A tile that refers to another tile: what a loop of references is made of.
class ChainTile : public Tile {
    VANTOR_CLASS(ChainTile, Tile, "Test.ChainTile")

  public:
    // Declared as the base class, so a chain can go on with another ChainTile or end in a plain
    // Tile.
    std::shared_ptr<Tile> next;
};
template <class C>
void ChainTile::Describe(C& c) {
    // Lets the registry make one when a tile file names "Test.ChainTile" as its type.
    c.template Constructor<>();
    // The name given here is the key used in the JSON.
    c.Field("next", &ChainTile::next);
}

// A bare component that the async test starts its routine on.
class Host : public Component {
    VANTOR_CLASS(Host, Component, "Test.AuthoredHost")
};
template <class C>
void Host::Describe(C&) {}

// A PNG of w × h opaque pixels.
std::vector<std::uint8_t> Png(int w, int h) {
    // In this format the bytes lie in memory as R, G, B, A on a little-endian machine.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    auto b = vantor::test::PngBytes(s);
    SDL_FreeSurface(s);
    return b;
}

// Made to fit an 8 × 4 picture: "wall" starts at (4, 2) and is 4 × 2, so it ends exactly at the
// right and far edges. "road" sets its pivot and scale, while "wall" leaves both out to show the
// defaults.
const char* kTerrain = R"({ "texture": {"asset": "terrain"}, "sprites": [
    { "name": "road", "rect": [0, 0, 4, 2], "pivot": [0, 0], "pixelsPerUnit": 4 },
    { "name": "wall", "rect": [4, 2, 4, 2], "border": [1, 0, 1, 0] } ] })";

// No length is given, so it has to come from the keys. The second curve has no path, and only one
// key spells out its tangents.
const char* kWave = R"({ "loop": true, "curves": [
    { "path": "Flag", "property": "localPosition.y",
      "keys": [ {"time": 0, "value": 0}, {"time": 0.5, "value": 2, "inTangent": 1, "outTangent": -1} ] },
    { "property": "active", "keys": [ {"time": 0, "value": 1} ] } ] })";

struct Authored : ::testing::Test {
    Engine engine;
    Host* host = nullptr;
    // Named after the test, so different tests do not share files.
    fs::path dir = fs::temp_directory_path() /
                   ("vantor_authored_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    void SetUp() override {
        engine.logger().SetEcho(false);
        // Errors() reads the captured messages, so capture has to be on before anything is loaded.
        engine.logger().SetCapture(true);
        // Has to come before loading any file that names this class, as tile files find their
        // class through the registry.
        engine.classes().Add<ChainTile>();
        host = engine.scene().Create("h")->AddComponent<Host>();
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::shared_ptr<AssetBundle> Open(const std::string& name, const std::vector<BundleSource>& assets) {
        // Only the part after the last slash names the file: "map/tiles" becomes tiles.bundle.
        // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
        // Two bundles with the same last part would therefore overwrite each other in one test.
        auto path = (dir / (name.substr(name.rfind('/') + 1) + ".bundle")).string();
        // The dependency list stays empty even for bundles that refer to others; such references
        // need only the other bundle to be open.
        auto bytes = WriteBundle(name, {}, assets);
        // The unnamed stream is destroyed at the end of this statement, so the file is written out
        // and closed before LoadFromFile reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return engine.Get<AssetBundles>().LoadFromFile(path);
    }
    std::shared_ptr<AssetBundle> Map() {
        // "terrain" is both a texture and an atlas, so a reference to it can be resolved only with
        // the kind in mind. grass uses the name alone and gets the picture, while road adds
        // "/road" and gets a sprite of the atlas.
        return Open("map/tiles", {{"terrain", "Texture", Png(8, 4)},
                                  {"terrain", "SpriteAtlas", Bytes(kTerrain)},
                                  {"grass", "Tile", Bytes(R"({"sprite": {"asset": "terrain"}, "colliderType": 2})")},
                                  {"road", "Tile", Bytes(R"({"sprite": {"asset": "terrain/road"}, "flags": 3})")},
                                  {"wave", "AnimationClip", Bytes(kWave)}});
    }
    std::string Errors() { return vantor::test::LoggedErrors(engine.logger()); }
};

// Shared by the direct and the async test, so both ways of loading must give the same result. A
// failing ASSERT in here leaves only this function, and the calling test goes on.
void ExpectMap(const std::shared_ptr<Object>& grassObj, const std::shared_ptr<Object>& roadObj,
               const std::shared_ptr<Object>& waveObj, const std::shared_ptr<Object>& atlasObj) {
    auto grass = std::dynamic_pointer_cast<Tile>(grassObj);
    auto road = std::dynamic_pointer_cast<Tile>(roadObj);
    auto wave = std::dynamic_pointer_cast<AnimationClip>(waveObj);
    auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(atlasObj);
    ASSERT_TRUE(grass && road && wave && atlas);

    // A texture referred to as a sprite is the whole of it; an "atlas/sprite" reference is that sprite.
    ASSERT_TRUE(grass->sprite());
    // The full size of the picture that Map() puts in the bundle.
    EXPECT_EQ(grass->sprite()->rect(), (Rect{0, 0, 8, 4}));
    // The file gives the plain number 2 here, and 3 for road's flags below.
    EXPECT_EQ(grass->colliderType, tile_collider::Grid);
    ASSERT_TRUE(road->sprite());
    EXPECT_EQ(road->sprite()->name(), "road");
    EXPECT_EQ(road->sprite()->rect(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(road->flags, tile_flags::LockAll);

    ASSERT_EQ(atlas->spriteCount(), 2);
    auto wall = atlas->GetSprite("wall");
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->rect(), (Rect{4, 2, 4, 2}));
    // The atlas file gives no pivot for this sprite, so it gets the centre.
    EXPECT_EQ(wall->normalizedPivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(wall->border(), (Vector4{1, 0, 1, 0}));
    EXPECT_EQ(wall->texture(), road->sprite()->texture());  // one texture for the whole atlas
    EXPECT_FLOAT_EQ(road->sprite()->pixelsPerUnit(), 4);
    EXPECT_EQ(atlas->GetSprite("none"), nullptr);

    EXPECT_EQ(wave->name, "wave");
    EXPECT_TRUE(wave->loop);
    EXPECT_FLOAT_EQ(wave->length, 0.5f);  // the last key's time
    ASSERT_EQ(wave->bindings.size(), 2u);
    EXPECT_EQ(wave->bindings[0].path, "Flag");
    // Exactly at a key's time the curve gives the key's own value, whatever the tangents are.
    EXPECT_FLOAT_EQ(wave->bindings[0].curve->Evaluate(0.5f), 2);
    EXPECT_EQ(wave->bindings[1].property, "active");
}

}  // namespace

TEST_F(Authored, KindsByNameAndExtension) {
    auto& types = engine.Get<AssetTypes>();
    // These are the same kind names that bundle entries carry, and the classes are the ones the
    // load calls ask for.
    EXPECT_EQ(types.ByName("Tile")->cls, &Tile::StaticClass());
    EXPECT_EQ(types.ByName("AnimationClip")->cls, &AnimationClip::StaticClass());
    EXPECT_EQ(types.ByName("SpriteAtlas")->cls, &SpriteAtlas::StaticClass());
    EXPECT_EQ(types.ByExtension(".tile")->name, "Tile");
    EXPECT_EQ(types.ByExtension(".anim")->name, "AnimationClip");
    EXPECT_EQ(types.ByExtension(".spriteatlas")->name, "SpriteAtlas");
}

TEST_F(Authored, LoadedFromABundleOnTheMainThread) {
    auto b = Map();
    ASSERT_TRUE(b);
    // C++ does not fix the order in which arguments are evaluated, so the four loads may run in
    // any order. Each has to bring in what it refers to by itself.
    ExpectMap(b->LoadAsset("grass", Tile::StaticClass()), b->LoadAsset("road", Tile::StaticClass()),
              b->LoadAsset("wave", AnimationClip::StaticClass()), b->LoadAsset("terrain", SpriteAtlas::StaticClass()));
    // A load that gives the right object but logs an error on the way fails here.
    EXPECT_EQ(Errors(), "");
}

TEST_F(Authored, LoadedFromABundleOffTheMainThread) {
    auto b = Map();
    ASSERT_TRUE(b);
    std::shared_ptr<Object> grass, road, wave, atlas;
    bool done = false;
    // Kept in a local because the routine uses the captures through this object until it ends.
    auto body = [&]() -> Routine {
        grass = co_await b->LoadAssetAsync("grass", Tile::StaticClass());
        road = co_await b->LoadAssetAsync("road", Tile::StaticClass());
        wave = co_await b->LoadAssetAsync("wave", AnimationClip::StaticClass());
        auto atlases = co_await b->LoadAllAssetsAsync(SpriteAtlas::StaticClass());
        // The texture of the same name is of another class and must not be in the list. With any
        // other count atlas stays null, and ExpectMap reports it.
        if (atlases.size() == 1) atlas = atlases[0];
        done = true;
    };
    host->StartRoutine(body());
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return done; }));
    ExpectMap(grass, road, wave, atlas);
    EXPECT_EQ(Errors(), "");
}

// A tile of a class the registry knows, its fields set by name, and a sprite from another open bundle.
TEST_F(Authored, TileClassesAndReferencesToOtherBundles) {
    // Has to be open before "first" is loaded, because "map/common#stone" is looked up among open
    // bundles. The returned pointer is dropped here, and the bundle stays open without it.
    ASSERT_TRUE(Open("map/common", {{"stone", "Texture", Png(2, 2)}}));
    auto b = Open("map/more", {{"first", "Tile", Bytes(R"({"type": "Test.ChainTile", "next": {"asset": "second"}})")},
                               {"second", "Tile", Bytes(R"({"sprite": {"asset": "map/common#stone"}})")}});
    ASSERT_TRUE(b);
    // Asked for as a Tile, but the "type" in the file decides which class is made.
    auto first = std::dynamic_pointer_cast<ChainTile>(b->LoadAsset("first", Tile::StaticClass()));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->next);
    ASSERT_TRUE(first->next->sprite());
    // The texture reference again gives a sprite of the whole picture, 2 × 2 here, although it
    // lies in another bundle.
    EXPECT_EQ(first->next->sprite()->rect(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(first->next, b->LoadAsset("second", Tile::StaticClass()));  // shared, not made twice
}

// Each broken file fails its own load (no throw, no crash) with an error naming the asset, its bundle and the fault.
TEST_F(Authored, BrokenFilesAreErrorsThatNameTheAsset) {
    // fault is a piece of text that the logged error must contain, not the whole message.
    struct Case {
        const char* kind;
        const char* json;
        const char* fault;
    } cases[] = {
        {"Tile", "{", "not JSON"},
        {"Tile", "[1]", "a tile is a JSON object"},
        {"Tile", R"({"type": "Nope"})", "no class \"Nope\""},
        {"Tile", R"({"type": "Engine.Sprite"})", "is not a tile"},
        {"Tile", R"({"colour": [1, 1, 1]})", "Tile.colour: unknown field"},
        {"Tile", R"({"flags": "all"})", "Tile.flags"},
        {"Tile", R"({"sprite": {"asset": "missing"}})", "asset \"missing\" could not be loaded"},
        {"Tile", R"({"sprite": {"asset": "nothing/road"}})", "could not be loaded"},
        {"Tile", R"({"sprite": {"asset": "other#x"}})", "could not be loaded"},
        {"Tile", R"({"sprite": {"asset": "bad"}})", "\"bad\": "},
        {"Tile", R"({"type": "Test.ChainTile", "next": {"asset": "broken"}})", "\"broken\""},
        {"AnimationClip", R"({"curves": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]})",
         "curves[0].property: a clip cannot drive \"colour\""},
        {"AnimationClip", R"({"curves": [{"property": "active", "keys": []}]})", "curves[0].keys"},
        {"AnimationClip", R"({"curves": [{"property": "active", "keys": [{"value": 1}]}]})",
         "curves[0].keys[0].time is missing"},
        {"AnimationClip", R"({"length": -1})", "length"},
        {"AnimationClip", R"({"speed": 2})", "unknown member \"speed\""},
        {"SpriteAtlas", R"({"sprites": []})", "texture is missing"},
        {"SpriteAtlas", R"({"texture": {"asset": "bad"}, "sprites": []})", "\"bad\": "},
        {"SpriteAtlas", R"({"texture": {"asset": "page"}, "sprites": [{"name": "a", "rect": [6, 0, 4, 4]}]})",
         "sprites[0].rect: not inside"},
        {"SpriteAtlas",
         R"({"texture": {"asset": "page"}, "sprites": [{"name": "a", "rect": [0, 0, 1, 1]},
                                                        {"name": "a", "rect": [1, 1, 1, 1]}]})",
         "sprites[1].name"},
        {"SpriteAtlas", R"({"texture": {"asset": "page"}, "sprites": [{"name": "a", "rect": [0, 0, 0, 1]}]})",
         "not inside"},
        {"SpriteAtlas", R"({"texture": {"asset": "page"}, "sprites": [{"rect": [0, 0, 1, 1]}]})", "name is missing"},
    };
    // Three helpers the cases refer to by name: "page" is a good 8 × 4 picture, while "bad" and
    // "broken" fail to decode themselves. On that page the rect [6, 0, 4, 4] would end at x = 10,
    // beyond the width of 8. "missing", "nothing" and "other" are left out on purpose.
    std::vector<BundleSource> assets{
        {"page", "Texture", Png(8, 4)}, {"bad", "Texture", Bytes("not a picture")}, {"broken", "Tile", Bytes("{")}};
    // All cases share one bundle, each under its own number, so the same number finds its name and
    // kind again below.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        assets.push_back({"case" + std::to_string(i), cases[i].kind, Bytes(cases[i].json)});
    auto b = Open("map/broken", assets);
    // Opening has to succeed although the bundle holds many broken assets, since their faults
    // belong to the individual loads.
    ASSERT_TRUE(b);
    auto& types = engine.Get<AssetTypes>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto name = "case" + std::to_string(i);
        SCOPED_TRACE(name + ": " + cases[i].json);
        // Without this, an error left by an earlier case could satisfy the checks of this one.
        engine.logger().ClearCaptured();
        // Asking for the class of the entry's own kind makes sure that null comes from the fault
        // and not from a mismatch of kinds.
        EXPECT_EQ(b->LoadAsset(name, *types.ByName(cases[i].kind)->cls), nullptr);
        auto errors = Errors();
        // When the fault lies in a referenced asset, the error still has to name the asset that
        // was asked for.
        EXPECT_NE(errors.find("asset \"" + name + "\" of bundle \"map/broken\""), std::string::npos) << errors;
        EXPECT_NE(errors.find(cases[i].fault), std::string::npos) << errors;
    }
}

// A loop of references ends in an error rather than in endless recursion.
TEST_F(Authored, ALoopOfReferencesIsAnError) {
    // Loading a needs b, and b needs a again.
    auto b = Open("map/loop", {{"a", "Tile", Bytes(R"({"type": "Test.ChainTile", "next": {"asset": "b"}})")},
                               {"b", "Tile", Bytes(R"({"type": "Test.ChainTile", "next": {"asset": "a"}})")}});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->LoadAsset("a", Tile::StaticClass()), nullptr);
    EXPECT_NE(Errors().find("a loop?"), std::string::npos) << Errors();

    // The same in files of the application folder, which refer to each other by path.
    engine.device().dataPath = dir.string();
    // Outside a bundle a reference is a path from the application folder with its extension, so
    // "b.tile" means the file right in that folder.
    std::ofstream(dir / "a.tile") << R"({"type": "Test.ChainTile", "next": {"asset": "b.tile"}})";
    std::ofstream(dir / "b.tile") << R"({"type": "Test.ChainTile", "next": {"asset": "a.tile"}})";
    // Here the failure arrives as an exception, unlike the bundle load above, which logs and gives
    // null.
    try {
        engine.Get<AppAssets>().Load("a.tile", Tile::StaticClass());
        ADD_FAILURE() << "a loop loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("a loop?"), std::string::npos) << e.what();
    }
}

// Files of the application folder refer to other files by their path in the folder.
TEST_F(Authored, FilesOfTheApplicationFolder) {
    // Set before AppAssets is first asked for, so the paths below lead into the test's own folder.
    engine.device().dataPath = dir.string();
    fs::create_directories(dir / "Tiles");
    auto png = Png(8, 4);
    // Binary mode keeps the PNG bytes from being changed by line-end translation on platforms that
    // do it.
    std::ofstream(dir / "Tiles/terrain.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The picture is named with its folder although both files lie side by side, because
    // references start at the application folder and not at the file that holds them.
    std::ofstream(dir / "Tiles/terrain.spriteatlas")
        << R"({"texture": {"asset": "Tiles/terrain.png"}, "sprites": [{"name": "road", "rect": [0, 0, 4, 2]}]})";
    std::ofstream(dir / "Tiles/grass.tile") << R"({"sprite": {"asset": "Tiles/terrain.png"}})";
    std::ofstream(dir / "Tiles/wave.anim") << kWave;
    auto& app = engine.Get<AppAssets>();
    auto atlas =
        std::dynamic_pointer_cast<SpriteAtlas>(app.Load("Tiles/terrain.spriteatlas", SpriteAtlas::StaticClass()));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("road")->rect(), (Rect{0, 0, 4, 2}));
    auto grass = std::dynamic_pointer_cast<Tile>(app.Load("Tiles/grass.tile", Tile::StaticClass()));
    ASSERT_TRUE(grass && grass->sprite());
    // Width 8 shows that the sprite's texture is the picture written above.
    EXPECT_EQ(grass->sprite()->texture()->width(), 8);
    auto wave = std::dynamic_pointer_cast<AnimationClip>(app.Load("Tiles/wave.anim", AnimationClip::StaticClass()));
    ASSERT_TRUE(wave);
    // The same clip text as in the bundle tests, with both of its curves read from a loose file.
    EXPECT_EQ(wave->bindings.size(), 2u);
}
