#pragma once
// Copies the way points and tower bases of a battle level, as lists of [x,z] pairs, for pasting into the game's
// data tables.
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace vantor::editor {

class TowerDataInput : public engine::Component {
    VANTOR_CLASS(TowerDataInput, engine::Component, "TowerDataInput")

  public:
    /// The level root, with the children "MonsterRoot" and "TowerRoot".
    engine::Ref<engine::Transform> level;
    std::string way_point_list;
    std::string tower_base_list;

    /// Builds both lists; throws naming what is missing (the level or one of its two roots).
    void Print();
    /// The bracketed way-point list to copy, or none before a first Print.
    std::optional<std::string> GetWayPoint() const { return CopiedPart(way_point_list); }
    std::optional<std::string> GetBasePoint() const { return CopiedPart(tower_base_list); }

  private:
    /// The part after the first colon (up to a second one), or none without a colon.
    static std::optional<std::string> CopiedPart(const std::string& list);
};

template <class C>
void TowerDataInput::Describe(C& c) {
    c.Field("level", &TowerDataInput::level);
    c.Field("way_point_list", &TowerDataInput::way_point_list);
    c.Field("tower_base_list", &TowerDataInput::tower_base_list);
    c.NotScripted();
}

/// A float as the tables take it: general format, at most 7 significant digits, "." as the decimal point.
std::string FloatText(float v);

}  // namespace vantor::editor
