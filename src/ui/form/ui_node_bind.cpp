#include "ui/form/ui_node_bind.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "common/util.h"

namespace vantor {

engine::SceneObject* UINodeBind::Get(const std::string& name) const {
    for (const auto& n : m_nodes)
        if (n.name == name) return n.gameObject.Get();
    return nullptr;
}

void UINodeBind::Refresh() {
    for (auto& n : m_nodes)
        if (n.gameObject && n.name.empty()) n.name = n.gameObject->name();
}

std::string UINodeBind::GenerateCode() const {
    std::string out;
    for (const auto& n : m_nodes) out += "self." + n.name + " = self:Get(\"" + n.name + "\");\n";
    return out;
}

std::string UINodeBind::GenerateCommonCode() const {
    std::string out;
    out += "self.gameObject = gameObject;\n";
    out += "---@type Engine.RectTransform\n";
    out += "self.rectTransform = gameObject:GetComponent(typeof(Engine.RectTransform));\n";
    out += "---@type UINodeBind\n";
    out += "self.nodeBind = gameObject:GetComponent(typeof(UINodeBind));\n";
    for (const auto& n : m_nodes) out += "self." + n.name + " = self.nodeBind:Get(\"" + n.name + "\");\n";
    return out;
}

engine::SceneObject* ChildObjectFinder::GetObject(int index) const {
    if (index < 0 || index >= static_cast<int>(refObjects.size())) {
        Util::LogError(fmt::format("无法获取到index {} 的object,UI是否修改而且没有在该脚本中重建引用", index));
        return nullptr;
    }
    return refObjects[static_cast<std::size_t>(index)].Get();
}

}  // namespace vantor

namespace engine {
void StoreValue<vantor::UINodeBind::Node>::Read(const Json& j, vantor::UINodeBind::Node& v, LoadContext& ctx) {
    v.name = j.value("name", std::string());
    if (j.contains("gameObject")) StoreValue<Ref<SceneObject>>::Read(j.at("gameObject"), v.gameObject, ctx);
}
void StoreValue<vantor::UINodeBind::Node>::Write(const vantor::UINodeBind::Node& v, Json& j) {
    j = Json{{"name", v.name}, {"gameObject", nullptr}};
}
}  // namespace engine
