#pragma once
// Turns the buildings placed under an object into the scripts' building table, a Lua file in the scripts' table
// folder of the application.
#include <filesystem>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace vantor::editor {

class ExportBuilding : public engine::Component {
    VANTOR_CLASS(ExportBuilding, engine::Component, "ExportBuilding")

  public:
    /// The editor's menu entry for ExportConfig.
    static constexpr const char* kMenuLabel = "---------- export lua -----------";
    /// Where the table goes, under the application folder.
    static constexpr const char* kTablePath = "Vantor/Lua/Table/s_building_pos.lua";

    /// The compact JSON of every active building under this object (itself included), depth first.
    std::string BuildingJson() const;
    /// The laid-out Lua table text.
    std::string BuildingTable() const;
    /// Writes the table under `appFolder`, replacing the file whole; throws, writing nothing, when the folder is
    /// missing. Returns the file written.
    std::filesystem::path ExportConfig(const std::filesystem::path& appFolder) const;
};

template <class C>
void ExportBuilding::Describe(C& c) {
    c.NotScripted();
}

/// {"x":…,"y":…,"z":…} of a local position, each floored to hundredths in single precision.
std::string WritePos(engine::Vector3 pos);

}  // namespace vantor::editor
