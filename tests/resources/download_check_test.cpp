/*
 * Checks how downloads are chosen and verified against a version list. Files are hashed and
 * compared with their records, once to select what must be fetched and once to accept what has
 * arrived. Each test works in its own scratch folder.
 */
#include "resources/download_check.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

class DownloadCheckTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(dir_ / "lua"); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

    test::TempFolder temp_{"vantor_check_"};
    // Initialised from temp_, so it has to be declared after it.
    const fs::path& dir_ = temp_.path();
};

constexpr const char* kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";

TEST_F(DownloadCheckTest, Md5OfAFile) {
    Write("abc", "abc");
    Write("empty", "");
    EXPECT_EQ(FileMd5Hex(dir_ / "abc"), kAbcMd5);
    EXPECT_EQ(FileMd5Hex(dir_ / "empty"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(FileMd5Hex(dir_ / "missing"), std::nullopt);
}

TEST_F(DownloadCheckTest, SelectsWhatIsMissingOrDiffers) {
    Write("lua/same.lua", "abc");
    Write("differs.tup", "abd");
    Write("version", "abc");
    // The last field is the size, 3 for abc. The two version files are never selected, although 00
    // matches no digest. The padded name is looked up without its spaces but returned with them.
    const VersionList changed = {
        {"/lua/same.lua", "2", "900150983CD24FB0D6963F7D28E17F72", 3},  // same digest in capitals: kept
        {"/differs.tup", "2", kAbcMd5, 3},
        {"/missing.tup", "2", kAbcMd5, 3},
        {" /lua/padded.lua ", "2", kAbcMd5, 3},
        {"/version", "2", "00", 3},
        {"/fileversion.json", "2", "00", 3},
    };
    std::vector<std::string> names;
    for (const auto& vf : SelectDownloads(changed, dir_)) names.push_back(vf.file);
    EXPECT_EQ(names, (std::vector<std::string>{"/differs.tup", "/missing.tup", " /lua/padded.lua "}));
    EXPECT_EQ(LocalPathOf(dir_, " /lua/padded.lua "), dir_ / "lua/padded.lua");
    // A name that climbs out of the folder gets no local path.
    EXPECT_EQ(LocalPathOf(dir_, "/lua/../../x"), std::nullopt);
}

TEST_F(DownloadCheckTest, ADownloadMustMatchItsRecord) {
    Write("got", "abc");
    EXPECT_EQ(CheckDownloaded(dir_ / "got", {"/got", "1", kAbcMd5, 3}), std::nullopt);
    EXPECT_EQ(CheckDownloaded(dir_ / "got", {"/got", "1", "900150983CD24FB0D6963F7D28E17F72", 3}), std::nullopt);
    // Size and digest must both match: here the size is 4 instead of 3, and in the next line the
    // digest is shifted by one digit.
    EXPECT_NE(CheckDownloaded(dir_ / "got", {"/got", "1", kAbcMd5, 4}), std::nullopt);
    EXPECT_NE(CheckDownloaded(dir_ / "got", {"/got", "1", "00150983cd24fb0d6963f7d28e17f729", 3}), std::nullopt);
    EXPECT_NE(CheckDownloaded(dir_ / "nothing", {"/nothing", "1", kAbcMd5, 3}), std::nullopt);
}

}  // namespace
}  // namespace vantor
