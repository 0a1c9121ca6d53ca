// `vantor-tool edit` on a screen template's node binding: the generated lines are printed, in turn, and a wrong
// object or class stops the tool with one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "../resources/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// What one run of the tool left behind. The status is its exit code, or -1 when popen failed or
// the process did not exit normally; a missing binary shows up as the shell's 127.
struct ToolRun {
    int status;
    std::string out;
};

ToolRun Tool(const std::string& args) {
    // The tool is looked up beside the running test binary, so the working directory does not
    // matter.
    fs::path bin = fs::read_symlink("/proc/self/exe").parent_path() / "vantor-tool";
    // args reaches the shell as it stands, so callers quote paths themselves. Joining stderr to
    // stdout puts fault messages into out as well.
    std::string cmd = "'" + bin.string() + "' edit " + args + " 2>&1";
    ToolRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads up to end of file before pclose; closing the pipe earlier could end the tool with
    // SIGPIPE and lose the rest of its text.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int s = pclose(p);
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return r;
}

}  // namespace

TEST(EditTool, NodeBindingCodeIsPrintedAndAWrongTargetWritesNothing) {
    vantor::test::TempFolder dir("vantor_edit_tool_");
    fs::path app = dir.path() / "app";
    fs::create_directories(app / "Scenes");
    std::ofstream(app / "app.json") << R"({ "version": "1.0.0", "startScene": "Scenes/Form.json" })";
    std::ofstream(app / "Scenes/Form.json") << R"({ "objects": [
  { "name": "Panel",
    "components": [ { "type": "UINodeBind", "m_nodes": [
      { "name": "btnClose", "gameObject": { "object": "Panel/Close" } },
      { "name": "title bar", "gameObject": { "object": "Panel/Title" } } ] } ],
    "children": [ { "name": "Close" }, { "name": "Title" } ] } ] })";
    // Ends in a space so that the target and the actions can be appended directly.
    std::string where = "'" + app.string() + "' Scenes/Form.json ";

    ToolRun r = Tool(where + "Panel UINodeBind.GenerateCode UINodeBind.GenerateCommonCode");
    ASSERT_EQ(r.status, 0) << r.out;
    // "title bar" is not a Lua identifier, so it is written with brackets where btnClose takes a
    // dot. A blank line closes the output of each action.
    EXPECT_EQ(r.out,
              "self.btnClose = self:Get(\"btnClose\");\n"
              "self[\"title bar\"] = self:Get(\"title bar\");\n"
              "\n"
              "self.gameObject = gameObject;\n"
              "---@type Engine.RectTransform\n"
              "self.rectTransform = gameObject:GetComponent(Engine.RectTransform);\n"
              "---@type UINodeBind\n"
              "self.nodeBind = gameObject:GetComponent(UINodeBind);\n"
              "self.btnClose = self.nodeBind:Get(\"btnClose\");\n"
              "self[\"title bar\"] = self.nodeBind:Get(\"title bar\");\n"
              "\n");

    // Each row breaks one part of the command: Panel/Close exists but has no such component, Panel
    // has the component but Refresh is no action, and Shelf is not in the scene.
    struct Case {
        const char* args;
        const char* says;
    } bad[] = {
        {"Panel/Close UINodeBind.GenerateCode", "no component UINodeBind on Panel/Close"},
        {"Panel UINodeBind.Refresh", "no editor action UINodeBind.Refresh"},
        {"Shelf UINodeBind.GenerateCode", "no object Shelf in Scenes/Form.json"},
    };
    for (const auto& c : bad) {
        ToolRun b = Tool(where + c.args);
        EXPECT_EQ(b.status, 1) << c.args;
        EXPECT_NE(b.out.find(c.says), std::string::npos) << b.out;
        EXPECT_EQ(b.out.find("self."), std::string::npos) << "nothing is printed before the fault: " << c.args;
    }
}
