/*
 * Pins down the byte layout of a pack by comparing UPak with a pack assembled by hand, in both
 * directions: reading it must give known positions, and writing the same entries must give the
 * same bytes. HandMadePack is the base of most tests here, which cut it, flip its bytes or append
 * records to it. The others cover edits in place and extraction to a folder. Faults in the input
 * are expected to surface as PakError and nothing else.
 */
#include "resources/upak.h"

#include "pak_fixture.h"

namespace vantor {
namespace {

using test::Bytes;
using test::kKey;

// Names and data enciphered with `openssl enc -aes-128-ecb -nopad` under the key, over zero-filled input.
constexpr std::string_view kMainName = "neiQOEnwl1J+55Z01/3m8g==";   // "lua/main.bytes"
constexpr std::string_view kBlockName = "C7oCHqwvkxaRfRX0oElXoA==";  // "0123456789abcdef": 16 bytes, no fill
constexpr std::string_view kLongName = "+ItM/b9nPvxYrYyKNrNmEKx4qf2RG/31FAa6lwDvWs8=";  // "lua/abcdefghijklm"
constexpr std::string_view kCipherOfA = "d20e40791da1af8be9c84ff933902203";             // "A" and 15 zero bytes

// The header takes 20 bytes: 3 of "PAK", 1 for the key length and 16 of key. A record takes 42
// bytes before its data: 9 of fixed fields, 1 + 24 for the name and 8 for the length. So the first
// data starts at 20 + 42 = 62 and ends at 67, the second starts at 67 + 42 = 109, and the pack is
// 125 bytes long. Other tests use these positions as literals.
std::string HandMadePack() {
    Bytes b;
    b.Raw("PAK").Str(kKey);
    b.U32(0).U32(7).U8(0).Str(kMainName).I64(5).Raw("hello");       // record at 20, data at 62
    b.U32(0).U32(3).U8(1).Str(kBlockName).I64(16).Hex(kCipherOfA);  // record at 67, data at 109
    return b.s;
}

class UPakTest : public test::PakFixture {};

TEST_F(UPakTest, ReadsAHandMadeLayout) {
    auto pak = UPak::CreateFromFile(Write("a.tup", HandMadePack()));
    EXPECT_EQ(pak.EncryptKey(), kKey);
    const auto& e = pak.GetAllEntries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].filename, "lua/main.bytes");
    EXPECT_EQ(e[0].version, 7u);
    EXPECT_EQ(e[0].isEncrypt, 0);
    EXPECT_EQ(e[0].startPos, 20);
    EXPECT_EQ(e[0].offset, 62);
    EXPECT_EQ(e[0].length, 5);
    // The 42 bytes before the data plus 5 of data; startPos + totalLength is where the next record
    // begins.
    EXPECT_EQ(e[0].totalLength, 47);
    EXPECT_EQ(e[0].fullname, "");
    EXPECT_EQ(e[1].filename, "0123456789abcdef");
    EXPECT_EQ(e[1].startPos, e[0].startPos + e[0].totalLength);
    EXPECT_EQ(e[1].offset, 109);
    // The stored length is that of the cipher text, not of the one byte that was enciphered.
    EXPECT_EQ(e[1].length, 16);

    auto plain = pak.LoadFile("lua/main.bytes");
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "hello");
    auto deciphered = pak.LoadFile("0123456789abcdef");
    std::vector<std::uint8_t> expected(16, 0);
    expected[0] = 'A';
    EXPECT_EQ(*deciphered, expected);  // the zero fill stays
    // Names are matched with their case, and a miss is an empty result rather than an exception.
    EXPECT_FALSE(pak.LoadFile("LUA/main.bytes"));
    EXPECT_EQ(pak.GetFile("nothing"), nullptr);
}

