#pragma once
// The record on a building object: its type, name and id. The scripts read it at run time, and the building
// table exporter reads it in the tools.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace vantor {

class BuildingInfo : public engine::Component {
    VANTOR_CLASS(BuildingInfo, engine::Component, "BuildingInfo")

  public:
    std::int32_t buildingType = 0;
    std::string buildingName;
    std::int32_t buildingId = 0;
};

template <class C>
void BuildingInfo::Describe(C& c) {
    c.Field("buildingType", &BuildingInfo::buildingType);
    c.Field("buildingName", &BuildingInfo::buildingName);
    c.Field("buildingId", &BuildingInfo::buildingId);
}

}  // namespace vantor
