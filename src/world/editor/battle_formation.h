#pragma once
// A soldier formation: its soldiers' model indices and stand positions, copied as JSON for the game's tables.
#include <span>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "world/components/title_attribute.h"

namespace vantor::editor {

class BattleSoldier : public engine::Component {
    VANTOR_CLASS(BattleSoldier, engine::Component, "BattleSoldier")

  public:
    std::int32_t m_SoldierModelIndex = 1;
    /// The scatter of the soldier's stand position.
    float m_SoldierRandomParam = 0;
    std::string m_SoldierModelName;
    std::string m_SoldierModelDesc;
    std::int32_t SoldierModelIndex() const { return m_SoldierModelIndex; }
    float SoldierRandomParam() const { return m_SoldierRandomParam; }
    static std::span<const FieldTitle> Titles();
};

template <class C>
void BattleSoldier::Describe(C& c) {
    c.Field("m_SoldierModelIndex", &BattleSoldier::m_SoldierModelIndex);
    c.Field("m_SoldierRandomParam", &BattleSoldier::m_SoldierRandomParam);
    c.Field("m_SoldierModelName", &BattleSoldier::m_SoldierModelName);
    c.Field("m_SoldierModelDesc", &BattleSoldier::m_SoldierModelDesc);
    c.NotScripted();
}

class BattleFormation : public engine::Component {
    VANTOR_CLASS(BattleFormation, engine::Component, "BattleFormation")

  public:
    /// Not exported.
    std::int32_t m_FormationIndex = 1;
    /// {"soldiers":[{"id":…,"x":"1.00","y":"…","range":"…"},…]} of every active soldier, depth first.
    std::string Print() const;
    static std::span<const FieldTitle> Titles();
};

template <class C>
void BattleFormation::Describe(C& c) {
    c.Field("m_FormationIndex", &BattleFormation::m_FormationIndex);
    c.NotScripted();
}

/// {"x": v.x, "y": v.y} under `name`, numbers as the tables take them (nothing calls it).
std::string WriteVector2(engine::Vector3 v, const std::string& name);

}  // namespace vantor::editor
