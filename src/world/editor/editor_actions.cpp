#include "world/editor/editor_actions.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/class_registry.h"
#include "engine/scene/store.h"
#include "world/editor/battle_formation.h"
#include "world/editor/export_building.h"
#include "world/editor/tile_map_generator.h"
#include "world/editor/tower_data_input.h"
#include "world/editor/ui_node_code.h"

namespace vantor::editor {

namespace {

template <class T>
T& As(engine::Component& c) {
    return static_cast<T&>(c);
}

// The node names of a screen template's node binding, read through its stored list, so that the tools need not
// know the interface floor's class.
std::vector<std::string> NodeNames(engine::Component& c) {
    for (const auto& f : c.GetClass().fields) {
        if (f->name != "m_nodes") continue;
        engine::Json j;
        f->write(c, j);
        std::vector<std::string> names;
        for (const auto& node : j) {
            auto it = node.find("name");
            if (it == node.end() || !it->is_string()) throw std::runtime_error("a node of m_nodes has no name");
            names.push_back(it->get<std::string>());
        }
        return names;
    }
    throw std::runtime_error(std::string(c.GetClass().name) + " has no stored m_nodes");
}

std::optional<std::string> None() {
    return std::nullopt;
}

}  // namespace

const std::vector<ActionEntry>& EditorActions() {
    static const std::vector<ActionEntry> actions = {
        {"TileMapGenerator", "GenerateMap",
         [](engine::Component& c, const EditContext&) {
             As<TileMapGenerator>(c).GenerateMap();
             return None();
         }},
        {"TileMapGenerator", "Save",
         [](engine::Component& c, const EditContext& ctx) {
             As<TileMapGenerator>(c).Save(ctx.appFolder);
             return None();
         }},
        {"TileMapGenerator", "Load",
         [](engine::Component& c, const EditContext& ctx) {
             As<TileMapGenerator>(c).Load(ctx.appFolder);
             return None();
         }},
        {"ExportBuilding", "ExportConfig",
         [](engine::Component& c, const EditContext& ctx) {
             As<ExportBuilding>(c).ExportConfig(ctx.appFolder);
             return None();
         }},
        {"TowerDataInput", "Print",
         [](engine::Component& c, const EditContext&) {
             As<TowerDataInput>(c).Print();
             return None();
         }},
        {"TowerDataInput", "GetWayPoint",
         [](engine::Component& c, const EditContext&) { return As<TowerDataInput>(c).GetWayPoint(); }},
        {"TowerDataInput", "GetBasePoint",
         [](engine::Component& c, const EditContext&) { return As<TowerDataInput>(c).GetBasePoint(); }},
        {"BattleFormation", "Print",
         [](engine::Component& c, const EditContext&) {
             return std::optional<std::string>(As<BattleFormation>(c).Print());
         }},
        {"UINodeBind", "GenerateCode",
         [](engine::Component& c, const EditContext&) {
             return std::optional<std::string>(GenerateNodeCode(NodeNames(c)));
         }},
        {"UINodeBind", "GenerateCommonCode",
         [](engine::Component& c, const EditContext&) {
             return std::optional<std::string>(GenerateCommonNodeCode(NodeNames(c)));
         }},
    };
    return actions;
}

const ActionEntry* FindEditorAction(const std::string& cls, const std::string& action) {
    for (const auto& a : EditorActions())
        if (a.cls == cls && a.action == action) return &a;
    return nullptr;
}

void RegisterEditorClasses(engine::ClassRegistry& r) {
    r.Add<Tile3D>();
    r.Add<Tile3DConfig>();
    r.Add<TileMapGenerator>();
    r.Add<ExportBuilding>();
    r.Add<TowerDataInput>();
    r.Add<BattleSoldier>();
    r.Add<BattleFormation>();
}

}  // namespace vantor::editor
