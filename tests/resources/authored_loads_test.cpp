// Tiles, animation clips and sprite atlases written as files under Assets/, released by the tool, and loaded by
// name through the typed loads, from host code and from Lua; broken files give empty entries and name the asset.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/animation/animator.h"
#include "engine/assets/asset_bundle_format.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/scene.h"
#include "engine/tilemap/tile.h"
#include "net/register.h"
#include "resources/register.h"
#include "resources/resource_manager.h"
#include "script/machine.h"
#include "script/register.h"
#include "support/files.h"
#include "support/frame_loop.h"
#include "support/logged_errors.h"
#include "temp_folder.h"

using namespace vantor;
namespace fs = std::filesystem;
using vantor::test::ReadFile;

namespace {

// A stream does not create folders, so the parents are made first. Binary mode keeps the bytes as
// given, including a NUL inside the text.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Saves an image of one flat colour; the tests look only at its size and name.
void WritePng(const fs::path& p, int w, int h) {
    fs::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 180, 40, 255));
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
}

// Wraps a path for the shell command in SetUp, so spaces in it do no harm. The path itself must
// not contain a single quote.
std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// An application whose Assets/ hold one bundle of each authored kind, released as loose files.
struct Authored : ::testing::Test {
    engine::Engine engine;
    // Not owned here: the component is attached to an object of the engine's scene and is valid
    // only as long as that scene keeps it.
    ResourceManager* rm = nullptr;
    test::TempFolder tmp{"vantor_authored_"};
    fs::path app;

    // Writes the authored files, lets the release tool pack them, then starts a ResourceManager on
    // the result. Each test therefore begins with a ready manager and loads what the tool really
    // wrote.
    void SetUp() override {
        // Captured lines are what Errors() reads later; echo is off to keep the expected errors
        // out of the test output.
        engine.logger().SetEcho(false);
        engine.logger().SetCapture(true);
        app = tmp.path() / "app";
        Write(app / "app.json", R"({ "version": "1.0.0", "startScene": "Scenes/Start.json", "settings": {} })");
        Write(app / "Scenes/Start.json", R"({ "objects": [] })");
        auto tiles = app / "Assets/Map/Tiles";
        WritePng(tiles / "terrain.png", 8, 4);
        // Two sprites of 4 by 2 pixels are cut from the 8 by 4 image. Only road sets
        // pixelsPerUnit, which the tile made from it must carry over.
        Write(tiles / "terrain.spriteatlas", R"({ "texture": {"asset": "terrain"}, "sprites": [
            { "name": "road", "rect": [0, 0, 4, 2], "pixelsPerUnit": 4 }, { "name": "wall", "rect": [4, 2, 4, 2] } ] })");
        // A tile can name an image, which gives a sprite of the whole image, or a sprite inside an
        // atlas as atlas/sprite, as road.tile does.
        Write(tiles / "grass.tile", R"({ "sprite": {"asset": "terrain"}, "colliderType": 2 })");
        Write(tiles / "road.tile", R"({ "sprite": {"asset": "terrain/road"} })");
        // The atlas has no sprite called none. The release must still succeed with this file in
        // it, because the tests expect the error when the tile is loaded.
        Write(tiles / "broken.tile", R"({ "sprite": {"asset": "terrain/none"} })");
        // The last key lies at time 2, which is the clip length the Lua test expects.
        Write(tiles / "wave.anim", R"({ "loop": true, "curves": [ { "path": "Flag", "property": "localScale.x",
            "keys": [ {"time": 0, "value": 1}, {"time": 2, "value": 3} ] } ] })");
        // This clip animates a property called colour; loading it must give an empty entry and an
        // error that names it.
        Write(tiles / "bad.anim", R"({ "curves": [ { "property": "colour", "keys": [ {"time": 0, "value": 1} ] } ] })");
        // A bundle with an image but no atlas, for the case where an atlas load finds nothing to
        // hand over.
        WritePng(app / "Assets/Map/Empty/nothing.png", 1, 1);
        auto docs = app / "Assets/Map/Docs";
        // The explicit length of 8 keeps the NUL and the five letters after it; built from the
        // pointer alone, the string would end after hi.
        Write(docs / "hello.bytes", std::string("hi\0there", 8));
        Write(docs / "notes.txt", "read me");
        // The file and its root object have different names, so a test can load by Badge and
        // recognise the instance by BadgeRoot.
        Write(docs / "Badge.prefab", R"({"objects": [{"name": "BadgeRoot"}]})");
        Write(docs / "Flag.prefab", R"({"objects": [{"name": "FlagRoot"}]})");
        for (const char* icon : {"a", "b", "c"})
            WritePng(app / "Assets/Map/Icons" / (std::string(icon) + ".png"), 2, 2);

        // The tool is looked up beside the running test binary, so the working directory does not
        // matter.
        auto bin = fs::read_symlink("/proc/self/exe").parent_path();
        // The tool's error output goes to a file, so that a failed release can show it in the
        // assertion below.
        int status = std::system((Quoted(bin / "vantor-tool") + " release " + Quoted(app) +
                                  " --version 1.0.0 --loose 2>" + Quoted(tmp.path() / "tool.err"))
                                     .c_str());
        // The exit code means something only after a normal exit, so WIFEXITED is tested first; a
        // tool ended by a signal fails here too.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(tmp.path() / "tool.err");

        // The class registry is filled before the Lua tests hand it to InstallClasses, which gives
        // the scripts their types.
        script::RegisterScriptClasses(engine.classes());
        RegisterNetClasses(engine.classes());
        RegisterResourcesClasses(engine.classes());
        rm = engine.scene().Create("GameManager")->AddComponent<ResourceManager>();
        ResourceSettings s;
        // With packs and editor mode off, the manager reads the loose files that the tool placed
        // in StreamingAssets.
        s.enablePakFile = false;
        s.editorMode = false;
        s.assetBundleOffset = 10;  // the entry component's default, which the tool wrote
        // The path is put together when the manager asks for it, from the fixture's own app
        // folder, and ends in a slash so that a bundle name can follow directly.
        s.relativePath = [this] { return "file://" + (app / "StreamingAssets").string() + "/"; };
        s.redirect = [](const std::string& p) { return p; };
        rm->Configure(s);
        bool ready = false;
        // Initialize reports through a callback, so frames are run until it has come. The lambda
        // refers to a local variable, which is why the wait belongs in this function.
        rm->Initialize([&] { ready = true; });
        ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return ready; }));
    }
    std::string Errors() { return vantor::test::LoggedErrors(engine.logger()); }
};

}  // namespace

