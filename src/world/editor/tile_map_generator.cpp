/*
 * Builds a tile map out of scene objects and edits single tiles in it afterwards. GenerateMap
 * replaces the old map container, lays the background and tile grids, rolls terrain objects cell
 * by cell into one child object per layer, and clears the marked areas last. The scene tree is the
 * only record of what stands where: a terrain object is found again through its layer object and a
 * name built from its cell. Generating, adding and looking up therefore have to agree on names and
 * on the tile width.
 */
#include "world/editor/tile_map_generator.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vantor::editor {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

std::span<const FieldTitle> TileMapGenerator::Titles() {
    static const FieldTitle titles[] = {
        {"tileBgPrefab", {"<color=#FF0000>Background tile template</color>", "#FFFFFF"}},
        {"bgSize", {"<color=#FF0000>Background size</color>", "#FFFFFF"}},
        {"mapSize", {"<color=#00FF00>Map size in tiles</color>", "#FFFFFF"}},
        {"mapPositionOffset", {"<color=#00FF00>World position offset</color>", "#FFFFFF"}},
        {"clearedAreas", {"<color=#00FF00>Areas where no objects may stand</color>", "#FFFFFF"}},
        {"fileName", {"<color=#FF0000>Export or load file name</color>", "#FFFFFF"}},
    };
    return titles;
}

float TileMapGenerator::tileWidth() const {
    return tilePrefab ? tilePrefab->localScale().x : 0.f;
}

namespace {
Transform* DirectChild(Transform& parent, const std::string& name) {
    for (auto* c : parent.children())
        if (c->name() == name) return c;
    return nullptr;
}

Transform* NewChild(Transform& parent, const std::string& name) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetParent(&parent, false);
    return o->transform();
}

// Layer Tree at cell 3, 2 gives Tree_3_2. GetTile searches for exactly this text, so a new format
// would lose the objects of maps already built.
std::string CellName(const std::string& layer, int x, int y) {
    return fmt::format("{}_{}_{}", layer, x, y);
}

// Rounds down, not towards zero, so cells left of the origin keep their own index: -1 with width 2
// gives -1, where integer division would give 0 and merge it with cell 0.
int FloorDiv(std::int32_t v, float w) {
    return static_cast<int>(std::floor(static_cast<float>(v) / w));
}
}  // namespace

// The old container goes before the new one is made, since lookups by name take the first child
// that matches.
Transform* TileMapGenerator::CreateGeneratedMapContainer(const std::string& name) {
    if (auto* old = DirectChild(*transform(), name)) engine().scene().DestroyImmediate(old->sceneObject());
    return NewChild(*transform(), name);
}

std::string TileMapGenerator::MapContainerName() {
    if (!mapContainer) mapContainer = DirectChild(*transform(), kGeneratedMap);
    if (!mapContainer) throw std::runtime_error(fmt::format("no child \"{}\" under {}", kGeneratedMap, name()));
    return mapContainer->name();
}

// Goes back through the name to the direct children, so a mapContainer that points elsewhere in
// the scene throws here unless a child has the same name.
Transform* TileMapGenerator::MapRoot() {
    auto root = MapContainerName();
    auto* t = DirectChild(*transform(), root);
    if (!t) throw std::runtime_error(fmt::format("no child \"{}\" under {}", root, name()));
    return t;
}

void TileMapGenerator::GenerateMap() {
    if (!tilePrefab) throw std::runtime_error("TileMapGenerator: no tilePrefab set");
    mapContainer = CreateGeneratedMapContainer(kGeneratedMap);
    Transform* ground = NewChild(*mapContainer, "Ground");
    Transform* tiles = NewChild(*mapContainer, "Tile");
    // The placed objects start column by column: the engine scans its queue of pending starts whenever an object
    // is instantiated, and a large map would otherwise keep tens of thousands waiting.
    for (int x = 0; x < bgSize.x; ++x, engine().RunStarts())
        for (int y = 0; y < bgSize.y; ++y) SpawnBgTile(x, y, ground);
    for (int x = 0; x < mapSize.x; ++x, engine().RunStarts())
        for (int y = 0; y < mapSize.y; ++y) SpawnTile(x, y, tiles);
    // Layer objects have to exist before the first roll succeeds, because SpawnTerrainObject
    // throws when its layer is missing.
    CreateTerrainObjectContainer();
    auto& random = engine().Get<engine::Random>();
    for (int x = 0; x < mapSize.x; ++x, engine().RunStarts()) {
        for (int y = 0; y < mapSize.y; ++y) {
            bool spawned = false;
            // Every entry draws, also after a spawn on this cell, so that the sequence of draws does not depend
            // on what was placed.
            for (const auto& entry : terrainObjects) {
                int r = random.Range(0, 1000);
                // The first entry to pass takes the cell, so order matters: with two entries of
                // chance 500, the second gets about 250 cells in 1000.
                if (!spawned && r < entry.chance) {
                    SpawnTerrainObject(entry, x, y);
                    spawned = true;
                }
            }
        }
    }
    for (const auto& area : clearedAreas) ClearArea(area);
}

