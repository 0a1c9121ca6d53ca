// Generating and saving a 200 x 200 map against a 100 x 100 one.
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "bench.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/editor/tile_map_generator.h"

namespace {

namespace fs = std::filesystem;

double GenerateAndSave(int size, const fs::path& dir) {
    engine::Engine e;
    e.logger().SetEcho(false);
    auto* tile = e.scene().Create("TileTemplate");
    auto* root = e.scene().Create("Generator");
    auto* gen = root->AddComponent<vantor::editor::TileMapGenerator>();
    gen->tilePrefab = tile->transform();
    gen->tileBgPrefab = tile->transform();
    gen->mapSize = {size, size};
    gen->bgSize = {size / 10, size / 10};
    gen->fileName = "bench";
    auto tree = std::make_shared<vantor::editor::Tile3D>();
    tree->name = "oak";
    tree->prefab = std::make_shared<engine::Template>(
        "oak", std::make_shared<engine::Json>(engine::Json::parse(R"({"objects":[{"name":"oak"}]})")));
    gen->terrainObjects = {{"Tree", {tree}, 200, false, 0}};
    return bench::TimePerCall(
               [&](long k) {
                   for (long i = 0; i < k; ++i) {
                       gen->GenerateMap();
                       gen->Save(dir);
                   }
               },
               1, 3) *
           1e3;
}

std::vector<bench::Result> MapGenerator() {
    fs::path dir = fs::temp_directory_path() / ("vantor_map_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Data/TilemapConfig");
    double small = GenerateAndSave(100, dir);
    double big = GenerateAndSave(200, dir);
    fs::remove_all(dir);
    return {{"generate and save a 200 x 200 map, against 100 x 100", big, small, 5.0, "ms"}};
}

bench::Registrar reg("map", MapGenerator);

}  // namespace
