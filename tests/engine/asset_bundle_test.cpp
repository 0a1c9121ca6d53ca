/*
 * Tests asset bundles with real files: the fixture writes bundles into a temporary folder, opens
 * them through the engine's AssetBundles and loads assets by name and class, at once or from a
 * routine. A small asset kind defined here has a decoder that can be made to fail and that records
 * its thread. Further tests feed in damaged files, and the manifest test checks dependency walks
 * on parsed JSON without an engine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/asset_bundles.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/scene.h"
#include "support/bytes.h"
#include "support/frame_loop.h"

using namespace engine;

namespace {

using vantor::test::Bytes;

// A kind of the tests' own: "BLOB" followed by text; anything else is a broken file. Records the decoding thread.
class Blob : public Object {
    VANTOR_CLASS(Blob, Object, "Test.Blob")

  public:
    explicit Blob(std::string t) : text(std::move(t)) {}
    std::string text;
};
// Nothing is exposed by name, because the tests read the text directly in C++.
template <class C>
void Blob::Describe(C&) {}

// Atomic because a decoder on another thread may write it while the test's thread reads it.
std::atomic<std::thread::id> gDecodeThread;

// A bare component for the async tests to start their routines on.
class Host : public Component {
    VANTOR_CLASS(Host, Component, "Test.BundleHost")
};
template <class C>
void Host::Describe(C&) {}

struct Bundles : ::testing::Test {
    Engine engine;
    Host* host = nullptr;
    std::filesystem::path dir;

    void SetUp() override {
        engine.logger().SetEcho(false);
        host = engine.scene().Create("h")->AddComponent<Host>();
        // The kind's name has to match the one written in the bundle entries, and its class is
        // what the load calls ask for.
        engine.Get<AssetTypes>().Register(
            {"Blob", &Blob::StaticClass(),
             [](std::span<const std::uint8_t> b, const std::string&) -> std::shared_ptr<Object> {
                 gDecodeThread = std::this_thread::get_id();
                 std::string s(b.begin(), b.end());
                 // Only the start of the data is compared. The exception does not reach the caller
                 // of LoadAsset, which gets null.
                 if (s.rfind("BLOB", 0) != 0) throw std::runtime_error("not a blob");
                 return std::make_shared<Blob>(s.substr(4));
             }},
            {".blob"});
        // The test's name is part of the path, so different tests running in separate processes do
        // not write to or delete each other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("vantor_bundle_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes `prefix` bytes of filler, then the bundle.
    std::string Write(const std::string& file, const std::vector<std::uint8_t>& bundle, std::size_t prefix = 0) {
        auto path = (dir / file).string();
        // The stream closes when the function returns, so the file is complete before the caller
        // opens the path.
        std::ofstream out(path, std::ios::binary);
        std::string fill(prefix, 'x');
        out.write(fill.data(), static_cast<std::streamsize>(fill.size()));
        out.write(reinterpret_cast<const char*>(bundle.data()), static_cast<std::streamsize>(bundle.size()));
        return path;
    }
    std::vector<std::uint8_t> Sample(const std::string& name = "ui/main") {
        // The name "hello" appears twice under different kinds, and "broken" lacks the signature
        // its decoder wants. The two entries with a trailing 1 come back as sub-assets of "atlas",
        // which is entry 1 counting from 0. Other tests rely on this exact content, among them the
        // byte positions in the damage test.
        return WriteBundle(name, {"ui/common"},
                           {{"hello", "TextAsset", Bytes("hello text")},
                            {"atlas", "Blob", Bytes("BLOBatlas")},
                            {"atlas_a", "Blob", Bytes("BLOBa"), 1},
                            {"atlas_b", "Blob", Bytes("BLOBb"), 1},
                            {"broken", "Blob", Bytes("nope")},
                            {"hello", "Blob", Bytes("BLOBsecond hello")}});
    }
};

}  // namespace

TEST_F(Bundles, OpenInPlaceAtAnOffsetAndLoadByNameAndKind) {
    auto& bundles = engine.Get<AssetBundles>();
    auto b = bundles.LoadFromFile("file://" + Write("main", Sample(), 10), 10);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->name(), "ui/main");
    EXPECT_EQ(b->dependencies(), std::vector<std::string>{"ui/common"});
    EXPECT_EQ(bundles.Find("ui/main"), b);

    auto text = std::dynamic_pointer_cast<TextAsset>(b->LoadAsset("hello", TextAsset::StaticClass()));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello text");
    // The same name under another kind is another asset; a second load gives the same object.
    auto blob = std::dynamic_pointer_cast<Blob>(b->LoadAsset("hello", Blob::StaticClass()));
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->text, "second hello");
    EXPECT_EQ(b->LoadAsset("hello", TextAsset::StaticClass()), text);
    // Any object: the first entry of the name.
    EXPECT_EQ(b->LoadAsset("hello", Object::StaticClass()), text);

    // Null covers three different cases: no entry of that name, an entry of another kind only, and
    // a decoder that throws.
    EXPECT_EQ(b->LoadAsset("missing", TextAsset::StaticClass()), nullptr);
    EXPECT_EQ(b->LoadAsset("atlas", TextAsset::StaticClass()), nullptr);
    EXPECT_EQ(b->LoadAsset("broken", Blob::StaticClass()), nullptr);  // logged, not thrown

    auto all = b->LoadAllAssets(Blob::StaticClass());
    // Five entries are of this kind; without "broken" that leaves atlas, atlas_a, atlas_b and the
    // second hello, in bundle order.
    ASSERT_EQ(all.size(), 4u);  // the broken one is left out
    EXPECT_EQ(std::dynamic_pointer_cast<Blob>(all[0])->text, "atlas");
    auto subs = b->LoadAssetWithSubAssets("atlas", Blob::StaticClass());
    // The main asset comes first and its sub-assets follow, so index 2 is atlas_b.
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<Blob>(subs[2])->text, "b");
}

TEST_F(Bundles, AsyncOpenAndLoadDecodeOffTheMainThreadAndDeliverOnIt) {
    auto& bundles = engine.Get<AssetBundles>();
    auto path = Write("main", Sample());
    std::shared_ptr<AssetBundle> opened;
    AssetList blobs;
    std::shared_ptr<Object> one;
    std::thread::id deliveredOn;
    bool done = false;
    // The routine reads its captures through this lambda object, so the lambda must outlive the
    // routine. Keeping it in a local until RunUntil returns ensures that; calling a temporary
    // lambda would leave dangling references.
    auto body = [&]() -> Routine {
        opened = co_await bundles.LoadFromFileAsync(path);
        // A failed open leaves done false, so the test fails at RunUntil and not on a null bundle.
        if (!opened) co_return;
        blobs = co_await opened->LoadAllAssetsAsync(Blob::StaticClass());
        one = co_await opened->LoadAssetAsync("hello", TextAsset::StaticClass());
        deliveredOn = std::this_thread::get_id();
        done = true;
    };
    host->StartRoutine(body());
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return done; }));
    EXPECT_EQ(blobs.size(), 4u);
    ASSERT_TRUE(one);
    // Only the Blob decoder sets this, so it tells where the bundle's blobs were decoded, not the
    // text asset.
    EXPECT_NE(gDecodeThread.load(), std::this_thread::get_id());
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST_F(Bundles, OneOpenBundleOfANameUntilUnloaded) {
    auto& bundles = engine.Get<AssetBundles>();
    auto path = Write("main", Sample());
    auto b = bundles.LoadFromFile(path);
    auto text = b->LoadAsset("hello", TextAsset::StaticClass());
    // Used to see whether the object was destroyed. The shared pointer in text keeps the memory
    // but does not keep this handle valid.
    Ref<Object> held(text.get());
    EXPECT_THROW(bundles.LoadFromFile(path), BundleFormatError);

    // Starts out non-null, so a null afterwards proves that the routine stored a result. Where the
    // direct call throws for a name already open, the async one delivers null.
    std::shared_ptr<AssetBundle> second = b;
    bool done = false;
    auto body = [&]() -> Routine {
        second = co_await bundles.LoadFromFileAsync(path);
        done = true;
    };
    host->StartRoutine(body());
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return done; }));
    EXPECT_EQ(second, nullptr);

    // Unloading also gives the name free, which is why the same path can be opened again below.
    b->Unload(true);
    EXPECT_FALSE(b->loaded());
    EXPECT_FALSE(held);  // destroyed with its bundle
    EXPECT_EQ(b->LoadAsset("hello", TextAsset::StaticClass()), nullptr);
    EXPECT_TRUE(bundles.GetAllLoadedAssetBundles().empty());
    auto again = bundles.LoadFromFile(path);
    // The old object is still held by text, so its address cannot have been reused and a different
    // pointer really means a new object.
    EXPECT_NE(again->LoadAsset("hello", TextAsset::StaticClass()), text);
    again->Unload(false);
}

TEST_F(Bundles, ReferencesBetweenBundlesResolveAgainstOpenBundles) {
    auto& bundles = engine.Get<AssetBundles>();
    bundles.LoadFromFile(Write("common", WriteBundle("ui/common", {}, {{"font", "Blob", Bytes("BLOBglyphs")}})));
    // The part before # is the name written inside the bundle, not the file name, which is
    // "common" here.
    auto ref = std::dynamic_pointer_cast<Blob>(bundles.ResolveReference("ui/common#font", Blob::StaticClass()));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->text, "glyphs");
    // A bundle that is not open gives null, and so does a reference without the # part.
    EXPECT_EQ(bundles.ResolveReference("ui/other#font", Blob::StaticClass()), nullptr);
    EXPECT_EQ(bundles.ResolveReference("ui/common", Blob::StaticClass()), nullptr);
}

TEST_F(Bundles, HostileBundlesAreErrorsNamingTheFile) {
    auto& bundles = engine.Get<AssetBundles>();
    const auto good = Sample();
    // Takes the bytes by value, so the good sample stays intact for the next case. The value is
    // written low byte first: 0xFFFFFFF0 becomes F0 FF FF FF.
    auto put32 = [](std::vector<std::uint8_t> b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint64_t offset;
    };
    auto badMagic = good;
    badMagic[0] = 'X';
    auto hugeData = good;
    // This is the last byte of the 24-byte header and the highest of its value, so the data
    // position becomes huge.
    hugeData[23] = 0x7f;
    // The first entry's offset field: the header, the name, the dependency list, the entry's name and kind.
    const std::size_t entryOffsetAt = 24 + 2 + 7 + 2 + 2 + 9 + 2 + 5 + 2 + 9 + 4;
    auto farEntry = good;
    // The sum above comes to 68 for this sample, and adding 7 reaches the highest byte of the
    // entry's 8-byte offset, which grows by 2^56. Changing the names or the first entry in
    // Sample() means redoing the sum.
    farEntry[entryOffsetAt + 7] = 0x01;
    // Byte 8 holds the index size and byte 12 the entry count. A count of 40 is modest, yet the
    // index holds only six entries, so reading has to be bounded by the bytes present and not just
    // by a cap on the count.
    std::vector<Case> cases = {
        {"empty", {}, 0},
        {"wrong signature", badMagic, 0},
        {"offset past the end", good, good.size() + 5},
        {"huge count", put32(good, 12, 0xFFFFFFFFu), 0},
        {"huge index", put32(good, 8, 0xFFFFFFF0u), 0},
        {"index larger than the file", put32(good, 8, static_cast<std::uint32_t>(good.size())), 0},
        {"data past the end", hugeData, 0},
        {"entry outside the data", farEntry, 0},
        {"count larger than the index holds", put32(good, 12, 40), 0},
    };
    for (auto& c : cases) {
        auto path = Write("bad", c.bytes);
        // Caught by hand because the message is checked too: it has to contain the path.
        try {
            bundles.LoadFromFile(path, c.offset);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const BundleFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(bundles.LoadFromFile((dir / "absent").string()), BundleFormatError);
    // Every truncation fails; random damage either fails cleanly or opens a bundle that loads safely.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(bundles.LoadFromFile(Write("cut", {good.begin(), good.begin() + static_cast<long>(n)})),
                     BundleFormatError)
            << n;
    // The fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        auto damaged = good;
        for (int k = 0; k < 3; ++k) damaged[rng() % damaged.size()] = static_cast<std::uint8_t>(rng());
        try {
            auto b = bundles.LoadFromFile(Write("noise", damaged));
            b->LoadAllAssets(Object::StaticClass());
            // Frees the name for the next round. Otherwise later files of the same name would be
            // refused as already open, and the catch below would hide that they were never really
            // read.
            b->Unload(true);
        } catch (const BundleFormatError&) {
        }
    }
}

TEST(BundleManifest, DependenciesDepthFirstAndCyclesFound) {
    std::string json = R"({"bundles": [
        {"name": "a", "dependencies": ["b", "c"]}, {"name": "b", "dependencies": ["c"]}, {"name": "c"},
        {"name": "x", "dependencies": ["y"]}, {"name": "y", "dependencies": ["z"]}, {"name": "z", "dependencies": ["y"]},
        {"name": "w", "dependencies": ["x"]}]})";
    auto m = AssetBundleManifest::Parse(std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    EXPECT_EQ(m->GetAllAssetBundles(), (std::vector<std::string>{"a", "b", "c", "x", "y", "z", "w"}));
    // The walk goes from a to b and on to c; c is then met again as a's own dependency and is not
    // listed twice.
    EXPECT_EQ(m->GetAllDependencies("a"), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(m->GetAllDependencies("missing").empty());
    // Reaching c by two ways is no cycle. y lies on the loop y, z, y, while w only leads into it
    // through x.
    EXPECT_FALSE(m->ReachesCycle("a"));
    EXPECT_TRUE(m->ReachesCycle("w"));
    EXPECT_TRUE(m->ReachesCycle("y"));
    auto back = m->ToJson();
    auto again = AssetBundleManifest::Parse(std::span(reinterpret_cast<const std::uint8_t*>(back.data()), back.size()));
    // Comparing w also shows that the walk ends when the dependencies contain a loop.
    EXPECT_EQ(again->GetAllDependencies("w"), m->GetAllDependencies("w"));
    for (std::string bad : {"[]", "{}", R"({"bundles": [{"dependencies": []}]})", R"({"bundles": [{"name": 1}]})",
                            R"({"bundles": [{"name": "a", "dependencies": [2]}]})", "{\"bundles\": ["})
        EXPECT_THROW(
            AssetBundleManifest::Parse(std::span(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size())),
            std::runtime_error)
            << bad;
    // Describe is a template, so calling it with this reader also makes the compiler instantiate
    // it for both classes.
    NullReader r;
    AssetBundle::Describe(r);
    AssetBundleManifest::Describe(r);
}
