/*
 * Supplies the inspector titles of the two formation components and builds the JSON text of a
 * formation. Print finds its soldiers by walking the scene objects under its own, so the hierarchy
 * itself is the list and the formation stores none. Nothing here touches the disk; the text goes
 * back to the caller.
 */
#include "world/editor/battle_formation.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/editor/json_text.h"

namespace vantor::editor {

std::span<const FieldTitle> BattleSoldier::Titles() {
    static const FieldTitle titles[] = {
        {"m_SoldierModelIndex", {"Soldier model index", "#FFFFFF"}},
        {"m_SoldierRandomParam", {"Scatter of the stand position", "#FFFFFF"}},
        {"m_SoldierModelName", {"Model name (optional)", "#FFFFFF"}},
        {"m_SoldierModelDesc", {"Model description (optional)", "#FFFFFF"}},
    };
    return titles;
}

std::span<const FieldTitle> BattleFormation::Titles() {
    static const FieldTitle titles[] = {{"m_FormationIndex", {"Formation id", "#FFFFFF"}}};
    return titles;
}

std::string BattleFormation::Print() const {
    std::string out = "{\"soldiers\":[";
    bool first = true;
    for (auto* c : sceneObject()->GetComponentsInChildren(BattleSoldier::StaticClass(), false)) {
        auto* s = static_cast<BattleSoldier*>(c);
        // This test comes before the comma handling, so a disabled soldier leaves neither an entry
        // nor a stray comma.
        if (!s->enabled()) continue;
        auto p = s->transform()->localPosition();
        if (!first) out += ",";
        first = false;
        // Positions are relative to the soldier's parent and go out as quoted text with two
        // decimals, so 1.5 becomes "1.50". Doubled braces are fmt's way of writing one literal
        // brace.
        out += fmt::format("{{\"id\":{},\"x\":\"{:.2f}\",\"y\":\"{:.2f}\",\"range\":\"{:.2f}\"}}",
                           s->m_SoldierModelIndex, p.x, p.y, s->m_SoldierRandomParam);
    }
    return out + "]}";
}

std::string WriteVector2(engine::Vector3 v, const std::string& name) {
    return "\"" + name + "\":{\"x\":" + FormatDouble(v.x) + ",\"y\":" + FormatDouble(v.y) + "}";
}

}  // namespace vantor::editor
