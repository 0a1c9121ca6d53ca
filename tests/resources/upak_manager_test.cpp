/*
 * Merges several pack files of one folder into a single table through UPakManager and checks which
 * copy of a file is served. Pack writes the packs, Table points a manager at their folder, and the
 * test calls LoadAllPaks itself so that it can change the folder between scans. The rules under
 * test are that the highest version wins, that a ".tup" pack beats an ".npak" one at equal
 * versions, and that a repeated scan forgets what is no longer on disk.
 */
#include "resources/upak_manager.h"

#include <chrono>

#include "pak_fixture.h"
#include "resources/upak.h"

namespace vantor {
namespace {

class UPakManagerTest : public test::PakFixture {
  protected:
    // Writes a pack of (name, version, data) records into the scanned folder.
    void Pack(const std::string& file, std::vector<std::tuple<std::string, std::uint32_t, std::string>> records) {
        UPak pak;
        int i = 0;
        for (auto& [name, version, data] : records) {
            // The running number gives every record its own source file, so names such as "Case"
            // and "case" cannot overwrite each other on a file system that ignores case.
            auto src = Write("src/" + file + std::to_string(i++), data);
            pak.AddEntry({name, version, 0, static_cast<std::int64_t>(data.size()), 0, src.string(), 0, 0});
        }
        std::filesystem::create_directories(dir / "res");
        pak.SaveToPak(dir / "res" / file, test::kKey);
    }
    std::string Data(const UPakManager& m, const std::string& name) {
        auto bytes = m.LoadFile(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    UPakManager Table() {
        UPakManager m;
        m.Init(dir / "res");
        return m;
    }
};

TEST_F(UPakManagerTest, NewestVersionWinsAndBasePacksWinTies) {
    Pack("1.tup", {{"a", 3, "a-base"}, {"b", 5, "b-base"}, {"big", 0, "zero"}, {"Case", 1, "upper"}});
    // The versions 0 and 4294967295 check that the comparison is unsigned: read as a signed 32-bit
    // number, the larger one would be -1 and would lose.
    Pack("2.npak", {{"a", 5, "a-update"}, {"b", 5, "b-update"}, {"big", 4294967295u, "max"}, {"case", 1, "lower"}});
    auto m = Table();
    bool called = false;
    m.LoadAllPaks([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(Data(m, "a"), "a-update");
    EXPECT_EQ(Data(m, "b"), "b-base");
    EXPECT_EQ(Data(m, "big"), "max");
    EXPECT_EQ(Data(m, "Case"), "upper");
    EXPECT_EQ(Data(m, "case"), "lower");
    // A merged entry's fullname is the pack that holds it, which shows where the data will be read
    // from.
    EXPECT_EQ(m.GetFileEntry("a")->fullname, (dir / "res/2.npak").string());
    EXPECT_FALSE(m.GetFileEntry("A"));
    EXPECT_EQ(Data(m, "missing"), "<none>");
}

TEST_F(UPakManagerTest, LuaFilesInEntryOrder) {
    Pack("1.tup", {{"lua/main.bytes", 7, "m"}, {"Lua/other.bytes", 1, "x"}, {"ui/lua/x", 1, "y"}, {"lua/b", 2, "b"}});
    auto m = Table();
    m.LoadAllPaks();
    // Only names that begin with "lua/" in lower case count, so "Lua/other.bytes" and "ui/lua/x"
    // are left out. The list keeps the order of the records, not the alphabetical one, and joins
    // name and version with a bar.
    EXPECT_EQ(m.GetLuaFiles(), (std::vector<std::string>{"lua/main.bytes|7", "lua/b|2"}));
}

TEST_F(UPakManagerTest, EmptyMissingAndBrokenFolders) {
    std::filesystem::create_directories(dir / "res");
    Write("res/readme.txt", "not a pack");
    auto m = Table();
    bool called = false;
    m.LoadAllPaks([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(m.Count(), 0u);

    Pack("1.tup", {{"a", 1, "a"}});
    // The header and key are valid, but the six bytes after them are fewer than the nine that a
    // record's fixed fields take, so reading this pack fails.
    Write("res/2.tup", "PAK\x10" + std::string(test::kKey) + "broken");
    Pack("3.tup", {{"c", 1, "c"}});
    called = false;
    EXPECT_THROW(m.LoadAllPaks([&] { called = true; }), PakError);
    EXPECT_FALSE(called);
    EXPECT_TRUE(m.GetFileEntry("a"));   // merged before the failure
    EXPECT_FALSE(m.GetFileEntry("c"));  // after it: not read

    // A resource directory that does not exist yet holds no packs: the table is empty and complete.
    UPakManager missing;
    missing.Init(dir / "nothing here");
    bool completed = false;
    missing.LoadAllPaks([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(missing.Count(), 0u);
}

TEST_F(UPakManagerTest, ASecondScanTakesNewerVersionsAndDropsStaleEntries) {
    Pack("1.tup", {{"keep", 1, "keep"}, {"grow", 1, "old"}, {"gone", 1, "gone"}});
    Pack("2.npak", {{"update", 1, "u1"}});
    auto m = Table();
    m.LoadAllPaks();
    // Copies the entry, since the next scan may replace the one in the table.
    auto keep = *m.GetFileEntry("keep");

    // "keep" has the same version in both packs, so the entry from the base pack must stay exactly
    // where it was.
    Pack("3.npak", {{"grow", 2, "new"}, {"keep", 1, "same version"}});
    std::filesystem::remove(dir / "res/2.npak");
    m.LoadAllPaks();
    EXPECT_EQ(Data(m, "grow"), "new");
    EXPECT_EQ(m.GetFileEntry("keep")->fullname, keep.fullname);
    EXPECT_EQ(m.GetFileEntry("keep")->offset, keep.offset);
    EXPECT_FALSE(m.GetFileEntry("update"));  // its pack is gone

    // A base pack replaced by a new build: its entries are read afresh, not served at their old positions.
    Pack("1.tup", {{"padding", 1, std::string(100, 'p')}, {"keep", 1, "rebuilt"}});
    // Sets the time two seconds ahead so that the rebuilt pack looks changed even where file times
    // are coarse.
    auto later = std::filesystem::last_write_time(dir / "res/1.tup") + std::chrono::seconds(2);
    std::filesystem::last_write_time(dir / "res/1.tup", later);
    m.LoadAllPaks();
    // The 100 bytes of padding push "keep" to a new position, so an old offset would yield other
    // bytes. Version 1 in "3.npak" ties with it, and the base pack wins again.
    EXPECT_EQ(Data(m, "keep"), "rebuilt");
    EXPECT_FALSE(m.GetFileEntry("gone"));
    EXPECT_EQ(Data(m, "grow"), "new");
}

}  // namespace
}  // namespace vantor