TEST_F(UPakTest, WritesTheSameBytes) {
    UPak pak;
    UPakEntry main{"lua/main.bytes", 7, 0, 5, 0, Write("src/main", "hello").string(), 0, 0};
    // The entry gives the plain length 1; the writer fills it to a block and stores 16.
    UPakEntry block{"0123456789abcdef", 3, 1, 1, 0, Write("src/block", "A").string(), 0, 0};
    pak.AddEntry(main);
    pak.AddEntry(block);
    std::vector<std::string> seen;
    pak.SaveToPak(dir / "out.tup", kKey, [&](const std::string& n) { seen.push_back(n); });
    EXPECT_EQ(Read(dir / "out.tup"), HandMadePack());
    EXPECT_EQ(seen, (std::vector<std::string>{"lua/main.bytes", "0123456789abcdef"}));
}

TEST_F(UPakTest, EdgeLayouts) {
    // Header and key only; and a header that is not "PAK" is read all the same.
    EXPECT_TRUE(UPak::CreateFromFile(Write("empty.tup", Bytes().Raw("PAK").Str(kKey).s)).GetAllEntries().empty());
    auto other = HandMadePack().replace(0, 3, "XYZ");
    EXPECT_EQ(UPak::CreateFromFile(Write("other.tup", other)).GetAllEntries().size(), 2u);

    // A 17-byte name takes 32 cipher bytes, 44 Base64 characters.
    UPak pak;
    pak.AddEntry({"lua/abcdefghijklm", 1, 0, 0, 0, Write("src/e", "").string(), 0, 0});
    pak.AddEntry({"lua/one", 1, 1, 1, 0, Write("src/one", "x").string(), 0, 0});
    pak.AddEntry({"lua/zero", 1, 1, 0, 0, Write("src/zero", "").string(), 0, 0});
    pak.SaveToPak(dir / "edge.tup", kKey);
    auto read = UPak::CreateFromFile(dir / "edge.tup");
    const auto& e = read.GetAllEntries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].filename, "lua/abcdefghijklm");
    EXPECT_EQ(e[0].offset - e[0].startPos, 9 + 1 + 44 + 8);
    // The name text starts at 30: 20 of header, 9 of fixed fields and 1 for the length of the
    // name.
    EXPECT_EQ(Read(dir / "edge.tup").substr(30, 44), kLongName);
    EXPECT_EQ(e[1].length, 16);  // one enciphered byte is stored as a block
    EXPECT_EQ(read.LoadFile("lua/one")->size(), 16u);
    // An empty file stays empty even when it is marked as enciphered; no block of fill is added.
    EXPECT_EQ(e[2].length, 0);
    EXPECT_TRUE(read.LoadFile("lua/zero")->empty());
}

TEST_F(UPakTest, TruncatedPacksFailAfterListingTheWholeRecords) {
    const auto whole = HandMadePack();
    // Tries every possible cut of the 125 bytes. Below 62 no entry can be listed, from 62 to 66
    // the first record is listed with incomplete data, 67 is a clean end, 68 to 108 fail inside
    // the second record's fields, and from 109 on both are listed.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        UPak pak = [&] {
            try {
                return UPak::CreateFromFile(Write("cut.tup", whole.substr(0, n)));
            } catch (const PakError&) {
                // A failed read is turned into an empty pack, so the checks below see zero entries
                // both for a failure and for a cut right after the key.
                return UPak();
            }
        }();
        bool inData1 = n >= 62 && n < 67, inData2 = n >= 109;
        if (inData1 || inData2) {
            // Cut inside the data of the last record: it is listed, and reading it is an error.
            ASSERT_EQ(pak.GetAllEntries().size(), inData1 ? 1u : 2u) << n;
            const auto& last = pak.GetAllEntries().back();
            EXPECT_THROW(pak.LoadFile(last.filename), PakError) << n;
        } else {
            // Cut between records the pack reads; anywhere else it fails.
            EXPECT_EQ(pak.GetAllEntries().size(), n == 67 ? 1u : 0u) << n;
        }
    }
    // The records before the cut stay listed when InitPak fails.
    Write("cut.tup", whole.substr(0, 80));
    auto pak = UPak::CreateFromFile(Write("ok.tup", whole));
    // Swaps the file under an existing object. The cut at 80 lies 13 bytes into the second record,
    // so InitPak starts over, lists the first record again and then throws.
    std::filesystem::copy_file(dir / "cut.tup", dir / "ok.tup", std::filesystem::copy_options::overwrite_existing);
    EXPECT_THROW(pak.InitPak(), PakError);
    EXPECT_EQ(pak.GetAllEntries().size(), 1u);
}

