#pragma once
// Builds a block of 3D tiles under its object (a background grid, a tile grid, and terrain objects scattered at
// random over the tiles), clears tagged objects around given points, places and removes single tiles, and saves
// and loads the layout of a map as a JSON map file of the application's data folder.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/store.h"
#include "engine/scene/transform.h"
#include "world/components/title_attribute.h"

namespace vantor::editor {

/// A tile that the generator places: its template and its name.
class Tile3D : public engine::Object {
    VANTOR_CLASS(Tile3D, engine::Object, "Tile3D")

  public:
    std::string name;
    std::int32_t id = 0;
    std::string type;
    std::string tileName;
    std::shared_ptr<engine::Template> prefab;
    engine::Rect rect;
};

template <class C>
void Tile3D::Describe(C& c) {
    c.NotScripted();
}

/// The marker on a placed tile.
class Tile3DConfig : public engine::Component {
    VANTOR_CLASS(Tile3DConfig, engine::Component, "Tile3DConfig")

  public:
    std::int32_t tileId = 0;
    std::string tileName;
};

template <class C>
void Tile3DConfig::Describe(C& c) {
    c.Field("tileId", &Tile3DConfig::tileId);
    c.Field("tileName", &Tile3DConfig::tileName);
    c.NotScripted();
}

struct Vector2Int {
    std::int32_t x = 0, y = 0;
};
struct Vector3Int {
    std::int32_t x = 0, y = 0, z = 0;
};

class TileMapGenerator : public engine::Component {
    VANTOR_CLASS(TileMapGenerator, engine::Component, "TileMapGenerator")

  public:
    struct TerrainObjectInfo {
        std::string name;
        std::vector<std::shared_ptr<Tile3D>> tile3ds;
        /// Out of 1000.
        std::int32_t chance = 0;
        bool randomRotation = false;
        float heightOffset = 0;
    };
    struct ClearedArea {
        std::string name;
        engine::Vector3 position{0};
        float clearRadius = 0;
        std::vector<std::string> objectTags;
    };
    static constexpr const char* kGeneratedMap = "Generated Map";
    static constexpr const char* kMapFolder = "Data/TilemapConfig/";

    engine::Ref<engine::Transform> mapContainer;
    engine::Ref<engine::Transform> tileBgPrefab;
    Vector2Int bgSize;
    Vector2Int mapSize;
    engine::Vector3 mapPositionOffset{0};
    std::vector<ClearedArea> clearedAreas;
    engine::Ref<engine::Transform> tilePrefab;
    float padding = 0;
    std::vector<TerrainObjectInfo> terrainObjects;
    std::string fileName;

    float tileWidth() const;
    void GenerateMap();
    engine::Transform* CreateGeneratedMapContainer(const std::string& name);
    /// The map root's name; throws when there is no map root.
    std::string MapContainerName();
    void SpawnBgTile(int x, int y, engine::Transform* container);
    void SpawnTile(int x, int y, engine::Transform* container);
    void CreateTerrainObjectContainer();
    void SpawnTerrainObject(const TerrainObjectInfo& terrainObject, int x, int y);
    void ClearArea(const ClearedArea& area);
    engine::SceneObject* GetTile(Vector3Int p);
    void AddTile(Vector3Int pos, const std::string& layerName, const Tile3D& surface);
    void RemoveTile(Vector3Int pos);
    void PaintTile(Vector3Int, Vector3Int, const Tile3D*, std::int32_t) {}
    /// The map file's text (laid out); throws before anything is written when a layer object or a tile is missing.
    std::string MapFileText();
    /// Writes the map file under `appFolder`, replacing it whole; returns the file written.
    std::filesystem::path Save(const std::filesystem::path& appFolder);
    /// Reads the map file when there is one; false when there is none.
    bool Load(const std::filesystem::path& appFolder);
    static std::span<const FieldTitle> Titles();

  private:
    engine::Transform* MapRoot();
    engine::SceneObject* Place(const engine::SceneObject& original, int x, int y, engine::Vector3 scale);
    std::filesystem::path MapFileName() const;
};

template <class C>
void TileMapGenerator::Describe(C& c) {
    c.Field("mapContainer", &TileMapGenerator::mapContainer);
    c.Field("tileBgPrefab", &TileMapGenerator::tileBgPrefab);
    c.Field("bgSize", &TileMapGenerator::bgSize);
    c.Field("mapSize", &TileMapGenerator::mapSize);
    c.Field("mapPositionOffset", &TileMapGenerator::mapPositionOffset);
    c.Field("clearedAreas", &TileMapGenerator::clearedAreas);
    c.Field("tilePrefab", &TileMapGenerator::tilePrefab);
    c.Field("padding", &TileMapGenerator::padding);
    c.Field("terrainObjects", &TileMapGenerator::terrainObjects);
    c.Field("fileName", &TileMapGenerator::fileName);
    c.NotScripted();
}

}  // namespace vantor::editor

namespace engine {
#define VANTOR_EDITOR_STORE(T)                                         \
    template <>                                                        \
    struct StoreValue<T> {                                             \
        static void Read(const Json& j, T& v, LoadContext& ctx);       \
        static void Write(const T& v, Json& j);                        \
        static void Copy(T& d, const T& s, const CloneMap&) { d = s; } \
    };
VANTOR_EDITOR_STORE(vantor::editor::Vector2Int)
VANTOR_EDITOR_STORE(vantor::editor::TileMapGenerator::TerrainObjectInfo)
VANTOR_EDITOR_STORE(vantor::editor::TileMapGenerator::ClearedArea)
#undef VANTOR_EDITOR_STORE
}  // namespace engine
