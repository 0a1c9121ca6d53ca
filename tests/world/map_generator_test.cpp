/*
 * Generates small tile maps from templates described in JSON, then checks the objects placed, the
 * map file written and read back, the clearing of areas and the noise behind it all. Each map test
 * works on a generator in its own engine with a fixed random seed and a temporary folder.
 * GenerateMap has to run before layers are looked up or a file is saved, since both work on the
 * container it creates. The noise test calls plain functions and needs no scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/editor/noise_map.h"
#include "world/editor/tile_map_generator.h"

using namespace engine;
using namespace vantor::editor;

namespace {

namespace fs = std::filesystem;

// Builds a tile whose template is turned by 90 degrees, scaled to 3 and fitted with one box
// collider. The turn and the scale show which of the two survives placement; the collider is what
// ClearArea finds.
std::shared_ptr<Tile3D> Tile(const std::string& name, const std::string& tag = "Untagged") {
    auto t = std::make_shared<Tile3D>();
    t->name = name;
    // The tag is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
    auto doc = std::make_shared<Json>(
        Json::parse(R"({"objects":[{"name":"piece","tag":")" + tag +
                    R"(","rotation":[0,90,0],"scale":[3,3,3],"components":[{"type":"Engine.BoxCollider"}]}]})"));
    t->prefab = std::make_shared<Template>(name, doc);
    return t;
}

struct MapGenerator : ::testing::Test {
    Engine engine;
    fs::path dir = fs::temp_directory_path() / ("vantor_map_" + std::to_string(::getpid()));
    SceneObject* root = SceneObject::Create("Generator");
    TileMapGenerator* gen = root->AddComponent<TileMapGenerator>();

    void SetUp() override {
        // A fixed seed makes the random choices the same in every run.
        engine.Get<Random>().Seed(7);
        fs::remove_all(dir);
        fs::create_directories(dir / "Data/TilemapConfig");
        auto* tile = SceneObject::Create("TileTemplate");
        // The scale sets the tile width of 2 that the expected positions below are built on.
        tile->transform()->SetLocalScale({2, 1, 2});
        auto* bg = SceneObject::Create("BgTemplate");
        // A broken number on purpose: the map file must hold the whole part, 4.
        bg->transform()->SetLocalScale({4.7f, 1, 4.7f});
        gen->tilePrefab = tile->transform();
        gen->tileBgPrefab = bg->transform();
        gen->mapSize = {3, 2};
        gen->bgSize = {1, 1};
        gen->fileName = "world";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Looks the layer up in the current container each time, because a new run of GenerateMap
    // replaces it and old pointers would be stale.
    Transform* Layer(const std::string& name) { return gen->mapContainer->Find(name); }
    // Saves and reads the file at the path returned, in binary so that line ends arrive unchanged.
    std::string Saved() {
        std::ifstream in(gen->Save(dir), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(MapGenerator, BuildsGroundTilesAndTheFirstLayerThatWinsACell) {
    // The value 1000 makes a layer take each of the six cells. Tree comes first in the list, so
    // Rock finds none left.
    gen->terrainObjects = {{"Tree", {Tile("oak")}, 1000, false, 0}, {"Rock", {Tile("stone")}, 1000, false, 0}};
    gen->GenerateMap();
    EXPECT_EQ(gen->mapContainer->name(), "Generated Map");
    EXPECT_EQ(gen->mapContainer->Find("Ground")->childCount(), 1);
    auto* tiles = gen->mapContainer->Find("Tile");
    ASSERT_EQ(tiles->childCount(), 6);
    auto* last = tiles->Find("tile_2_1");
    ASSERT_TRUE(last);
    // Tiles are placed by their centres: column 2 is at 2 × 2 + 1 = 5 and row 1 at 1 × 2 + 1 = 3.
    EXPECT_TRUE(ApproxEqual(last->position(), {5, 0, 3}));
    EXPECT_EQ(Layer("Tree")->childCount(), 6);
    EXPECT_EQ(Layer("Rock")->childCount(), 0);
    auto* tree = Layer("Tree")->Find("Tree_1_0");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(ApproxEqual(tree->position(), {3, 0, 1}));
    EXPECT_TRUE(ApproxEqual(tree->eulerAngles(), {0, 0, 0}));  // upright, whatever the template's turn
    EXPECT_TRUE(ApproxEqual(tree->localScale(), {3, 3, 3}));   // but the template's own scale
    // Looked up by position, not by cell: x = 2 divided by the width of 2 is column 1.
    EXPECT_EQ(gen->GetTile({2, 0, 0})->name(), "Tree_1_0");
    gen->RemoveTile({2, 0, 0});
    EXPECT_FALSE(gen->GetTile({2, 0, 0}));

    gen->GenerateMap();  // a second run replaces the first map
    int maps = 0;
    // The comparison adds 1 for each match, so a first map left behind would make the count 2.
    for (auto* c : root->transform()->children()) maps += c->name() == "Generated Map";
    EXPECT_EQ(maps, 1);
}

TEST_F(MapGenerator, TheMapFileLoadsInAJsonReaderAndReadsBack) {
    gen->terrainObjects = {{"Tree", {Tile("oak"), Tile("pine")}, 0, false, 2}};
    gen->GenerateMap();
    // Placed by hand with cells outside the 3 × 2 map, since the file takes the cell from the
    // object's name and not from its position.
    for (auto [name, id] : {std::pair{"Tree_3_4", 11}, {"big_tree_5_6", 12}}) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetParent(Layer("Tree"), false);
        o->AddComponent<Tile3DConfig>()->tileId = id;
    }
    std::string text = Saved();
    EXPECT_NE(text.find("\"heightOffset\" : 2.0"), std::string::npos) << text;
    auto doc = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(doc["name"], "world");
    EXPECT_EQ(doc["size"]["x"], 3);
    EXPECT_EQ(doc["tileWidth"], 2);
    EXPECT_EQ(doc["ground"]["name"], "BgTemplate");
    EXPECT_EQ(doc["ground"]["tileWidth"], 4);
    EXPECT_EQ(doc["layers"][0]["tile3ds"], (nlohmann::ordered_json{"oak", "pine"}));
    EXPECT_EQ(doc["data"]["3_4"]["tileId"], 11);
    EXPECT_EQ(doc["data"]["5_6"]["tileId"], 12);  // the last two parts of the name
    EXPECT_EQ(doc["data"]["5_6"]["layer"], "Tree");

    // Cleared so that the values checked below can only come from the file.
    gen->mapSize = {0, 0};
    gen->terrainObjects.clear();
    ASSERT_TRUE(gen->Load(dir));
    EXPECT_EQ(gen->mapSize.x, 3);
    ASSERT_EQ(gen->terrainObjects.size(), 1u);
    EXPECT_EQ(gen->terrainObjects[0].tile3ds.size(), 2u);
    // The file stores tile names only. Loading keeps the two places in the list but leaves them
    // without a tile.
    EXPECT_FALSE(gen->terrainObjects[0].tile3ds[0]);
    EXPECT_FLOAT_EQ(gen->terrainObjects[0].heightOffset, 2);
    // A layer read back has empty tiles: saving it fails, and the old file stays whole.
    EXPECT_THROW(gen->Save(dir), std::runtime_error);
    // The failed save must not have cut the file short: it still parses and holds the old name.
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(dir / "Data/TilemapConfig/world.json"))["name"], "world");
}

TEST_F(MapGenerator, SaveRefusesNamesThatLeaveTheFolderAndMissingFolders) {
    gen->GenerateMap();
    gen->fileName = "../escape";
    EXPECT_THROW(gen->Save(dir), std::runtime_error);
    // The place where the name would have led, one folder above the maps.
    EXPECT_FALSE(fs::exists(dir / "Data/escape.json"));
    gen->fileName = "world";
    fs::remove_all(dir / "Data");
    EXPECT_THROW(gen->Save(dir), std::runtime_error);
    EXPECT_FALSE(gen->Load(dir));  // no file: nothing happens
    // Added after the map was generated, so the container has no layer of this name and the text
    // cannot be built.
    gen->terrainObjects = {{"Missing", {Tile("oak")}, 0, false, 0}};
    EXPECT_THROW(gen->MapFileText(), std::runtime_error);
}

TEST_F(MapGenerator, ClearAreaDestroysTaggedObjectsOnceAndNeedsTwoColliders) {
    auto tree = Tile("tree", "Tree");
    auto* lone = tree->prefab->Instantiate(nullptr);
    lone->transform()->SetPosition({50, 0, 0});
    // A Ref turns false once its object is destroyed, so it can be tested after the clearing, when
    // a plain pointer would dangle.
    Ref<SceneObject> loneRef = lone;
    gen->ClearArea({"one", {50, 0, 0}, 1, {"Tree"}});
    EXPECT_TRUE(loneRef);  // a single overlapping collider: nothing is cleared

    // Left at the origin, the centre of the area cleared below.
    auto* twice = tree->prefab->Instantiate(nullptr);
    twice->AddComponent<SphereCollider>();  // two colliders on one object
    auto* rock = Tile("rock", "Rock")->prefab->Instantiate(nullptr);
    // Within the radius of 1, so it is found too, but its tag is not in the list and it has to
    // stay.
    rock->transform()->SetPosition({0.5f, 0, 0});
    Ref<SceneObject> twiceRef = twice, rockRef = rock;
    gen->ClearArea({"spot", {0, 0, 0}, 1, {"Tree"}});
    EXPECT_FALSE(twiceRef);
    EXPECT_TRUE(rockRef);
}

TEST(NoiseMap, EveryCellLiesBetweenTheLowestAndHighestSample) {
    auto map = Noise::GenerateNoiseMap(16, 12, 42, 4.5f, 3, 0.5f, 2, {0.3f, 0.7f});
    ASSERT_EQ(map.values.size(), 16u * 12u);
    // Each bound starts at the opposite end of the range, so it is the samples that must bring
    // them to 0 and 1.
    float lo = 1, hi = 0;
    for (float v : map.values) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 1);
    // The first sample can be the minimum; it is tested against both bounds.
    auto two = Noise::GenerateNoiseMap(2, 1, 1, 0, 1, 0.5f, 2, {0, 0});
    EXPECT_EQ(std::min(two.at(0, 0), two.at(1, 0)), 0);
    // A width of zero or a negative height gives an empty map instead of a failure.
    EXPECT_TRUE(Noise::GenerateNoiseMap(0, 5, 1, 1, 1, 1, 1, {0, 0}).values.empty());
    EXPECT_TRUE(Noise::GenerateNoiseMap(5, -1, 1, 1, 1, 1, 1, {0, 0}).values.empty());
    auto again = Noise::GenerateNoiseMap(16, 12, 42, 4.5f, 3, 0.5f, 2, {0.3f, 0.7f});
    // The same seed and settings must give the same floats bit for bit, so no tolerance is used.
    EXPECT_EQ(again.values, map.values);
}

}  // namespace
