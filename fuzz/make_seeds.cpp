// Writes a small seed corpus for each fuzzer into DIR/<fuzzer>/, made by the code's own writers so that the seeds
// are the real formats: make_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle_format.h"
#include "net/remote_log_frame.h"
#include "resources/upak.h"

namespace fs = std::filesystem;
using namespace vantor;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Iterators don't convert to bytes, so the braces pick the range constructor and not a list of two
// elements.
Bytes Of(std::string_view s) {
    return {s.begin(), s.end()};
}

// Makes the folder if needed and replaces a seed of the same name, so a second run refreshes the
// corpus. The stream is a temporary: it is flushed and closed when the statement ends.
void Put(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty vector, not an error.
Bytes Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One game frame: a two-byte length, high byte first, then a body that counts up from `seed` and
// wraps at 256. A body of 300 gives the length bytes 0x01 0x2C.
Bytes Frame(std::size_t body, std::uint8_t seed) {
    Bytes f{static_cast<std::uint8_t>(body >> 8), static_cast<std::uint8_t>(body)};
    for (std::size_t i = 0; i < body; ++i) f.push_back(static_cast<std::uint8_t>(seed + i));
    return f;
}

// Grows one pack entry by entry and also saves each entry in a pack of its own. The source files
// stay in `scratch` until the whole pack is written, since the entries hold their paths.
void Packs(const fs::path& out, const fs::path& scratch) {
    // "../outside" climbs out of the folder a pack is extracted to, which is what the pack fuzzer
    // watches for; the last entry has no name at all.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"lua/main.bytes", "print('hi')"}, {"a/b/c.txt", std::string(40, 'x')}, {"../outside", "no"}, {"", "e"}};
    UPak pak;
    int i = 0;
    for (auto& [name, data] : files) {
        const auto src = scratch / ("src" + std::to_string(i));
        std::ofstream(src, std::ios::binary) << data;
        pak.AddEntry({name, static_cast<std::uint32_t>(i + 1), static_cast<std::uint8_t>(i % 2),
                      static_cast<std::int64_t>(data.size()), 0, src.string(), 0, 0});
        // Raised before the seed is named, so src0 ends up in "one-1" and src3 in "one-4".
        ++i;
        UPak one;
        one.AddEntry(pak.GetAllEntries().back());
        one.SaveToPak(scratch / "one.pak", "7305918264cfaebd");
        Put(out, "one-" + std::to_string(i), Read(scratch / "one.pak"));
    }
    pak.SaveToPak(scratch / "all.pak", "7305918264cfaebd");
    Put(out, "all", Read(scratch / "all.pak"));
    // The literal is split because a hex escape takes every hex digit after it: joined, \x10 would
    // swallow the start of the key.
    Put(out, "empty",
        Of("PAK\x10"
           "7305918264cfaebd"));
}

void Bundles(const fs::path& out) {
    using engine::BundleSource;
    Put(out, "text",
        engine::WriteBundle("lua/lua_logic", {"shared"},
                            {BundleSource{"game.lua", "TextAsset", Of("return 1"), 0xFFFFFFFFu}}));
    // One asset for each of several kinds, some with data that stops early or isn't of the kind,
    // such as a PNG signature with nothing after it and a font of no bytes.
    Put(out, "kinds",
        engine::WriteBundle(
            "ui/panel", {},
            {BundleSource{"panel", "TextAsset", Of(R"({"objects":[{"name":"a"}]})"), 0xFFFFFFFFu},
             BundleSource{"m", "Material", Of(R"({"shader":"x","color":[1,0,0,1]})"), 0xFFFFFFFFu},
             BundleSource{"s", "Sprite", Of("not a picture"), 0},
             BundleSource{"t", "Texture", Of("\x89PNG\r\n\x1a\n"), 0xFFFFFFFFu},
             BundleSource{"c", "AudioClip", Of("RIFF"), 0xFFFFFFFFu}, BundleSource{"f", "Font", Of(""), 0xFFFFFFFFu}}));
    Put(out, "manifest",
        engine::WriteBundle("manifest", {},
                            {BundleSource{"AssetBundleManifest", "AssetBundleManifest",
                                          Of(R"({"bundles":{"a":{"dependencies":["b"]}}})"), 0xFFFFFFFFu}}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    // Lies inside DIR, so it is removed as soon as the packs are done and no work files stay among
    // the seeds.
    const fs::path scratch = dir / ".scratch";
    fs::create_directories(scratch);
    Packs(dir / "pack", scratch);
    fs::remove_all(scratch);
    Bundles(dir / "bundle");

    Put(dir / "version_reply", "ok",
        Of(R"({"CurrentVersion":"1.2.3","LastForceVersion":"1.0.0","UpdateUrl":"http://127.0.0.1/u",)"
           R"("DownloadUrl":"http://127.0.0.1/d","DownloadTip":"new","Verify":false})"));
    Put(dir / "version_reply", "portal", Of("<html><body>log in</body></html>"));

    // The length appears both as a number and as a quoted string, so that the seeds hold both
    // spellings.
    const std::string list = R"([{"file":"/lua/main.bytes","version":"1.0.1","md5":"0123456789abcdef0123456789abcdef",)"
                             R"("length":11},{"file":"/1.tup","version":"1.0.0","md5":"ff","length":"42"}])";
    // The fuzzer splits its input at the first NUL. The byte is added as a std::string because a
    // NUL inside a plain literal would end the text there. Here both halves are the same list.
    Put(dir / "version_list", "two", Of(list + std::string(1, '\0') + list));
    // The second list moves /1.tup from 1.0.0 to 1.0.2 and no longer has /lua/main.bytes.
    Put(dir / "version_list", "changed",
        Of(list + std::string(1, '\0') + R"([{"file":"/1.tup","version":"1.0.2","md5":"ee","length":43}])"));

    auto log = BuildRemoteLogFrame("print('hello')");
    auto big = BuildRemoteLogFrame(std::string(300, 'x'));
    // The braces make one byte of value 7, not seven zeros. The fuzzer turns it into pieces of 7 %
    // 64 + 1 = 8 bytes.
    Bytes both{7};
    both.insert(both.end(), log.begin(), log.end());
    both.insert(both.end(), big.begin(), big.end());
    Put(dir / "remote_log", "two", both);

    // The two leading bytes are the fuzzer's settings: zeros give a receive size of 1 + 0 * 128 =
    // 1 and pieces of 0 * 16 + 1 = 1 byte.
    Bytes frames{0, 0};
    for (std::size_t n : {0, 3, 300, 1500}) {
        auto f = Frame(n, static_cast<std::uint8_t>(n));
        frames.insert(frames.end(), f.begin(), f.end());
    }
    Put(dir / "game_frames", "four", frames);
    frames[0] = 0;
    frames[1] = 0;
    Put(dir / "game_frames", "byte-pieces", frames);
    // A length field of 0x8000, just above the 0x7FFF limit: the four frames before it must still
    // arrive, and cutting ends here.
    frames.push_back(0x80);
    frames.push_back(0);
    Put(dir / "game_frames", "broken-length", frames);

    const char* texts[] = {
        "\x12\x40\x40\x00plain text that wraps across a line or two",
        "\x12\x40\x40\x00<b>bold</b> <i>it</i> <color=#FF00FF>c</color><size=30>s</size><url=a>link</url>",
        "\x12\x10\x40\x01[007] <ul>u</ul><dl>d</dl><ol>o</ol><s=big>styled</s><s=huge>x</s><r>next",
        "\x12\x40\x08\x02<res=x?w=20&h=30><icon=a:b><color=#FF00FF00FFFF00FF>g</color>\xe4\xb8\xad\xe6\x96\x87",
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) Put(dir / "rich_text", "t" + std::to_string(i), Of(texts[i]));
    return 0;
}