// Centres the copy in its cell: with a tile scale of 2, column 3 spans 6 to 8 and the copy stands
// at 7. Both tilePrefab and mapContainer must be set, as they are read without a test.
SceneObject* TileMapGenerator::Place(const SceneObject& original, int x, int y, Vector3 scale) {
    Vector3 s = tilePrefab->localScale();
    auto* o = engine::Instantiate(original, nullptr);
    o->SetActive(true);
    o->transform()->SetPosition(
        {s.x * static_cast<float>(x) + s.x / 2, mapContainer->position().y, s.z * static_cast<float>(y) + s.z / 2});
    o->transform()->SetRotation({1, 0, 0, 0});
    o->transform()->SetLocalScale(scale);
    return o;
}

void TileMapGenerator::SpawnBgTile(int x, int y, Transform* container) {
    if (!tileBgPrefab || !container) throw std::runtime_error("TileMapGenerator: no tileBgPrefab set");
    // Padding shrinks the tile while the cell pitch stays: scale 2 and padding 0.1 give a tile 1.8
    // wide and a gap of 0.2 to its neighbour.
    auto* o = Place(*tileBgPrefab->sceneObject(), x, y, tilePrefab->localScale() * (1 - padding));
    o->transform()->SetParent(container, true);
    o->SetName(fmt::format("bg_{}_{}", x, y));
}

void TileMapGenerator::SpawnTile(int x, int y, Transform* container) {
    if (!container) return;
    auto* o = Place(*tilePrefab->sceneObject(), x, y, tilePrefab->localScale() * (1 - padding));
    o->transform()->SetParent(container, true);
    o->SetName(fmt::format("tile_{}_{}", x, y));
}

void TileMapGenerator::CreateTerrainObjectContainer() {
    Transform* root = MapRoot();
    for (const auto& entry : terrainObjects) NewChild(*root, entry.name);
}

void TileMapGenerator::SpawnTerrainObject(const TerrainObjectInfo& entry, int x, int y) {
    if (entry.tile3ds.empty()) return;
    auto& random = engine().Get<engine::Random>();
    // The upper bound of Range has to be exclusive here, or the index could run past the last
    // tile.
    const auto& tile = entry.tile3ds[static_cast<std::size_t>(random.Range(0, static_cast<int>(entry.tile3ds.size())))];
    if (!tile || !tile->prefab)
        throw std::runtime_error(fmt::format("layer \"{}\" has a tile without a template", entry.name));
    Transform* layer = DirectChild(*MapRoot(), entry.name);
    if (!layer) throw std::runtime_error(fmt::format("no layer object \"{}\"", entry.name));
    auto* o = tile->prefab->Instantiate(nullptr);
    Vector3 s = tilePrefab->localScale();
    o->transform()->SetPosition(
        {s.x * static_cast<float>(x) + s.x / 2, mapContainer->position().y, s.z * static_cast<float>(y) + s.z / 2});
    o->transform()->SetRotation({1, 0, 0, 0});  // placed upright, like the tiles; the template's scale stays
    o->transform()->SetParent(layer, true);
    o->SetName(CellName(entry.name, x, y));
}

// Only with two overlapping colliders or more; each tagged object goes once, however many colliders it has.
void TileMapGenerator::ClearArea(const ClearedArea& area) {
    std::vector<engine::Collider*> hits;
    engine().Get<engine::CollisionWorld>().OverlapSphere(area.position, area.clearRadius, engine::kAllLayers, hits);
    // The count is taken before tags are compared, so an untagged collider, such as a tile under a
    // tree, counts towards the two.
    if (hits.size() < 2) return;
    std::vector<engine::Ref<SceneObject>> doomed;
    std::set<SceneObject*> seen;
    for (auto* c : hits) {
        auto* o = c->sceneObject();
        if (std::find(area.objectTags.begin(), area.objectTags.end(), o->tag()) == area.objectTags.end()) continue;
        if (seen.insert(o).second) doomed.emplace_back(o);
    }
    // Each entry is tested again at its turn, since destroying one object can take a child that is
    // also in the list.
    for (auto& o : doomed)
        if (o) engine().scene().DestroyImmediate(o.Get());
}

// Takes x and z in map units, ignores y, and returns the match from the first layer in
// terrainObjects order.
SceneObject* TileMapGenerator::GetTile(Vector3Int p) {
    float w = tileWidth();
    if (w == 0) return nullptr;
    Transform* root = MapRoot();
    for (const auto& entry : terrainObjects) {
        Transform* layer = DirectChild(*root, entry.name);
        if (!layer) continue;
        if (auto* t = DirectChild(*layer, CellName(entry.name, FloorDiv(p.x, w), FloorDiv(p.z, w))))
            return t->sceneObject();
    }
    return nullptr;
}

// With width 2, position 6, 0, 4 puts the tile at local 7, 0, 5 and names it for cell 3, 2. What
// the cell already holds is not looked at, so replacing a tile takes a RemoveTile first.
void TileMapGenerator::AddTile(Vector3Int pos, const std::string& layerName, const Tile3D& surface) {
    Transform* layer = DirectChild(*MapRoot(), layerName);
    if (!layer || !surface.prefab) return;
    float w = tileWidth();
    if (w == 0) return;
    auto* o = surface.prefab->Instantiate(layer);
    o->transform()->SetLocalPosition({static_cast<float>(pos.x) + w / 2, 0, static_cast<float>(pos.z) + w / 2});
    o->SetName(CellName(layerName, FloorDiv(pos.x, w), FloorDiv(pos.z, w)));
}

void TileMapGenerator::RemoveTile(Vector3Int pos) {
    if (auto* o = GetTile(pos)) engine().scene().DestroyImmediate(o);
}

}  // namespace vantor::editor