TEST_F(Authored, TheToolPacksEachKindUnderItsName) {
    // A bundle is named by its folder below Assets in lower case: Assets/Map/Tiles becomes
    // map/tiles.
    EXPECT_EQ(rm->AllManifest(), (std::vector<std::string>{"map/docs", "map/empty", "map/icons", "map/tiles"}));
}

// Host callbacks, with the sync flag either way: it changes nothing, and every load is read off the main thread.
TEST_F(Authored, HostLoadsOfTilesAndAtlases) {
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "sync" : "async");
        std::optional<ResourceManager::AssetList> tiles, atlases;
        // The short name tiles and the authored path Map/Tiles reach the same bundle, as the
        // reference count at the end shows.
        rm->LoadTile(
            "tiles", {"grass", "road", "broken", "missing"}, [&](auto& r) { tiles = r; }, sync);
        rm->LoadSpriteAtlas("Map/Tiles", [&](auto& r) { atlases = r; });
        // The optionals are filled by the callbacks while frames run, so both must be set before
        // their contents are looked at.
        ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return tiles && atlases; }));

        ASSERT_EQ(tiles->size(), 4u);
        // Results keep the order of the requested names, so index 0 is grass and index 1 is road.
        auto grass = std::dynamic_pointer_cast<engine::Tile>((*tiles)[0]);
        auto road = std::dynamic_pointer_cast<engine::Tile>((*tiles)[1]);
        ASSERT_TRUE(grass && road && grass->sprite() && road->sprite());
        EXPECT_EQ(grass->sprite()->rect(), (engine::Rect{0, 0, 8, 4}));
        // The 2 in grass.tile is the Grid collider type.
        EXPECT_EQ(grass->colliderType, engine::tile_collider::Grid);
        EXPECT_EQ(road->sprite()->name(), "road");
        EXPECT_FLOAT_EQ(road->sprite()->pixelsPerUnit(), 4);
        EXPECT_EQ((*tiles)[2], nullptr);  // broken: an empty entry in its place
        EXPECT_EQ((*tiles)[3], nullptr);  // missing

        // The same bundle also holds an image, tiles and clips; only the atlas comes back.
        ASSERT_EQ(atlases->size(), 1u);
        auto atlas = std::dynamic_pointer_cast<engine::SpriteAtlas>((*atlases)[0]);
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->name(), "terrain");
        EXPECT_EQ(atlas->spriteCount(), 2);
        EXPECT_EQ(atlas->GetSprite("wall")->rect(), (engine::Rect{4, 2, 4, 2}));
    }
    // The message must lead an author to the mistake: it names the asset, the bundle, the field
    // and the reference that was not found.
    auto errors = Errors();
    EXPECT_NE(
        errors.find("asset \"broken\" of bundle \"map/tiles\" cannot be read: Tile.sprite: asset \"terrain/none\""),
        std::string::npos)
        << errors;
    // Two served requests of each load, each leaving one reference.
    EXPECT_EQ(rm->ReferenceCount("map/tiles"), 4);
}

// The scripts' forms: one result array each, clips only where the entry is one, and no call without atlases.
TEST_F(Authored, LuaLoadsOfTilesClipsAndAtlases) {
    script::Machine m(engine);
    m.InstallClasses(engine.classes());
    // The callbacks leave their results in the global table got, which outlives the call to load.
    // ready does not ask for got.none, because that callback must not come and waiting for it
    // would never end.
    ASSERT_TRUE(m.DoString(R"(
        got = {}
        function load(rm)
            rm:LoadTile("tiles", {"road"}, function(t) got.tiles = t end)
            rm:LoadAnimation("tiles", {"wave", "bad", "missing"}, function(c) got.clips = c end, false)
            rm:LoadSpriteAtlas("tiles", function(a) got.atlases = a end)
            rm:LoadSpriteAtlas("empty", function(a) got.none = true end)
        end
        function ready() return got.tiles ~= nil and got.clips ~= nil and got.atlases ~= nil end)"));
    // The manager is passed as a plain engine object, and the span over this one value serves as
    // the argument list.
    script::Value arg(static_cast<engine::Object*>(rm));
    ASSERT_TRUE(m.CallFunction("load", std::span(&arg, 1))) << Errors();
    // Each condition protects the next: the call succeeded, it returned something, and the first
    // value is a bool that may then be read.
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] {
        auto r = m.CallFunction("ready");
        return r && !r->empty() && std::get_if<bool>(&r->front().v) && std::get<bool>(r->front().v);
    }));
    // The bundle without atlases is open and served, and its callback stays uncalled.
    ASSERT_TRUE(vantor::test::RunUntil(
        engine, [&] { return !rm->HasPendingQueue("map/empty") && rm->ReferenceCount("map/empty") == 1; }));
    // The clip count is taken from c.n, since Lua's # operator is not dependable for a table with
    // nil entries. Three names were asked for, so n is 3 although only the first clip exists.
    ASSERT_TRUE(m.DoString(R"(
        assert(#got.tiles == 1 and got.tiles[1].sprite.name == "road", "tiles")
        local c = got.clips
        assert(c.n == 3 and c[1].name == "wave" and c[1].length == 2 and c[1].loop, "clip")
        assert(c[2] == nil and c[3] == nil, "the broken and the missing clip are empty entries")
        assert(#got.atlases == 1, "atlases")
        local atlas = got.atlases[1]
        assert(atlas.spriteCount == 2 and atlas:GetSprite("road").rect.width == 4, "atlas")
        assert(atlas:GetSprite("none") == nil and #atlas:GetSprites() == 2, "atlas sprites")
        assert(got.none == nil, "a bundle without atlases calls nothing"))"))
        << Errors();
    // The broken clip is reported by asset and bundle, like the broken tile in the host test.
    EXPECT_NE(Errors().find("asset \"bad\" of bundle \"map/tiles\""), std::string::npos) << Errors();
}

// Every typed load of the scripts, in each of its forms, and what its callback receives.
TEST_F(Authored, TheScriptsReachEveryTypedLoadInEachForm) {
    script::Machine m(engine);
    m.InstallClasses(engine.classes());
    // named joins the names of a result and writes a dash for an empty entry, walking up to n so
    // that gaps are not cut off. made instantiates a template, which proves that it can be used
    // and not merely that it arrived.
    ASSERT_TRUE(m.DoString(R"(
        got = {}
        local function named(list)
            local out = {}
            for i = 1, list.n or #list do out[i] = list[i] and list[i].name or "-" end
            return table.concat(out, ",")
        end
        local function made(template) return Engine.Instantiate(template).name end
        function load(rm)
            rm:LoadPrefab("docs", "Badge", function(r) got.one = made(r[1]) .. "/" .. r.n end)
            rm:LoadPrefab("docs", {"Flag", "missing", "Badge"}, function(r)
                got.many = made(r[1]) .. "," .. tostring(r[2]) .. "," .. made(r[3]) .. "/" .. r.n
            end)
            rm:LoadPrefab("docs", "missing", function(r) got.none = r.n end)
            rm:LoadEffect("docs", function(r) got.effect = made(r[1]) .. "/" .. r.n end)
            rm:LoadEffect("icons", function(r) got.noEffect = r.n end)
            rm:LoadBytes("docs", {"notes", "hello"}, function(r)
                got.bytes = r.n .. ":" .. r[1].Size .. "," .. r[2].Size .. "," .. r[2]:String(8)
            end)
            rm:LoadBytes("docs", {"missing"}, function(r) got.noBytes = r.n end)
            rm:LoadTextAsset("docs", {"notes"}, function(r) got.text = r[1].text end)
            rm:LoadScene("Map/Docs", function(name) got.scene = name end)
            rm:LoadSprite("icons", "b", function(s) got.sprite = s.name end)
            rm:LoadSprite("icons", "zzz", function(s) got.noSprite = true end)
            rm:LoadSprite("icons", {"c", "a", "c", "zzz"}, function(s) got.sprites = named(s) end)
            rm:LoadAllSprite("icons", function(s) got.all = named(s) end)
        end
        function ready()
            return got.one and got.many and got.none and got.effect and got.noEffect and got.bytes and got.noBytes
                and got.text and got.scene and got.sprite and got.sprites and got.all and true or false
        end)"));
    script::Value arg(static_cast<engine::Object*>(rm));
    ASSERT_TRUE(m.CallFunction("load", std::span(&arg, 1))) << Errors();
    // ready leaves out noSprite, whose callback is expected to stay silent. Its absence is checked
    // once the other loads have answered.
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] {
        auto r = m.CallFunction("ready");
        return r && !r->empty() && std::get_if<bool>(&r->front().v) && std::get<bool>(r->front().v);
    })) << Errors();
    // In a list of several prefabs the missing one keeps its place as nil and n stays 3, while a
    // single missing name gives n of 0. The byte sizes are 7 for "read me" and 8 for the text with
    // the NUL inside. The sprite request c, a, c, zzz gives a,c: duplicates and unknown names drop
    // out.
    ASSERT_TRUE(m.DoString(R"(
        assert(got.one == "BadgeRoot/1", got.one)
        assert(got.many == "FlagRoot,nil,BadgeRoot/3", got.many)
        assert(got.none == 0, "one missing name gives an empty result")
        assert(got.effect == "BadgeRoot/1", got.effect)
        assert(got.noEffect == 0, "a bundle without templates gives an empty array")
        assert(got.bytes == "2:7,8,hi\0there", got.bytes)
        assert(got.noBytes == 0, "one missing name gives no stream")
        assert(got.text == "read me", got.text)
        assert(got.scene == "Map/Docs", "the name as the caller gave it")
        assert(got.sprite == "b", got.sprite)
        assert(got.noSprite == nil, "no match calls nothing")
        assert(got.sprites == "a,c", "each match once, in the bundle's order: " .. got.sprites)
        assert(got.all == "a,b,c", got.all))"))
        << Errors();
}

// An image travels once and answers both as a texture and as a sprite of the whole image.
TEST_F(Authored, AnImageIsAlsoASpriteOfItsWholeTexture) {
    std::shared_ptr<engine::Object> one;
    std::optional<ResourceManager::AssetList> all;
    bool got = false;
    // got records the call itself, so a null sprite fails the assertion below at once instead of
    // running into the time limit.
    rm->LoadSprite("Map/Tiles", "terrain", [&](auto& s) { one = s, got = true; });
    rm->LoadAllSprite(
        "Map/Tiles", [&](auto& r) { all = r; }, false);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return got && all; }));
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(one);
    ASSERT_TRUE(sprite && sprite->texture());
    EXPECT_EQ(sprite->name(), "terrain");
    EXPECT_EQ(sprite->rect(), (engine::Rect{0, 0, 8, 4}));
    EXPECT_EQ(sprite->texture()->width(), 8);
    ASSERT_EQ(all->size(), 1u);  // the atlas's sprites are its own, not the bundle's
    // The broken tile and clip lie in this same bundle, so an empty log shows that loading its
    // images does not bring up their errors.
    EXPECT_EQ(Errors(), "");

    // The bundle holds the image's bytes once: the sprite's record points at the texture's.
    auto file = ReadFile(app / "StreamingAssets/map/tiles");
    // The span only views the string, so file must stay alive and unchanged while the header and
    // index are parsed.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    bytes = bytes.subspan(10);  // the loose file's leading zeros
    // The header comes first because it tells how long the index behind it is.
    auto header = engine::ParseBundleHeader(bytes.first(engine::kBundleHeaderSize), bytes.size());
    auto index = engine::ParseBundleIndex(header, bytes.subspan(engine::kBundleHeaderSize, header.indexSize));
    std::vector<engine::BundleEntry> terrain;
    // The atlas is called terrain as well, so it is filtered out by kind; the texture and its
    // sprite remain.
    for (auto& e : index.entries)
        if (e.name == "terrain" && e.kind != "SpriteAtlas") terrain.push_back(e);
    ASSERT_EQ(terrain.size(), 2u);
    EXPECT_EQ(terrain[1].kind, "Sprite");
    // Equal offset and length mean that both records describe the same stretch of bytes, and the
    // sprite also names a parent entry.
    EXPECT_EQ(terrain[1].offset, terrain[0].offset);
    EXPECT_EQ(terrain[1].length, terrain[0].length);
    EXPECT_NE(terrain[1].parent, engine::BundleEntry::kNoParent);
}