TEST_F(UPakTest, CorruptFieldsAreErrorsNotCrashes) {
    // Each case copies this common start and appends its own broken field, so the cases do not
    // affect one another.
    auto base = Bytes().Raw("PAK").Str(kKey).U32(0).U32(1).U8(0);
    const std::pair<const char*, std::string> cases[] = {
        {"negative length", Bytes(base).Str(kMainName).I64(-5).s},
        {"huge name length", Bytes(base).Hex("ffffffff07").s},
        {"overlong length prefix", Bytes(base).Hex("ffffffffff01").s},
        {"name not Base64", Bytes(base).Str("not base64!!").I64(0).s},
        {"name not whole blocks", Bytes(base).Str("Zm9v").I64(0).s},
        {"bad key length", Bytes().Raw("PAK").Str("short").U32(0).U32(1).U8(0).Str(kMainName).I64(0).s},
        {"huge key length", Bytes().Raw("PAK").Hex("ffffff7f").s},
        {"shorter than the header", std::string("PA")},
    };
    for (auto& [what, bytes] : cases) EXPECT_THROW(UPak::CreateFromFile(Write("bad.tup", bytes)), PakError) << what;
    EXPECT_THROW(UPak::CreateFromFile(dir / "missing.tup"), PakError);

    // Every single-byte change of a good pack either reads or fails cleanly.
    const auto whole = HandMadePack();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Flips the lowest bit, the highest bit and all bits of each byte in turn. A change may
        // still leave a readable pack, so nothing is asserted about the content; an exception
        // other than PakError escapes the handlers and fails the test.
        for (unsigned char flip : {0x01, 0x80, 0xff}) {
            auto bytes = whole;
            bytes[i] = static_cast<char>(bytes[i] ^ flip);
            try {
                auto pak = UPak::CreateFromFile(Write("flip.tup", bytes));
                for (const auto& e : pak.GetAllEntries()) {
                    // Caught for each entry, so one unreadable record does not keep the others
                    // from being tried.
                    try {
                        pak.LoadFile(e.filename);
                    } catch (const PakError&) {
                    }
                }
            } catch (const PakError&) {
            }
        }
    }
}

TEST_F(UPakTest, RemoveAndAddInPlace) {
    UPak built;
    for (auto name : {"a", "b", "c"})
        built.AddEntry({name, 1, 0, 3, 0, Write(std::string("src/") + name, std::string(3, name[0])).string(), 0, 0});
    built.SaveToPak(dir / "p.tup", kKey);
    auto pak = UPak::CreateFromFile(dir / "p.tup");
    // A copy, because the edits below change the list inside the pack.
    auto before = pak.GetAllEntries();

    // Each record is 42 + 3 = 45 bytes, so the three start at 20, 65 and 110. Removing "b" moves
    // "c" to 65 and its data from 152 to 107, in the list as well as in the file.
    pak.RemoveFile("b");  // the middle one: later records move down by its length
    auto& after = pak.GetAllEntries();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].filename, "c");
    EXPECT_EQ(after[1].startPos, before[2].startPos - before[1].totalLength);
    EXPECT_EQ(after[1].offset, before[2].offset - before[1].totalLength);
    pak.RemoveFile("nothing");
    EXPECT_EQ(pak.GetAllEntries().size(), 2u);

    pak.RemoveFile("c");  // the last one: the file ends where it began
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(dir / "p.tup")),
              before[2].startPos - before[1].totalLength);

    pak.AddFile(Write("src/new", "fresh"), "a", 9, true);  // replaces "a", at the end
    ASSERT_EQ(pak.GetAllEntries().size(), 1u);
    EXPECT_EQ(pak.GetAllEntries()[0].version, 9u);
    EXPECT_EQ(pak.LoadFile("a")->size(), 16u);
    // Opens the file again to show that the edits reached the disk and not just the list in
    // memory.
    auto reread = UPak::CreateFromFile(dir / "p.tup");
    EXPECT_EQ(reread.GetAllEntries().size(), 1u);
}

