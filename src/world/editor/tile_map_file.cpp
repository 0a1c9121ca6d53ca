// The map file of the tile-map generator: written compact, laid out, and read back.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/safe_path.h"
#include "engine/scene/scene_object.h"
#include "world/editor/json_formatter.h"
#include "world/editor/json_text.h"
#include "world/editor/tile_map_generator.h"
#include "world/editor/write_text_file.h"

namespace vantor::editor {

namespace {

// Quotes and escapes a string for JSON in pure ASCII; MapFileText turns the escapes back at the
// end. Invalid UTF-8 is replaced instead of throwing.
std::string Str(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string Size(Vector2Int v) {
    return fmt::format("{{\"x\":{},\"y\":{}}}", v.x, v.y);
}

// The tile width is the x scale rounded down, so 2.7 gives 2. A prefab that is not set counts as 0
// and does not stop the export.
int FlooredScale(const engine::Ref<engine::Transform>& t) {
    return t ? static_cast<int>(std::floor(t->localScale().x)) : 0;
}

// The key of a placed object: the last two parts of its name, so that "big_tree_3_4" is saved under "3_4".
std::optional<std::string> CellKey(const std::string& name) {
    auto last = name.rfind('_');
    // An underscore at index 0 is refused because last - 1 would wrap round to npos, and the
    // second search would find the same underscore again.
    if (last == std::string::npos || last == 0) return std::nullopt;
    auto before = name.rfind('_', last - 1);
    // Two underscores are required: "tree_4" has no key. In "big_tree_3_4" they are found at 10
    // and 8, and the key starts at 9.
    if (before == std::string::npos) return std::nullopt;
    return name.substr(before + 1);
}

}  // namespace

// Builds the compact text in the order settings, layers, cells, and lays it out last. It throws on
// an empty tile slot or a layer without its scene object, so a result always covers every layer.
std::string TileMapGenerator::MapFileText() {
    std::string out = "{\"name\":" + Str(fileName) + ",\"size\":" + Size(mapSize) +
                      ",\"tileWidth\":" + std::to_string(FlooredScale(tilePrefab)) +
                      ",\"ground\":{\"name\":" + Str(tileBgPrefab ? tileBgPrefab->name() : std::string()) +
                      ",\"size\":" + Size(bgSize) + ",\"tileWidth\":" + std::to_string(FlooredScale(tileBgPrefab)) +
                      "},\"layers\":[";
    for (std::size_t i = 0; i < terrainObjects.size(); ++i) {
        const auto& e = terrainObjects[i];
        if (i) out += ",";
        out += "{\"name\":" + Str(e.name) + ",\"chance\":" + std::to_string(e.chance) +
               ",\"heightOffset\":" + FormatDouble(static_cast<double>(e.heightOffset)) + ",\"tile3ds\":[";
        for (std::size_t k = 0; k < e.tile3ds.size(); ++k) {
            if (!e.tile3ds[k]) throw std::runtime_error(fmt::format("layer \"{}\" has an empty tile {}", e.name, k));
            out += (k ? "," : "") + Str(e.tile3ds[k]->name);
        }
        out += "]}";
    }
    out += "],\"data\":{";
    engine::Transform* root = MapRoot();
    // Shared by all layers, because their cells go into one flat object. Resetting it for each
    // layer would lose the comma between the last cell of one layer and the first of the next.
    bool first = true;
    for (const auto& e : terrainObjects) {
        engine::Transform* layer = nullptr;
        // The loop runs on after a match, so among children of the same name the last one is used.
        for (auto* c : root->children())
            if (c->name() == e.name) layer = c;
        if (!layer) throw std::runtime_error(fmt::format("no layer object \"{}\" under {}", e.name, root->name()));
        for (auto* c : layer->sceneObject()->GetComponentsInChildren(engine::Transform::StaticClass(), false)) {
            auto key = CellKey(c->name());
            // The name alone decides whether a transform is a cell, so renaming a placed object
            // can drop it from the file or change its key.
            if (!key) continue;
            out += (first ? "" : ",") + Str(*key) + ":";
            first = false;
            // An object without this component still keeps its key, with an empty object as the
            // value.
            if (auto* cfg = c->sceneObject()->GetComponent<Tile3DConfig>()) {
                out += "{\"tileId\":" + std::to_string(cfg->tileId) + ",\"layer\":" + Str(e.name) + "}";
            } else {
                out += "{}";
            }
        }
    }
    out += "}}";
    return JsonFormatter::PrettyPrint(UnescapeUnicode(out));
}

std::filesystem::path TileMapGenerator::MapFileName() const {
    // The name stays inside the map folder: no folder part of its own.
    if (fileName.empty() || fileName.find_first_of("/\\") != std::string::npos || fileName == "." || fileName == "..")
        throw std::runtime_error("refused map file name \"" + fileName + "\"");
    // The parts are joined by plain concatenation, so the folder constant has to end with its own
    // separator.
    return std::string(kMapFolder) + fileName + ".json";
}

// The name check and the text come before the write, so a refused name or an incomplete layer
// throws while an existing file is still untouched.
std::filesystem::path TileMapGenerator::Save(const std::filesystem::path& appFolder) {
    auto relative = MapFileName();
    std::string text = MapFileText();
    return WriteTextFile(appFolder, relative.string(), text);
}

// Restores the name, the size and the layer settings; the ground and cell data are not read, and
// nothing is placed in the scene. The current fileName chooses the file, and the name stored
// inside then replaces it. A refused path or a missing file gives false, while malformed JSON or a
// missing member throws.
bool TileMapGenerator::Load(const std::filesystem::path& appFolder) {
    auto path = JoinUnder(appFolder, MapFileName().string());
    if (!path || !std::filesystem::is_regular_file(*path)) return false;
    std::ifstream in(*path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str());
    fileName = doc.at("name").get<std::string>();
    mapSize = {doc.at("size").at("x").get<std::int32_t>(), doc.at("size").at("y").get<std::int32_t>()};
    // Filled aside and moved in only when every layer has been read, so a bad layer entry leaves
    // terrainObjects as it was.
    std::vector<TerrainObjectInfo> layers;
    for (const auto& l : doc.at("layers")) {
        // The map file does not carry randomRotation, so a loaded layer has the member's default.
        TerrainObjectInfo info;
        info.name = l.at("name").get<std::string>();
        info.chance = l.at("chance").get<std::int32_t>();
        info.heightOffset = l.at("heightOffset").get<float>();
        // The count is kept, but MapFileText throws on a null tile, so the slots have to be filled
        // before the next Save.
        info.tile3ds.resize(l.at("tile3ds").size());  // left empty: the file names them only
        layers.push_back(std::move(info));
    }
    terrainObjects = std::move(layers);
    return true;
}

}  // namespace vantor::editor

namespace engine {

using vantor::editor::TileMapGenerator;
using vantor::editor::Vector2Int;

// Takes both the pair that Write makes, such as [3,4], and the object form with x and y that map
// files use. An array of another length falls through to at(), which throws.
void StoreValue<Vector2Int>::Read(const Json& j, Vector2Int& v, LoadContext&) {
    if (j.is_array() && j.size() == 2) {
        v = {j[0].get<std::int32_t>(), j[1].get<std::int32_t>()};
        return;
    }
    v = {j.at("x").get<std::int32_t>(), j.at("y").get<std::int32_t>()};
}

void StoreValue<Vector2Int>::Write(const Vector2Int& v, Json& j) {
    j = Json::array({v.x, v.y});
}

// Absent members get defaults and the old tile list is cleared first, so reading into a used value
// leaves nothing of it behind. A member of the wrong type still throws.
void StoreValue<TileMapGenerator::TerrainObjectInfo>::Read(const Json& j, TileMapGenerator::TerrainObjectInfo& v,
                                                           LoadContext& ctx) {
    v.name = j.value("name", std::string());
    v.chance = j.value("chance", 0);
    v.randomRotation = j.value("randomRotation", false);
    v.heightOffset = j.value("heightOffset", 0.f);
    v.tile3ds.clear();
    if (auto it = j.find("tile3ds"); it != j.end()) {
        for (const auto& t : *it) {
            // Each entry gets a tile object of its own, even when two entries hold the same id.
            auto tile = std::make_shared<vantor::editor::Tile3D>();
            tile->name = t.value("name", std::string());
            tile->id = t.value("id", 0);
            tile->type = t.value("type", std::string());
            tile->tileName = t.value("tileName", std::string());
            if (auto p = t.find("prefab"); p != t.end()) {
                // The cast is unchecked and relies on the class passed to ReadAssetRef to select
                // the right kind of asset.
                tile->prefab =
                    std::static_pointer_cast<Template>(store_detail::ReadAssetRef(*p, ctx, Template::StaticClass()));
            }
            v.tile3ds.push_back(std::move(tile));
        }
    }
}

void StoreValue<TileMapGenerator::TerrainObjectInfo>::Write(const TileMapGenerator::TerrainObjectInfo& v, Json& j) {
    j = Json{
        {"name", v.name}, {"chance", v.chance}, {"randomRotation", v.randomRotation}, {"heightOffset", v.heightOffset}};
}

void StoreValue<TileMapGenerator::ClearedArea>::Read(const Json& j, TileMapGenerator::ClearedArea& v,
                                                     LoadContext& ctx) {
    v.name = j.value("name", std::string());
    // Without a stored position, v keeps the one it had, whereas the other members fall back to
    // defaults.
    if (auto it = j.find("position"); it != j.end()) StoreValue<Vector3>::Read(*it, v.position, ctx);
    v.clearRadius = j.value("clearRadius", 0.f);
    v.objectTags = j.value("objectTags", std::vector<std::string>{});
}

void StoreValue<TileMapGenerator::ClearedArea>::Write(const TileMapGenerator::ClearedArea& v, Json& j) {
    j = Json{{"name", v.name}, {"clearRadius", v.clearRadius}, {"objectTags", v.objectTags}};
}

}  // namespace engine
