/*
 * Generates Lua assignments that store each named node in a field of self, either fetched from
 * self directly or through a node binding set up first.
 */
#include "world/editor/ui_node_code.h"

namespace vantor::editor {

namespace {
// Node names become Lua string literals: quotes and backslashes are escaped so that any name gives valid code.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

// The name also stands unquoted after the dot, so it has to be a valid Lua identifier.
std::string GenerateNodeCode(std::span<const std::string> nodeNames) {
    std::string out;
    for (const auto& n : nodeNames) out += "self." + n + " = self:Get(" + Quoted(n) + ");\n";
    return out;
}

std::string GenerateCommonNodeCode(std::span<const std::string> nodeNames, const std::string& lineBreak) {
    std::string out;
    out += "self.gameObject = gameObject;" + lineBreak;
    out += "---@type Engine.RectTransform" + lineBreak;
    out += "self.rectTransform = gameObject:GetComponent(Engine.RectTransform);" + lineBreak;
    out += "---@type UINodeBind" + lineBreak;
    // Must precede the node lines, which call Get on this field when the generated code runs.
    out += "self.nodeBind = gameObject:GetComponent(UINodeBind);" + lineBreak;
    for (const auto& n : nodeNames) out += "self." + n + " = self.nodeBind:Get(" + Quoted(n) + ");" + lineBreak;
    return out;
}

}  // namespace vantor::editor
