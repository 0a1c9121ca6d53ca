#pragma once
// The code generators of a screen template's node list: Lua lines that fetch each named node from the template's
// node binding.
#include <span>
#include <string>

namespace vantor::editor {

/// One line per node: `self.NAME = self:Get("NAME");` and a line feed.
std::string GenerateNodeCode(std::span<const std::string> nodeNames);
/// Five header lines that keep the form's object, rectangle and node binding on self, then one line per node
/// fetched through self.nodeBind, each line ended by `lineBreak`.
std::string GenerateCommonNodeCode(std::span<const std::string> nodeNames, const std::string& lineBreak = "\n");

}  // namespace vantor::editor
