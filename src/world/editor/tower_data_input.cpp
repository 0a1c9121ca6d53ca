/*
 * Turns the child positions of a level's two roots into labelled text lists, from which the
 * getters cut the part after the label.
 */
#include "world/editor/tower_data_input.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vantor::editor {

// Trailing zeros are dropped and large values switch to an exponent: 2.5 stays 2.5, 12345678
// becomes 1.234568E+07.
std::string FloatText(float v) {
    return fmt::format("{:.7G}", v);
}

namespace {
// The head must end with the opening bracket that the last line closes; a root without children
// gives an empty pair of brackets.
std::string PairList(const std::string& head, engine::Transform& root) {
    std::string out = head;
    for (int i = 0; i < root.childCount(); ++i) {
        auto p = root.GetChild(i)->localPosition();
        if (i) out += ",";
        out += "[" + FloatText(p.x) + "," + FloatText(p.z) + "]";
    }
    return out + "]";
}

engine::Transform& Child(engine::Transform& level, const char* name) {
    auto* t = level.Find(name);
    if (!t) throw std::runtime_error(fmt::format("no child \"{}\" under {}", name, level.name()));
    return *t;
}
}  // namespace

void TowerDataInput::Print() {
    if (!level) throw std::runtime_error("TowerDataInput: no level set");
    // Both roots are looked up before either list is assigned, so a throw leaves the earlier lists
    // intact.
    auto& monsters = Child(*level, "MonsterRoot");
    auto& towers = Child(*level, "TowerRoot");
    way_point_list = PairList("[way_point_list]:[", monsters);
    tower_base_list = PairList("[tower_base_list]:[", towers);
}

std::optional<std::string> TowerDataInput::CopiedPart(const std::string& list) {
    auto first = list.find(':');
    if (first == std::string::npos) return std::nullopt;
    auto second = list.find(':', first + 1);
    return list.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

}  // namespace vantor::editor
