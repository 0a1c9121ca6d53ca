/*
 * Collects the enabled buildings under an object as compact JSON and turns that into a Lua table
 * file. The text runs through a fixed chain of unescaping, conversion to Lua, layout and writing.
 * Layout has to follow conversion, because the converter strips blanks outside strings and would
 * remove the indentation.
 */
#include "world/editor/export_building.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "world/components/building_info.h"
#include "world/editor/json_formatter.h"
#include "world/editor/json_text.h"
#include "world/editor/json_to_lua.h"
#include "world/editor/write_text_file.h"

namespace vantor::editor {

namespace {
// Flooring runs in single precision, as the tables have always been made; the float is then widened.
double Hundredths(float v) {
    // Floor goes down, not towards zero: 1.239 gives 1.23 and -1.231 gives -1.24. Widening exposes
    // the float's own digits, so FormatDouble prints that 1.23 as 1.23000001907349.
    return static_cast<double>(std::floor(v * 100.f) / 100.f);
}
}  // namespace

std::string WritePos(engine::Vector3 p) {
    return "{\"x\":" + FormatDouble(Hundredths(p.x)) + ",\"y\":" + FormatDouble(Hundredths(p.y)) +
           ",\"z\":" + FormatDouble(Hundredths(p.z)) + "}";
}

std::string ExportBuilding::BuildingJson() const {
    std::string out = "{";
    bool first = true;
    for (auto* c : sceneObject()->GetComponentsInChildren(BuildingInfo::StaticClass(), false)) {
        auto* b = static_cast<BuildingInfo*>(c);
        if (!b->enabled()) continue;
        if (!first) out += ',';
        first = false;
        auto name = nlohmann::json(b->buildingName).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
        // The id forms the key, so ids must differ for each building to have a key of its own.
        out += "\"building_" + std::to_string(b->buildingId) + "\":{\"type\":" + std::to_string(b->buildingType) +
               ",\"id\":" + std::to_string(b->buildingId) + ",\"name\":" + name +
               ",\"pos\":" + WritePos(b->transform()->localPosition()) + "}";
    }
    return out + "}";
}

std::string ExportBuilding::BuildingTable() const {
    return JsonFormatter::PrettyPrint(JsonToLua::ConvertLua(UnescapeUnicode(BuildingJson())));
}

std::filesystem::path ExportBuilding::ExportConfig(const std::filesystem::path& appFolder) const {
    return WriteTextFile(appFolder, kTablePath, BuildingTable());
}

}  // namespace vantor::editor
