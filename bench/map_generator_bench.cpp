// Generating and saving a 200 x 200 map against a 100 x 100 one.
//
// One call of each size takes tens of milliseconds, so a single burst of load on a shared machine can move either
// figure by half. The two sizes are therefore timed in alternation, round after round in one engine, and each
// figure is the median of its rounds: a slow spell lands on both sizes alike and an outlier on either side is
// ignored. A first, untimed round of each builds the map once, so that every timed round also clears the previous
// map, as a user regenerating it does.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/editor/tile_map_generator.h"

namespace {

namespace fs = std::filesystem;
using vantor::editor::TileMapGenerator;

TileMapGenerator* MakeGenerator(engine::Engine& e, int size, const std::shared_ptr<vantor::editor::Tile3D>& tree) {
    auto* tile = e.scene().Create("TileTemplate" + std::to_string(size));
    auto* root = e.scene().Create("Generator" + std::to_string(size));
    auto* gen = root->AddComponent<TileMapGenerator>();
    gen->tilePrefab = tile->transform();
    gen->tileBgPrefab = tile->transform();
    gen->mapSize = {size, size};
    gen->bgSize = {size / 10, size / 10};
    gen->fileName = "bench" + std::to_string(size);
    gen->terrainObjects = {{"Tree", {tree}, 200, false, 0}};
    return gen;
}

double Milliseconds(TileMapGenerator& gen, const fs::path& dir) {
    auto t0 = std::chrono::steady_clock::now();
    gen.GenerateMap();
    gen.Save(dir);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<bench::Result> MapGenerator() {
    fs::path dir = fs::temp_directory_path() / ("vantor_map_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Data/TilemapConfig");
    engine::Engine e;
    e.logger().SetEcho(false);
    auto tree = std::make_shared<vantor::editor::Tile3D>();
    tree->name = "oak";
    tree->prefab = std::make_shared<engine::Template>(
        "oak", std::make_shared<engine::Json>(engine::Json::parse(R"({"objects":[{"name":"oak"}]})")));
    auto* small = MakeGenerator(e, 100, tree);
    auto* big = MakeGenerator(e, 200, tree);
    Milliseconds(*small, dir);
    Milliseconds(*big, dir);
    constexpr int kRounds = 15;
    std::vector<double> smallMs, bigMs;
    for (int r = 0; r < kRounds; ++r) {
        // Which size goes first alternates too, so that neither always runs just after the larger clean-up.
        if (r % 2) {
            smallMs.push_back(Milliseconds(*small, dir));
            bigMs.push_back(Milliseconds(*big, dir));
        } else {
            bigMs.push_back(Milliseconds(*big, dir));
            smallMs.push_back(Milliseconds(*small, dir));
        }
    }
    fs::remove_all(dir);
    return {{"generate and save a 200 x 200 map, against 100 x 100", Median(bigMs), Median(smallMs), 5.0, "ms"}};
}

bench::Registrar reg("map", MapGenerator);

}  // namespace
