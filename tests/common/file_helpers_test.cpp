/*
 * Checks that JoinUnder accepts only names that stay inside the given folder, and that AtomicFile
 * leaves its target as it was until Commit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "common/atomic_file.h"
#include "common/safe_path.h"

namespace vantor {
namespace {

TEST(JoinUnder, KeepsNamesInsideTheFolder) {
    EXPECT_EQ(JoinUnder("/out", "lua/main.bytes"), std::filesystem::path("/out/lua/main.bytes"));
    // Dots within a name are fine; a part that is just "." or ".." is refused.
    EXPECT_EQ(JoinUnder("out", "a..b/.c"), std::filesystem::path("out/a..b/.c"));
    for (const char* bad : {"", "..", "../x", "a/../../x", "/etc/passwd", "a//b", "a/", "./a", "a\\..\\b"})
        EXPECT_FALSE(JoinUnder("/out", bad)) << bad;
    // The explicit length keeps the zero byte in the view; without it the name would be just "a".
    EXPECT_FALSE(JoinUnder("/out", std::string_view("a\0b", 3)));
}

TEST(AtomicFile, ReplacesOnlyOnCommit) {
    auto dir = std::filesystem::temp_directory_path() / ("atomic_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto target = dir / "f";
    std::ofstream(target) << "old";
    {
        // Leaving the block without Commit must discard the text and keep the old file.
        AtomicFile f(target);
        f.Stream() << "abandoned";
    }
    std::string before;
    std::ifstream(target) >> before;
    EXPECT_EQ(before, "old");
    {
        AtomicFile f(target);
        f.Stream() << "new";
        f.Commit();
    }
    std::ifstream in(target);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left behind
    // A folder that does not exist is reported by the constructor, before anything is written.
    EXPECT_THROW(AtomicFile(dir / "no such folder" / "f"), std::runtime_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantor
