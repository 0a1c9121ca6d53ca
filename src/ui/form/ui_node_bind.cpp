/*
 * Finds a form's objects by node name or by index, and writes the Lua lines that store the named
 * ones on self. Both generators send each name through Field for the left side and through Quoted
 * for the argument of Get, so the script asks for exactly the name held in m_nodes.
 */
#include "ui/form/ui_node_bind.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "common/util.h"

namespace vantor {

engine::SceneObject* UINodeBind::Get(const std::string& name) const {
    // With duplicate names the first node decides, even if its object is gone and the result is
    // null.
    for (const auto& n : m_nodes)
        if (n.name == name) return n.gameObject.Get();
    return nullptr;
}

// A name once set is kept, even when the object is renamed later.
void UINodeBind::Refresh() {
    for (auto& n : m_nodes)
        if (n.gameObject && n.name.empty()) n.name = n.gameObject->name();
}

namespace {
// A node name as a Lua string literal: quotes, backslashes and control characters are escaped.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    // Bytes are read as unsigned, so UTF-8 bytes from 0x80 up pass through unchanged instead of
    // testing as below 0x20.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            // Padded to three digits: a line feed becomes \010, and a digit that follows it cannot
            // be read as part of the escape.
            out += fmt::format("\\{:03d}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool IsLuaName(const std::string& s) {
    static const char* const keywords[] = {"and", "break",    "do",     "else", "elseif", "end",   "false",
                                           "for", "function", "if",     "in",   "local",  "nil",   "not",
                                           "or",  "repeat",   "return", "then", "true",   "until", "while"};
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_') return false;
    for (const char* k : keywords)
        if (s == k) return false;
    return true;
}

// The field of self that a node is kept in: self.name, or self["name"] for a name that is no Lua name, so that
// every node list gives code that loads.
std::string Field(const std::string& name) {
    // btn_ok gives self.btn_ok, while end and 1st give self["end"] and self["1st"].
    return IsLuaName(name) ? "self." + name : "self[" + Quoted(name) + "]";
}
}  // namespace

std::string UINodeBind::GenerateCode() const {
    std::string out;
    for (const auto& n : m_nodes) out += Field(n.name) + " = self:Get(" + Quoted(n.name) + ");\n";
    return out;
}

std::string UINodeBind::GenerateCommonCode(const std::string& lineBreak) const {
    std::string out;
    out += "self.gameObject = gameObject;" + lineBreak;
    out += "---@type Engine.RectTransform" + lineBreak;
    out += "self.rectTransform = gameObject:GetComponent(Engine.RectTransform);" + lineBreak;
    out += "---@type UINodeBind" + lineBreak;
    // Must precede the node lines, which fetch through it.
    out += "self.nodeBind = gameObject:GetComponent(UINodeBind);" + lineBreak;
    for (const auto& n : m_nodes) out += Field(n.name) + " = self.nodeBind:Get(" + Quoted(n.name) + ");" + lineBreak;
    return out;
}

engine::SceneObject* ChildObjectFinder::GetObject(int index) const {
    // Negative values are turned away here, ahead of the cast to size_t below. With three objects,
    // 0 to 2 are valid.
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
    // Without this key v.gameObject keeps what it had.
    if (j.contains("gameObject")) StoreValue<Ref<SceneObject>>::Read(j.at("gameObject"), v.gameObject, ctx);
}
void StoreValue<vantor::UINodeBind::Node>::Write(const vantor::UINodeBind::Node& v, Json& j) {
    j = Json{{"name", v.name}, {"gameObject", nullptr}};
}
}  // namespace engine
