/*
 * Builds small scenes in memory, exports them, and compares the text character by character or
 * loads it again with LuaJIT or a JSON parser. Exact comparison pins the layout; loading shows
 * that names and numbers survive the way from scene to JSON to Lua. Tests that write files work in
 * a temporary folder of their own. The later tests take the formatter, the escape handling and the
 * converter one at a time, then the two tools that print lists of points and soldiers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "script/lua.h"
#include "support/files.h"
#include "world/components/building_info.h"
#include "world/editor/battle_formation.h"
#include "world/editor/export_building.h"
#include "world/editor/json_formatter.h"
#include "world/editor/json_text.h"
#include "world/editor/json_to_lua.h"
#include "world/editor/tower_data_input.h"

using namespace engine;
using namespace vantor::editor;
using vantor::BuildingInfo;

namespace {

namespace fs = std::filesystem;
using vantor::test::ReadFile;

// Holds a folder for one test at a time. The process id keeps parallel runs apart, the constructor
// clears what an earlier process with the same id left behind, and the destructor cleans up even
// when a test ends early.
struct TempApp {
    fs::path dir = fs::temp_directory_path() / ("vantor_edit_" + std::to_string(::getpid()));
    TempApp() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempApp() { fs::remove_all(dir); }
};

// Loads a chunk in LuaJIT and returns building_ID.name of the table it returns.
std::string LoadedName(const std::string& chunk, int id) {
    lua_State* L = luaL_newstate();
    std::string out = "<did not load>";
    // The tests run from left to right, each relying on the stack left by the one before. A chunk
    // that is just "return" runs, but its missing result becomes nil, so the function gives "<did
    // not load>".
    if (luaL_loadstring(L, chunk.c_str()) == 0 && lua_pcall(L, 0, 1, 0) == 0 && lua_istable(L, -1)) {
        lua_getfield(L, -1, ("building_" + std::to_string(id)).c_str());
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, "name");
            // Copied into the string here because Lua's pointer ends with the state closed below.
            if (lua_isstring(L, -1)) out = lua_tostring(L, -1);
        }
    }
    lua_close(L);
    return out;
}

// Members are initialised in the order written: the engine exists before the root is created, and
// the root before the exporter is added to it.
struct Buildings : ::testing::Test {
    Engine engine;
    SceneObject* root = SceneObject::Create("Buildings");
    ExportBuilding* exporter = root->AddComponent<ExportBuilding>();

    BuildingInfo* Add(int id, const std::string& name, Vector3 pos, int type = 1) {
        auto* o = SceneObject::Create("b");
        o->transform()->SetParent(root->transform(), false);
        o->transform()->SetLocalPosition(pos);
        auto* b = o->AddComponent<BuildingInfo>();
        b->buildingId = id;
        b->buildingType = type;
        b->buildingName = name;
        return b;
    }
};

TEST_F(Buildings, OneBuildingGivesTheFourteenLineTable) {
    Add(101, "Camp", {1.5f, 0, -2.25f});
    TempApp app;
    // The exporter does not create this folder; without it the export throws, as the next test
    // shows.
    fs::create_directories(app.dir / "Vantor/Lua/Table");
    auto file = exporter->ExportConfig(app.dir);
    // The trailing blanks are part of the layout: a comma is followed by the current indent and
    // then the line break, 8 blanks inside the building and 12 inside pos.
    const std::string expected =
        "return{\n"
        "    building_101=\n"
        "    {\n"
        "        type=1,        \n"
        "        id=101,        \n"
        "        name=\"Camp\",        \n"
        "        pos=\n"
        "        {\n"
        "            x=1.5,            \n"
        "            y=0.0,            \n"
        "            z=-2.25\n"
        "        }\n"
        "    }\n"
        "}";
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_EQ(LoadedName(expected, 101), "Camp");
}

TEST_F(Buildings, NoBuildingGivesReturnAndAMissingFolderWritesNothing) {
    EXPECT_EQ(exporter->BuildingTable(), "return");
    TempApp app;
    EXPECT_THROW(exporter->ExportConfig(app.dir), std::runtime_error);
    EXPECT_FALSE(fs::exists(app.dir / "Vantor"));
}

TEST_F(Buildings, CoordinatesAreFlooredToHundredthsWithADecimalPoint) {
    // Floored, not cut off: 2.259 gives 225.9, then 225 and 2.25, while −0.2499 gives −24.99, then
    // −25 and −0.25. Cutting would have given −0.24.
    EXPECT_EQ(WritePos({2, 2.259f, -0.2499f}), "{\"x\":2.0,\"y\":2.25,\"z\":-0.25}");
    EXPECT_EQ(FormatDouble(1e20), "1E+20");
}

TEST_F(Buildings, AnyNameComesThroughIntactAndTheTableLoads) {
    // Commas, quotes, backslashes, brackets and colons mean something in JSON and Lua, so a
    // converter that did not tell strings from structure would break on these names.
    const std::string names[] = {"Old Mill, North", "a\\b", "say \"hi\"", "城堡 [1]: {x}", "tab\there"};
    int id = 1;
    for (const auto& n : names) Add(id++, n, {0, 0, 0});
    std::string table = exporter->BuildingTable();
    id = 1;
    for (const auto& n : names) EXPECT_EQ(LoadedName(table, id++), n) << table;
    EXPECT_NE(table.find("城堡"), std::string::npos);  // non-ASCII appears as itself
}

TEST_F(Buildings, TheSameIdTwiceLoadsTheLaterOne) {
    Add(7, "first", {0, 0, 0});
    Add(7, "second", {0, 0, 0});
    EXPECT_EQ(LoadedName(exporter->BuildingTable(), 7), "second");
}

TEST(JsonLayout, ArraysOfObjectsAndStringsKeepTheirShape) {
    EXPECT_EQ(JsonFormatter::PrettyPrint("{\"a\":[{\"b\":1},{\"c\":2}]}"),
              "{\n    \"a\" : [\n        {\n            \"b\" : 1\n        },        \n        {\n            \"c\" : "
              "2\n        }]\n}");
    // The first string ends in an escaped backslash, so the quote after it does close the string;
    // the second holds escaped quotes that do not. Misjudging either would lay out text as
    // structure.
    std::string tricky = "{\"s\":\"a, b: {c} \\\\\",\"t\":\"\\\"q\\\"\"}";
    auto laid = JsonFormatter::PrettyPrint(tricky);
    auto back = nlohmann::json::parse(laid);
    EXPECT_EQ(back["s"], "a, b: {c} \\");
    EXPECT_EQ(back["t"], "\"q\"");
}

TEST(JsonText, UnicodeEscapesBecomeCharactersButEscapedBackslashesAndControlsStay) {
    EXPECT_EQ(UnescapeUnicode("\"\\u4e2d\\U6587\""), "\"中文\"");
    // Here the first backslash escapes the second, so u0041 is plain text and must not turn into
    // A.
    EXPECT_EQ(UnescapeUnicode("\"\\\\u0041\""), "\"\\\\u0041\"");
    // JSON allows no raw control characters inside strings, so this escape has to stay.
    EXPECT_EQ(UnescapeUnicode("\"\\u0001\""), "\"\\u0001\"");
    // A surrogate pair is one character: D83D and DE00 join to U+1F600, four bytes in UTF-8.
    EXPECT_EQ(UnescapeUnicode("\"\\ud83d\\ude00\""), "\"\xF0\x9F\x98\x80\"");
    EXPECT_EQ(JsonToLua::ConvertLua("{}"), "return");
    EXPECT_EQ(JsonToLua::ConvertLua("{\"a\":[1,2],\"b\":{\"c\":\"x y\"}}"), "return{a={1,2},b={c=\"x y\"}}");
}

TEST(TowerData, ListsWayPointsAndBasesAndCopiesTheBracketedPart) {
    Engine engine;
    auto* level = SceneObject::Create("Level");
    auto* input = level->AddComponent<TowerDataInput>();
    // Before the first Print there is no list at all, which differs from the "[]" of a level
    // without points.
    EXPECT_FALSE(input->GetWayPoint());
    input->level = level->transform();
    EXPECT_THROW(input->Print(), std::runtime_error);  // no MonsterRoot
    auto* monsters = SceneObject::Create("MonsterRoot");
    monsters->transform()->SetParent(level->transform(), false);
    SceneObject::Create("TowerRoot")->transform()->SetParent(level->transform(), false);
    input->Print();
    EXPECT_EQ(*input->GetWayPoint(), "[]");
    // The height is left out: (3, 9, 4.25) is listed as [3,4.25].
    for (Vector3 p : {Vector3(1.5f, 0, 2), Vector3(3, 9, 4.25f)}) {
        auto* w = SceneObject::Create("wp");
        w->transform()->SetParent(monsters->transform(), false);
        w->transform()->SetLocalPosition(p);
    }
    input->Print();
    EXPECT_EQ(input->way_point_list, "[way_point_list]:[[1.5,2],[3,4.25]]");
    // The getter drops the label and returns what follows the colon.
    EXPECT_EQ(*input->GetWayPoint(), "[[1.5,2],[3,4.25]]");
    EXPECT_EQ(*input->GetBasePoint(), "[]");
}

TEST(Formation, SoldiersAreCopiedWithTwoDecimals) {
    Engine engine;
    auto* root = SceneObject::Create("Formation");
    auto* f = root->AddComponent<BattleFormation>();
    auto* s = SceneObject::Create("s");
    s->transform()->SetParent(root->transform(), false);
    s->transform()->SetLocalPosition({1, -0.5f, 0});
    auto* soldier = s->AddComponent<BattleSoldier>();
    soldier->m_SoldierModelIndex = 3;
    soldier->m_SoldierRandomParam = 0.125f;
    // 0.125 is exact in binary and lies halfway between 0.12 and 0.13; the tie goes to the even
    // digit.
    EXPECT_EQ(f->Print(), "{\"soldiers\":[{\"id\":3,\"x\":\"1.00\",\"y\":\"-0.50\",\"range\":\"0.12\"}]}");
}

}  // namespace
