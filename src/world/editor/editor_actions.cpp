/*
 * Binds a class name and an action name to a call on a component. Each table entry wraps one
 * method in a lambda of a common signature, so a caller need not know the concrete type, whether
 * the method takes the folder, or whether it yields text. FindEditorAction picks an entry, and
 * RegisterEditorClasses makes the component classes known to a registry.
 */
#include "world/editor/editor_actions.h"

#include <stdexcept>

#include "engine/core/class_registry.h"
#include "world/editor/battle_formation.h"
#include "world/editor/export_building.h"
#include "world/editor/tile_map_generator.h"
#include "world/editor/tower_data_input.h"

namespace vantor::editor {

namespace {

// The downcast is unchecked: the caller has to match the entry's cls with the component's real
// class before running it, or the behaviour is undefined.
template <class T>
T& As(engine::Component& c) {
    return static_cast<T&>(c);
}

std::optional<std::string> None() {
    return std::nullopt;
}

}  // namespace

const std::vector<ActionEntry>& EditorActions() {
    // Built on the first call and not changed afterwards, so pointers to its entries stay valid
    // until the program ends.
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
    };
    return actions;
}

const ActionEntry* FindEditorAction(const std::string& cls, const std::string& action,
                                    std::span<const ActionEntry> more) {
    // Both names must match exactly, case included, and the first match wins. The pointer leads
    // into the searched list, so a hit in `more` lives only as long as the caller's storage.
    auto find = [&](std::span<const ActionEntry> list) -> const ActionEntry* {
        for (const auto& a : list)
            if (a.cls == cls && a.action == action) return &a;
        return nullptr;
    };
    // Searching `more` first lets an added entry hide a built-in one with the same two names.
    if (const auto* a = find(more)) return a;
    return find(EditorActions());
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
