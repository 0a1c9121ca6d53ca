/*
 * Checks how version lists in JSON are read and compared, without touching disk or network. The
 * helpers build list texts from records, which go through LoadVersionContent directly or through
 * Compare and ComparePakVersion, and the results are checked by name, order and version. Compare
 * takes the local list first and the latest second, and what it returns comes from the latest.
 * Malformed text has to end in VersionListError at whichever entry point it arrives.
 */
#include "resources/version_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Joins ready-made JSON records with commas; no records give an empty but valid list.
std::string List(const std::vector<std::string>& records) {
    std::string s = R"({"version":"1.0.0","files":[)";
    for (std::size_t i = 0; i < records.size(); ++i) s += (i ? "," : "") + records[i];
    return s + "]}";
}

// The texts are pasted in without JSON escaping, so callers must pass names that need none. The
// length goes in without quotes and is therefore a JSON number, 1 by default.
std::string Rec(const std::string& file, const std::string& version, const std::string& md5 = "aa",
                const std::string& length = "1") {
    return R"({"file":")" + file + R"(","version":")" + version + R"(","md5":")" + md5 + R"(","length":)" + length +
           "}";
}

// Keeps the order of the list, so comparing its result checks the order as well as the content.
std::vector<std::string> Names(const VersionList& list) {
    std::vector<std::string> out;
    for (const auto& vf : list) out.push_back(vf.file);
    return out;
}

TEST(VersionFileTest, ReadsRecordsInOrderWithTheirTextForms) {
    const auto list = VersionFileCompare::LoadVersionContent(
        R"({"files":[{"file":"/b.tup","version":"1.0.2","md5":"ff","length":1024,"extra":true},
                     {"file":"/a.tup","version":3,"md5":"ee","length":" 1024 "}],"other":1})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (VersionFile{"/b.tup", "1.0.2", "ff", 1024}));
    EXPECT_EQ(list[1], (VersionFile{"/a.tup", "3", "ee", 1024}));  // a numeric version and a textual length
    EXPECT_TRUE(VersionFileCompare::LoadVersionContent(R"({"files":[]})").empty());
}

TEST(VersionFileTest, CompareReturnsWhatIsMissingOrOfAnotherVersion) {
    const auto local = List({Rec("/same", "1"), Rec("/older", "1"), Rec("/md5only", "1", "aa"), Rec("/gone", "1")});
    const auto latest =
        List({Rec("/new", "2"), Rec("/older", "2"), Rec("/md5only", "1", "bb", "99"), Rec("/same", "1")});
    const auto changed = VersionFileCompare::Compare(local, latest);
    // Latest order; equal versions are the same file whatever their MD5; files are never scheduled for removal.
    EXPECT_EQ(Names(changed), (std::vector<std::string>{"/new", "/older"}));
    EXPECT_EQ(changed[1].version, "2");
    // Against an empty local list nothing is known yet, so even the records skipped above come
    // back, still in the order of the latest list.
    EXPECT_EQ(Names(VersionFileCompare::Compare(List({}), latest)),
              (std::vector<std::string>{"/new", "/older", "/md5only", "/same"}));
}

TEST(VersionFileTest, PakVersionsCompareAsNumbersWhenBothAreThreeNumbers) {
    struct Case {
        const char* record;
        const char* local;
        bool newer;
    };
    // "0010.0.0" against "9.0.0" tells the two orders apart: as numbers 10 is above 9, by
    // characters '0' is below '9'. "2.0.0" against "10.0.0" does the same the other way round.
    const Case cases[] =
        {
            {"1.0.10", "1.0.9", true},  // by characters "1.0.10" sorts first; as a version it is newer
            {"1.1.0", "1.0.9", true},   {"1.0.9", "1.0.9", false},   {"1.0.9", "1.0.10", false},
            {"2.0.0", "10.0.0", false}, {"0010.0.0", "9.0.0", true}, {"b", "a", true},
            {"1.0", "1.0.9", false},  // not three numbers: character order
            {"1.0.x", "1.0.1", true},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNewerVersionText(c.record, c.local), c.newer) << c.record << " against " << c.local;
        // With a single record in the list, a size of 1 or 0 is the verdict itself, and it must
        // agree with IsNewerVersionText.
        const auto changed = VersionFileCompare::ComparePakVersion(c.local, List({Rec("/p.tup", c.record)}));
        EXPECT_EQ(changed.size(), c.newer ? 1u : 0u) << c.record << " against " << c.local;
    }
}

TEST(VersionFileTest, MalformedListsAreErrors) {
    // These are raw strings, so the doubled backslashes reach the JSON parser as escapes and the
    // file name holds single ones, a parent step written with backslashes.
    const char* cases[] = {
        "",
        "not json",
        "[1,2]",
        R"({"file":[]})",
        R"({"files":{}})",
        R"({"files":[1]})",
        R"({"files":[{"version":"1","md5":"a","length":1}]})",
        R"({"files":[{"file":"/a","md5":"a","length":1}]})",
        R"({"files":[{"file":"/a","version":"1","length":1}]})",
        R"({"files":[{"file":"/a","version":"1","md5":"a"}]})",
        R"({"files":[{"file":null,"version":"1","md5":"a","length":1}]})",
        R"({"files":[{"file":"/a","version":["1"],"md5":"a","length":1}]})",
        R"({"files":[{"file":"/a","version":"1","md5":"a","length":"12x"}]})",
        R"({"files":[{"file":"/a","version":"1","md5":"a","length":1.5}]})",
        R"({"files":[{"file":"/a","version":"1","md5":"a","length":-1}]})",
        R"({"files":[{"file":"/a","version":"1","md5":"a","length":"99999999999999999999"}]})",
        R"({"files":[{"file":"/a","version":"1","md5":"a","length":1},{"file":"/a","version":"2","md5":"b","length":1}]})",
        R"({"files":[{"file":"/../a","version":"1","md5":"a","length":1}]})",
        R"({"files":[{"file":"/lua/../../a","version":"1","md5":"a","length":1}]})",
        R"({"files":[{"file":"/lua\\..\\a","version":"1","md5":"a","length":1}]})",
        R"({"files":[{"file":"/","version":"1","md5":"a","length":1}]})",
        R"({"files":[{"file":"/a","version":"1","md5":"a","length":1})",
    };
    for (const char* text : cases) {
        EXPECT_THROW(VersionFileCompare::LoadVersionContent(text), VersionListError) << text;
        // The local list is valid here, so the error can come only from the latest one. The check
        // after the loop swaps the roles.
        EXPECT_THROW(VersionFileCompare::Compare(R"({"files":[]})", text), VersionListError) << text;
        EXPECT_THROW(VersionFileCompare::ComparePakVersion("1.0.0", text), VersionListError) << text;
    }
    EXPECT_THROW(VersionFileCompare::Compare("{}", List({})), VersionListError);
}

}  // namespace
}  // namespace vantor
