/*
 * Runs Lua scripts against the registered map classes and checks that both sides see the same
 * tiles, layers and events. A test sets up objects in C++ or from scene JSON, runs a script that
 * leaves its findings in Lua globals, and then asserts on those globals in a second chunk. Where
 * the effect should be visible to the engine too, the C++ objects are read directly afterwards.
 * The fixture registers the classes before each test, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/grid.h"
#include "engine/tilemap/tilemap.h"
#include "lua_world.h"
#include "world/map_tiles.h"
#include "world/register.h"
#include "world/tilemap_camera.h"
#include "world/tilemap_config.h"

using namespace engine;

namespace {

// A sprite for the scripts to put in a tile.
const std::string kFrames = R"(
    local function Frame()
        return Engine.Sprite.Create(Engine.Texture2D(2, 2), { x = 0, y = 0, width = 2, height = 2 }, { x = 0.5, y = 0.5 })
    end
)";

// The map's classes as the scripts and the scene files reach them.
struct MapScripts : test::LuaWorld {
    // The scripts name classes such as TilemapCamera and Engine.Tilemaps.OffsetTile directly, so
    // registration has to come before the first Run.
    void SetUp() override { Install(vantor::RegisterWorldClasses); }
    std::vector<SceneObject*> Read(const char* text) {
        return ReadSceneObjects(engine, Json::parse(text), "Scenes/Map.json");
    }
};

// The short forms take plain cells and sit beside the tile map's own forms, which still take a cell.
TEST_F(MapScripts, TileMapFormsTakingPlainCells) {
    auto* gridObject = SceneObject::Create("Grid");
    gridObject->AddComponent<Grid>()->cellSize = {2, 1.5f, 0};
    auto* ground = SceneObject::Create("Ground");
    // The map must hang under the grid for two reasons: the script finds it by the path
    // Grid/Ground, and its positions come from the grid's cell size.
    ground->transform()->SetParent(gridObject->transform(), false);
    auto* map = ground->AddComponent<Tilemap>();
    engine.Frame(0.1);
    // The results are globals on purpose, because a local would be gone when the assert below runs
    // as its own chunk. With cells of 2 by 1.5, cell (3, -2) lies at (6, -3, 0).
    Run(R"(
        local map = Engine.SceneObject.Find("Grid/Ground"):GetComponent(Engine.Tilemaps.Tilemap)
        local tile = Engine.Tilemaps.Tile()
        map:SetTile(1, 2, tile)
        sameTile = map:GetTile(1, 2) == tile and map:GetTile({ x = 1, y = 2, z = 0 }) == tile
        empty = map:GetTile(0, 0) == nil
        local p = map:GetPosition(3, -2)
        px, py, pz = p.x, p.y, p.z
        map:SetOffset(1, 2, { x = 0, y = 0.5, z = 0 })
        map:SetTile({ x = 4, y = 4, z = 0 }, tile)
        map:SetTile(4, 4, nil)
    )");
    EXPECT_TRUE(m->DoString("assert(sameTile and empty and px == 6 and py == -3 and pz == 0)"));
    auto tile = std::dynamic_pointer_cast<Tile>(map->GetTile({1, 2, 0}));
    ASSERT_TRUE(tile);
    // SetOffset writes into the tile object itself. Column 3 of the matrix is the translation and
    // row 1 its y, so the 0.5 from the script shows up here.
    EXPECT_FLOAT_EQ(tile->transform[3][1], 0.5f);
    // The tile was placed with a cell table and cleared with plain numbers, so both forms have to
    // address the same cell, and nil has to mean removal.
    EXPECT_FALSE(map->GetTile({4, 4, 0}));
}

// The animation sets are read and written by the scripts and kept in a tile's file.
TEST_F(MapScripts, AnimatedTileSetsFromScriptsAndFiles) {
    // Lists cross over as Lua tables that carry their length in n. Lua counts from 1 but
    // SetAnimationIndex counts from 0, so index 1 picks the second set, the one with frames b and
    // c.
    Run(kFrames + R"(
        local a, b, c = Frame(), Frame(), Frame()
        tile = Engine.Tilemaps.AnimatedTile()
        tile.m_AllAnimates = { { m_AnimatedSprites = { a, n = 1 } },
                               { m_AnimatedSprites = { b, c, n = 2 }, m_MinSpeed = 2, m_MaxSpeed = 3,
                                 m_AnimationStartTime = 0.5 }, n = 2 }
        tile:SetAnimationIndex(1)
        local sets = tile.m_AllAnimates
        ok = sets.n == 2 and sets[2].m_MaxSpeed == 3 and tile.m_AnimatedSprites.n == 2
             and tile.m_AnimatedSprites[2] == c and tile.m_MinSpeed == 2 and tile.m_AnimationStartTime == 0.5
             and tile.m_Index == 1
    )");
    EXPECT_TRUE(m->DoString("assert(ok)"));

    // Reading a field needs a context to resolve links. The JSON below names no object and no
    // asset, so one that finds nothing is enough.
    struct NoLinks : LoadContext {
        SceneObject* FindObject(const std::string&) override { return nullptr; }
        std::shared_ptr<Object> LoadAsset(const std::string&, const ClassInfo&) override { return nullptr; }
    } ctx;
    vantor::AnimatedTile fromFile;
    // The field is looked up by name in the class's own table, the same description the file
    // format relies on. Were the name not there, nothing would be read and the size check would
    // stop the test.
    for (auto& f : vantor::AnimatedTile::StaticClass().fields)
        if (f->name == "m_AllAnimates")
            f->read(fromFile, Json::parse(R"([{"m_MinSpeed": 4, "m_MaxSpeed": 6}, {"m_AnimationStartTime": 1}])"), ctx);
    ASSERT_EQ(fromFile.m_AllAnimates.size(), 2u);
    EXPECT_EQ(fromFile.m_AllAnimates[0].m_MaxSpeed, 6);
    EXPECT_EQ(fromFile.m_AllAnimates[1].m_MinSpeed, 1);  // a field left out keeps its default
    EXPECT_EQ(fromFile.m_AllAnimates[1].m_AnimationStartTime, 1);
}

// The scripts ask a tile what it shows and how it animates, as the tile map does.
TEST_F(MapScripts, TilesAnswerTheScripts) {
    // The matrix arrives as 16 numbers, column by column and counted from 1: 1 and 6 are the x and
    // y scale, 13 and 14 the x and y shift. GetTileAnimationData returns a flag and then the data,
    // and a tile without frames answers false.
    Run(kFrames + R"(
        local cell = { x = 3, y = 4, z = 0 }
        local offset = Engine.Tilemaps.OffsetTile()
        offset.m_Offset = { x = 0, y = 0.5, z = 0 }
        offset.m_Scale = { x = 2, y = 2, z = 1 }
        local d = offset:GetTileData(cell, nil)
        offsetOk = d.transform.n == 16 and d.transform[1] == 2 and d.transform[6] == 2 and d.transform[13] == 0
                   and d.transform[14] == 0.5 and d.flags == 3 and d.colliderType == 1

        local a, b, c = Frame(), Frame(), Frame()
        local animated = Engine.Tilemaps.AnimatedTile()
        animated.m_AnimatedSprites = { a, b, c, n = 3 }
        animated.m_MinSpeed, animated.m_MaxSpeed = 1, 3
        local still = animated:GetTileData(cell, nil)
        local on, anim = animated:GetTileAnimationData(cell, nil)
        animatedOk = still.sprite == c and on and anim.animatedSprites.n == 3 and anim.animatedSprites[1] == a
                     and anim.animationSpeed >= 1 and anim.animationSpeed <= 3
        local off = Engine.Tilemaps.AnimatedTile():GetTileAnimationData(cell, nil)
        noFrames = off == false

        local multi = Engine.Tilemaps.OffsetMultiTile()
        multi.m_Sprites = { a, b, n = 2 }
        multi:SetSpriteIndex(1)
        multiOk = multi:GetTileData(cell, nil).sprite == b
    )");
    // Each group has its own assert with a message, so a failure names the kind of tile that went
    // wrong.
    EXPECT_TRUE(m->DoString("assert(offsetOk, 'offset')"));
    EXPECT_TRUE(m->DoString("assert(animatedOk and noFrames, 'animated')"));
    EXPECT_TRUE(m->DoString("assert(multiOk, 'multi')"));
}

// A map event may go to a method of a table: the table comes back as the method's self.
TEST_F(MapScripts, MapEventsReachAFunctionOrAMethodWithItsTable) {
    auto* cam = SceneObject::Create("MapCamera");
    cam->AddComponent<vantor::TilemapCamera>();
    engine.Frame(0.1);
    // A function declared with a colon expects its table as first argument, so SetClickEvent has
    // to keep the table and pass it ahead of the point. The drag handler is given without a table
    // and gets the point alone. Setting nil removes the handler: the click at x = 9 leaves the
    // count at 1.
    Run(R"(
        local cam = Engine.SceneObject.Find("MapCamera"):GetComponent(TilemapCamera)
        local map = { clicks = 0 }
        function map:OnClick(p) self.clicks = self.clicks + 1; self.x = p.x end
        cam:SetClickEvent(map.OnClick, map)
        cam:OnClick({ x = 2, y = 0, z = 0 })
        local ended
        cam:SendEndDrag(function(p) ended = p.y end)
        cam:OnEndDrag({ x = 0, y = 5, z = 0 })
        cam:SetClickEvent(nil, map)
        cam:OnClick({ x = 9, y = 0, z = 0 })
        ok = map.clicks == 1 and map.x == 2 and ended == 5
    )");
    EXPECT_TRUE(m->DoString("assert(ok)"));
}

// The named layers come from the scene; a clone of the map has layers of its own that name its own tile maps.
TEST_F(MapScripts, LayersFilledInTheScene) {
    // Layer entries point to objects by their path from the root. Ground is listed twice, and the
    // lookup must return the first entry; the third would give the Roads map instead.
    auto roots = Read(R"({"objects": [
        {"name": "Map", "components": [{"type": "TilemapConfig", "m_TileMap": {"object": "Map/Grid"},
            "m_TilemapInfos": [{"layer": "Ground", "tilemap": {"object": "Map/Grid/Ground"}},
                               {"layer": "Roads", "tilemap": {"object": "Map/Grid/Roads"}},
                               {"layer": "Ground", "tilemap": {"object": "Map/Grid/Roads"}}]}],
         "children": [{"name": "Grid", "components": [{"type": "Engine.Grid"}], "children": [
             {"name": "Ground", "components": [{"type": "Engine.Tilemaps.Tilemap"}]},
             {"name": "Roads", "components": [{"type": "Engine.Tilemaps.Tilemap"}]}]}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    engine.Frame(0.1);
    // Layer names are matched with their case, so "ground" finds nothing. Since reading an entry
    // gives a copy, renaming it in the script must not change what GetLayer finds.
    Run(R"(
        local config = TilemapConfig.Instance()
        local ground = Engine.SceneObject.Find("Map/Grid/Ground"):GetComponent(Engine.Tilemaps.Tilemap)
        local roads = Engine.SceneObject.Find("Map/Grid/Roads"):GetComponent(Engine.Tilemaps.Tilemap)
        local infos = config.tilemapInfos
        ok = config:GetLayer("Ground") == ground and config:GetLayer("Roads") == roads
             and config:GetLayer("ground") == nil and infos.n == 3 and infos[2].layer == "Roads"
        -- An entry read is a copy of the layer, as a value is.
        infos[2].layer = "Rivers"
        ok = ok and config:GetLayer("Roads") == roads and config.tilemapInfos[2].layer == "Roads"
    )");
    EXPECT_TRUE(m->DoString("assert(ok)"));

    auto* copy = Instantiate(*roots[0]);
    auto* copied = copy->GetComponent<vantor::TilemapConfig>();
    // The path is taken from the clone's own transform, because the original still stands in the
    // scene with objects of the same names.
    auto* copiedGround = copy->transform()->Find("Grid/Ground")->sceneObject()->GetComponent<Tilemap>();
    ASSERT_TRUE(copied && copiedGround);
    // Links inside the copied tree have to be redirected to the copies; otherwise the clone's
    // layer would still name the original's tile map.
    EXPECT_EQ(copied->GetLayer("Ground"), copiedGround);
    EXPECT_NE(copied->m_TilemapInfos[0], roots[0]->GetComponent<vantor::TilemapConfig>()->m_TilemapInfos[0]);
}

}  // namespace
