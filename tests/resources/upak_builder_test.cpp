/*
 * Builds packs from small folder trees with the directory builders of UPak, then opens the results
 * and checks which files went in, in what order, under which version and whether enciphered.
 * Options supplies the key and default version that the tests share, and each test adds its own
 * filters and version table. The output folder is made in SetUp, because the builders are expected
 * to fail without it.
 */
#include <set>

#include "pak_fixture.h"
#include "resources/upak.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

class UPakBuilderTest : public test::PakFixture {
  protected:
    void SetUp() override {
        PakFixture::SetUp();
        fs::create_directories(dir / "out");
    }
    PakBuildOptions Options() {
        PakBuildOptions o;
        o.key = std::string(test::kKey);
        // Also names the pack: the single-pack builder writes it as "1000002.tup".
        o.defaultVersion = 1000002;
        return o;
    }
    static std::vector<std::string> Names(const UPak& pak) {
        std::vector<std::string> out;
        for (auto& e : pak.GetAllEntries()) out.push_back(e.filename);
        return out;
    }
};

TEST_F(UPakBuilderTest, OnePackOfTheWholeTreeRootFilesFirst) {
    Write("in/b.txt", "b");
    Write("in/StreamingAssets", "manifest");
    Write("in/lua/Main.bytes", "main");
    Write("in/lua/logic/game.bytes", "game");
    Write("in/ui/panel", "panel");
    auto o = Options();
    // "ui/panel" is both filtered and marked for enciphering; the filter wins and the file is left
    // out.
    o.filterFiles = {"b.txt", "ui/panel"};
    o.encryptFiles = {"ui/panel", "lua/logic/game.bytes"};
    // Table keys start with a slash, unlike the entry names in the pack. Files without a key here,
    // such as the game script, get defaultVersion.
    o.versionFiles = PakVersionTable{{"/lua/main.bytes", 7}, {"/streamingassets", 3}};
    UPak::CreatePakFromDirectory(dir / "in", dir / "out", o, false, ".tup");

    auto pak = UPak::CreateFromFile(dir / "out/1000002.tup");
    EXPECT_EQ(Names(pak), (std::vector<std::string>{"StreamingAssets", "lua/Main.bytes", "lua/logic/game.bytes"}));
    EXPECT_EQ(pak.GetFile("lua/Main.bytes")->version, 7u);  // found by its lower-cased key, named with capitals
    EXPECT_EQ(pak.GetFile("StreamingAssets")->version, 3u);
    EXPECT_EQ(pak.GetFile("lua/logic/game.bytes")->version, 1000002u);
    EXPECT_EQ(pak.GetFile("lua/logic/game.bytes")->isEncrypt, 1);
    auto game = pak.LoadFile("lua/logic/game.bytes");
    // Only four characters are compared, since the deciphered data keeps the zero fill up to the
    // 16-byte block.
    EXPECT_EQ(std::string(game->begin(), game->begin() + 4), "game");

    // Extracting writes the enciphered record as stored: whole blocks.
    pak.SaveToDirectory(dir / "x");
    EXPECT_EQ(fs::file_size(dir / "x/lua/logic/game.bytes"), 16u);
    EXPECT_EQ(Read(dir / "x/lua/Main.bytes"), "main");
}

TEST_F(UPakBuilderTest, ListedOnlyBuilderTakesWhatTheTableNames) {
    Write("in/StreamingAssets", "manifest");
    Write("in/lua/a", "a");
    Write("in/lua/b", "b");
    auto o = Options();
    // The table now acts as the list of contents: "lua/b" has no key and is left out instead of
    // getting the default version.
    o.versionFiles = PakVersionTable{{"/lua/a", 5}, {"/StreamingAssets", 9}};
    UPak::CreatePakFromDirectory2(dir / "in", dir / "out", o, "update", false, ".npak");
    auto pak = UPak::CreateFromFile(dir / "out/update.npak");
    EXPECT_EQ(Names(pak), (std::vector<std::string>{"StreamingAssets", "lua/a"}));
    EXPECT_EQ(pak.GetFile("StreamingAssets")->version, 9u);

    // Without a table nothing is listed, and the result is a readable pack with no entries rather
    // than an error.
    o.versionFiles.reset();
    UPak::CreatePakFromDirectory2(dir / "in", dir / "out", o, "none", false, ".npak");
    EXPECT_TRUE(UPak::CreateFromFile(dir / "out/none.npak").GetAllEntries().empty());
}

TEST_F(UPakBuilderTest, SplitBuilderWritesOnePackPerFolder) {
    Write("in/root.txt", "r");
    auto o = Options();
    UPak::CreatePakFromDirectory(dir / "in", dir / "out", o, true, ".tup");
    std::set<std::string> made;
    for (auto& f : fs::directory_iterator(dir / "out")) made.insert(f.path().filename().string());
    // Files directly in the root go to "base.pak"; the ".tup" extension passed above does not
    // apply to split packs.
    EXPECT_EQ(made, (std::set<std::string>{"base.pak"}));

    Write("in/lua/logic/game", "g");
    Write("in/lua/main", "m");
    UPak::CreateSplitPakFromDirectory(dir / "in", dir / "out", o);
    // A folder's path becomes the pack name with slashes turned into underscores, and each pack
    // holds just the files directly in its folder: "lua/main" is in "lua.pak" but not the deeper
    // "lua/logic/game".
    EXPECT_EQ(Names(UPak::CreateFromFile(dir / "out/lua_logic.pak")), (std::vector<std::string>{"lua/logic/game"}));
    EXPECT_EQ(Names(UPak::CreateFromFile(dir / "out/lua.pak")), (std::vector<std::string>{"lua/main"}));

    fs::create_directories(dir / "in/lua_logic");  // would also be lua_logic.pak
    // The new folder is empty, yet the clash of names alone is enough to refuse the build.
    EXPECT_THROW(UPak::CreateSplitPakFromDirectory(dir / "in", dir / "out", o), PakError);
}

TEST_F(UPakBuilderTest, MissingFoldersAreErrors) {
    auto o = Options();
    EXPECT_THROW(UPak::CreatePakFromDirectory(dir / "nothing", dir / "out", o, false, ".tup"), PakError);
    Write("in/a", "a");
    // Any exception type is accepted for a missing output folder, while a missing source must give
    // PakError.
    EXPECT_ANY_THROW(UPak::CreatePakFromDirectory(dir / "in", dir / "no out", o, false, ".tup"));
}

}  // namespace
}  // namespace vantor