TEST_F(UPakTest, DuplicatesActOnTheFirstAndFailuresKeepThePack) {
    auto bytes = HandMadePack();
    // Appends a second record of the same name with version 8; the pack keeps both, and lookups by
    // name give the first.
    bytes += Bytes().U32(0).U32(8).U8(0).Str(kMainName).I64(3).Raw("two").s;
    auto path = Write("dup.tup", bytes);
    auto pak = UPak::CreateFromFile(path);
    ASSERT_EQ(pak.GetAllEntries().size(), 3u);
    EXPECT_EQ(pak.GetFile("lua/main.bytes")->version, 7u);

    // The old entry must survive when the source cannot be read, so the replacement may not begin
    // by removing it.
    EXPECT_THROW(pak.AddFile(dir / "no such source", "lua/main.bytes", 1, false), PakError);
    EXPECT_EQ(Read(path), bytes);
    // The target is the pack's own file. A key of the wrong length has to be refused before that
    // file is opened for writing, or its content would be lost.
    EXPECT_THROW(pak.SaveToPak(path, "short"), PakError);
    EXPECT_EQ(Read(path), bytes);

    pak.AddFile(Write("src/x", "xyz"), "lua/main.bytes", 10, false);
    auto& e = pak.GetAllEntries();
    ASSERT_EQ(e.size(), 3u);  // the first of the two was replaced; the second stays
    EXPECT_EQ(e[1].version, 8u);
    EXPECT_EQ(e[2].version, 10u);
}

TEST_F(UPakTest, ALastRecordPastTheEndIsListedAndRemovedAlone) {
    const auto good = HandMadePack();
    // The record starts at 125 and its data at 125 + 62 = 187, so a length of 1000 points far
    // beyond the end of the file at 192. Only the fields are read while listing, which is why the
    // record appears.
    auto bytes = good + Bytes().U32(0).U32(1).U8(0).Str(kLongName).I64(1000).Raw("short").s;
    auto pak = UPak::CreateFromFile(Write("long.tup", bytes));
    ASSERT_EQ(pak.GetAllEntries().size(), 3u);
    EXPECT_EQ(pak.GetAllEntries()[2].length, 1000);
    EXPECT_THROW(pak.LoadFile("lua/abcdefghijklm"), PakError);
    pak.RemoveFile("lua/abcdefghijklm");
    EXPECT_EQ(pak.GetAllEntries().size(), 2u);
    // Removal must cut the file at the record's start and not trust the stated length; the rest is
    // then byte for byte the good pack.
    EXPECT_EQ(Read(dir / "long.tup"), good);
}

TEST_F(UPakTest, ExtractsAsStoredAndRefusesEscapingNames) {
    auto pak = UPak::CreateFromFile(Write("a.tup", HandMadePack()));
    std::vector<std::string> outputs;
    pak.SaveToDirectory(dir / "out", [&](const std::string& p) { outputs.push_back(p); });
    EXPECT_EQ(Read(dir / "out/lua/main.bytes"), "hello");
    EXPECT_EQ(std::filesystem::file_size(dir / "out/0123456789abcdef"), 16u);  // cipher text, as stored
    EXPECT_EQ(outputs.size(), 2u);

    // Such names can be stored and listed; it is extraction that refuses them. The forms are a
    // parent step at the start, one in the middle, an absolute path, an empty part and steps
    // written with backslashes.
    for (auto bad : {"../evil", "lua/../../evil", "/abs", "a//b", "a\\..\\b"}) {
        UPak hostile;
        hostile.AddEntry({bad, 1, 0, 1, 0, Write("src/e", "e").string(), 0, 0});
        hostile.SaveToPak(dir / "hostile.tup", kKey);
        auto read = UPak::CreateFromFile(dir / "hostile.tup");
        // The target lies two levels deep so that a name climbing one level would land in
        // "x/evil", inside the scratch folder, where the checks below can see it.
        EXPECT_THROW(read.SaveToDirectory(dir / "x/y"), PakError) << bad;
        EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
        EXPECT_FALSE(std::filesystem::exists(dir / "x/evil"));
    }
}

}  // namespace
}  // namespace vantor
