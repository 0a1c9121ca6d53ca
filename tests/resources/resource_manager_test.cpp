/*
 * Drives ResourceManager through real bundle files in a scratch folder and checks what its
 * callbacks receive, which reference counts it holds and which queues stay pending. The Loader
 * fixture sets the usual order: write bundles, call Init so that the manifest is built from them,
 * then request assets and run frames. Loading is asynchronous, so a test that expects an answer
 * waits on something its callback sets, and one that expects silence calls Settle before it
 * checks. BundlePathRedirect is tested alone on JSON texts and then wired in as the loader's
 * redirect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/asset_bundles.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "resources/bundle_path_redirect.h"
#include "resources/resource_manager.h"
#include "support/bytes.h"
#include "support/frame_loop.h"
#include "temp_folder.h"

using namespace vantor;
using engine::TextAsset;

namespace {

using vantor::test::Bytes;

// Sprites of the tests: a named text.
class TestSprite : public engine::Object {
    VANTOR_CLASS(TestSprite, engine::Object, "Test.Sprite")

  public:
    explicit TestSprite(std::string t) : text(std::move(t)) {}
    std::string text;
};
// The macro in the class declares Describe; this body visits no fields, so the text is not part of
// the description.
template <class C>
void TestSprite::Describe(C&) {}

struct Loader : ::testing::Test {
    engine::Engine engine;
    // The component is attached to the GameManager object; the fixture only borrows the pointer
    // and never deletes it.
    ResourceManager* rm = nullptr;
    test::TempFolder tmp{"vantor_loader_"};
    std::filesystem::path dir;
    // Bundles in the order they were written, with their dependencies. Init turns this list into
    // the manifest, so a bundle written after Init is unknown to the loader unless its path was
    // already listed.
    std::vector<engine::AssetBundleManifest::Bundle> graph;

    void SetUp() override {
        engine.logger().SetEcho(false);
        dir = tmp.path();
        // Teaches the engine to build a TestSprite from an asset of type "Sprite": the raw bytes
        // become its text, so a test can tell two sprites of the same name apart by their content.
        engine.Get<engine::AssetTypes>().Register(
            {"Sprite", &TestSprite::StaticClass(),
             [](std::span<const std::uint8_t> b, const std::string&) -> std::shared_ptr<engine::Object> {
                 return std::make_shared<TestSprite>(std::string(b.begin(), b.end()));
             }},
            {".sprite"});
        rm = engine.scene().Create("GameManager")->AddComponent<ResourceManager>();
        ResourceSettings s;
        s.enablePakFile = false;
        s.editorMode = false;
        // Must equal the length of the prefix that Bundle writes before the bundle data. Change
        // one without the other and no loose file opens at its real start.
        s.assetBundleOffset = 10;
        s.relativePath = [this] { return "file://" + dir.string() + "/"; };
        s.redirect = [](const std::string& p) { return p; };
        rm->Configure(s);
    }
    // A loose bundle file: ten bytes of prefix, then the bundle.
    void Bundle(const std::string& path, std::vector<engine::BundleSource> assets, std::vector<std::string> deps = {}) {
        auto bytes = engine::WriteBundle(path, deps, assets);
        std::filesystem::create_directories((dir / path).parent_path());
        std::ofstream out(dir / path, std::ios::binary);
        out << "0123456789";
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The manifest does not list itself; the other bundles are recorded here even when the
        // same path is written twice.
        if (path != ResourceManager::kManifestBundle) graph.push_back({path, deps});
    }
    // Writes a bundle whose assets each hold their own origin as text: asset "a1" of bundle "g/a"
    // contains "g/a:a1". A wrong bundle or a wrong asset therefore shows up in the compared
    // string.
    void Text(const std::string& path, std::vector<std::string> names, std::vector<std::string> deps = {}) {
        std::vector<engine::BundleSource> assets;
        for (auto& n : names) assets.push_back({n, "TextAsset", Bytes(path + ":" + n)});
        Bundle(path, assets, deps);
    }
    // Writes the manifest of every bundle written so far and initialises the loader.
    void Init() {
        auto json = engine::AssetBundleManifest(graph).ToJson();
        Bundle(ResourceManager::kManifestBundle, {{"AssetBundleManifest", "AssetBundleManifest", Bytes(json)}});
        bool ok = false;
        rm->Initialize([&] { ok = true; });
        ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return ok; }));
    }
    // Lets every queue drain (a load that is never served leaves no callback to wait for).
    void Settle() {
        // The condition is never true, so the loop runs up to its limit of 60 instead of stopping
        // early.
        vantor::test::RunUntil(
            engine, [] { return false; }, 60);
    }
    // An empty result means that no count is held for the path, which differs from a count of
    // zero. Expressions such as EXPECT_FALSE(Count(p)) rely on this: they test for presence, not
    // for the number.
    std::optional<std::int32_t> Count(const std::string& p) const { return rm->ReferenceCount(p); }
    std::vector<std::string> Texts(const ResourceManager::AssetList& list) {
        std::vector<std::string> out;
        // A null entry becomes "<null>" so that gaps keep their position in the list. A non-null
        // entry must be a TextAsset, since the result of the cast is used unchecked.
        for (auto& a : list) out.push_back(a ? std::dynamic_pointer_cast<TextAsset>(a)->text() : "<null>");
        return out;
    }
};

}  // namespace

// References follow the dependency paths: "g/a" takes one on itself, one on "g/b" and one on
// "g/c", and "g/b" takes another on "g/c". One request thus leaves 1, 1 and 2, and two requests
// leave 2, 2 and 4. Each UnloadAsset takes away exactly one such row.
TEST_F(Loader, WorkedExampleCountsAndUnloadCascades) {
    Text("g/c", {"c1"});
    Text("g/b", {"b1"}, {"g/c"});
    Text("g/a", {"a1"}, {"g/b", "g/c"});
    Init();
    EXPECT_EQ(Count("StreamingAssets"), 1);
    std::vector<std::string> got;
    rm->LoadTextAsset(
        "a", {"a1"}, [&](const ResourceManager::AssetList& l) { got = Texts(l); }, true);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return !got.empty(); }));
    Settle();
    EXPECT_EQ(got, std::vector<std::string>{"g/a:a1"});
    EXPECT_EQ(Count("g/a"), 1);
    EXPECT_EQ(Count("g/b"), 1);
    EXPECT_EQ(Count("g/c"), 2);

    // A second request while open adds one more of the last row, and its release takes it away.
    bool second = false;
    // "g/A" is lower-cased to "g/a", so this request lands on the bundle that the short name "a"
    // opened before.
    rm->LoadTextAsset(
        "g/A", {"a1"}, [&](const ResourceManager::AssetList&) { second = true; }, true);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return second; }));
    EXPECT_EQ(Count("g/a"), 2);
    EXPECT_EQ(Count("g/b"), 2);
    EXPECT_EQ(Count("g/c"), 4);
    rm->UnloadAsset("a", false);
    EXPECT_EQ(Count("g/a"), 1);
    EXPECT_EQ(Count("g/b"), 1);
    EXPECT_EQ(Count("g/c"), 2);

    rm->UnloadAsset("a", false);
    // The last release removes the counts altogether instead of leaving zeros, and it reaches the
    // dependencies too.
    EXPECT_FALSE(Count("g/a") || Count("g/b") || Count("g/c"));
    EXPECT_EQ(engine.Get<engine::AssetBundles>().GetAllLoadedAssetBundles().size(), 1u);  // the manifest stays

    // Loading again after the unload opens everything afresh.
    got.clear();
    rm->LoadTextAsset(
        "a", {"a1"}, [&](const ResourceManager::AssetList& l) { got = Texts(l); }, true);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return !got.empty(); }));
    Settle();
    EXPECT_EQ(Count("g/c"), 2);
    // A release at zero goes below and unloads.
    rm->UnloadAssetBundle("g/a", false);
    EXPECT_FALSE(Count("g/a"));
}

TEST_F(Loader, OneOpenServesTheQueueInOrderWithEmptyEntriesForMissingAssets) {
    Text("ui/x", {"x", "y"});
    Init();
    std::vector<std::vector<std::string>> calls;
    auto record = [&](const ResourceManager::AssetList& l) { calls.push_back(Texts(l)); };
    // All three requests are made before a frame runs, so they wait in one queue while the bundle
    // opens once. Each is answered separately and in the order of the calls.
    rm->LoadTextAsset("x", {"x", "missing", "y"}, record, true);
    rm->LoadTextAsset("x", {"missing"}, record, true);
    rm->LoadTextAsset("x", {}, record, true);
    EXPECT_TRUE(rm->HasPendingQueue("ui/x"));
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return calls.size() == 3; }));
    EXPECT_EQ(calls[0], (std::vector<std::string>{"ui/x:x", "<null>", "ui/x:y"}));
    // A request whose only name is missing gets an empty list, not a list with one null; the null
    // placeholder appears above, where other names of the same request were found.
    EXPECT_TRUE(calls[1].empty());
    EXPECT_TRUE(calls[2].empty());
    Settle();
    // Each request counts as a reference, even the two that delivered nothing.
    EXPECT_EQ(Count("ui/x"), 3);
    // The two open bundles are the manifest and "ui/x".
    EXPECT_EQ(engine.Get<engine::AssetBundles>().GetAllLoadedAssetBundles().size(), 2u);
}

TEST_F(Loader, NameResolution) {
    Text("one/dup", {"a"});
    Text("two/dup", {"a"});
    Init();
    EXPECT_EQ(rm->GetRealAssetPath("StreamingAssets"), "StreamingAssets");
    // A name without a slash is matched, ignoring case, against the last part of the bundle paths.
    // Two bundles end in "dup" here, and the first one written is chosen.
    EXPECT_EQ(rm->GetRealAssetPath("DUP"), "one/dup");
    // A name with a slash is taken as a full path: it is lower-cased and returned even though no
    // such bundle is in the manifest.
    EXPECT_EQ(rm->GetRealAssetPath("Some/Path"), "some/path");
    EXPECT_EQ(rm->GetRealAssetPath("nothing"), std::nullopt);
    // An unresolvable short name is refused at the call itself, before anything is queued, so no
    // pending queue is left behind.
    EXPECT_THROW(rm->LoadTextAsset("nothing", {"a"}, {}, true), std::invalid_argument);
    EXPECT_FALSE(rm->HasPendingQueue("nothing"));
}

TEST_F(Loader, BundlesThatDoNotOpenDropTheirQueuesAndGiveReferencesBack) {
    Text("f/c", {"c"});
    Text("f/b", {"b"}, {"f/c"});
    Text("f/a", {"a"}, {"f/c", "f/b"});
    Text("f/solo", {"s"});
    Init();
    // The files go away after Init, so the manifest still names them and the failure comes only
    // when they are opened.
    std::filesystem::remove(dir / "f/b");
    std::filesystem::remove(dir / "f/solo");
    int calls = 0;
    auto count = [&](const ResourceManager::AssetList&) { ++calls; };
    rm->LoadTextAsset("a", {"a"}, count, true);
    rm->LoadTextAsset("solo", {"s"}, count, true);
    Settle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(rm->HasPendingQueue("f/a") || rm->HasPendingQueue("f/b") || rm->HasPendingQueue("f/solo"));
    // "f/c" exists and can open, yet its count must vanish as well: the references taken on behalf
    // of "f/a" and "f/b" are returned when those two fail.
    EXPECT_FALSE(Count("f/a") || Count("f/b") || Count("f/c"));

    // A later request tries afresh.
    Text("f/b", {"b"}, {"f/c"});
    Text("f/solo", {"s"});
    rm->LoadTextAsset("a", {"a"}, count, true);
    rm->LoadTextAsset("solo", {"s"}, count, true);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return calls == 2; }));
}

// "k/x" and "k/y" need each other, so neither could ever finish waiting. A request for a member of
// the cycle, or for "k/top" that merely leads into it, ends without a callback and without a count
// left behind.
TEST_F(Loader, DependencyCyclesAreRefused) {
    Text("k/x", {"x"}, {"k/y"});
    Text("k/y", {"y"}, {"k/x"});
    Text("k/top", {"t"}, {"k/x"});
    Init();
    int calls = 0;
    rm->LoadTextAsset(
        "top", {"t"}, [&](const ResourceManager::AssetList&) { ++calls; }, true);
    rm->LoadTextAsset(
        "x", {"x"}, [&](const ResourceManager::AssetList&) { ++calls; }, true);
    Settle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Count("k/x") || Count("k/y") || Count("k/top"));
}

TEST_F(Loader, PackModeOpensAtTheEntryOffset) {
    Text("p/pack", {"p"});
    // The manifest is read in loose mode; pack mode is switched on afterwards by the second
    // Configure.
    Init();
    auto settings = rm->settings();
    settings.enablePakFile = true;
    settings.editorMode = false;
    settings.pakOffset = 4;
    settings.pakEntry = [this](const std::string& path) -> std::optional<UPakEntry> {
        // An empty result says that the pack has no such entry. The last request relies on it:
        // "q/absent" has a slash, so it passes name resolution and fails only here, without a
        // callback.
        if (path != "p/pack") return std::nullopt;
        UPakEntry e;
        e.fullname = (dir / path).string();
        e.offset = 6;  // + pakOffset = the ten bytes of prefix
        return e;
    };
    rm->Configure(settings);
    std::vector<std::string> got;
    rm->LoadTextAsset(
        "pack", {"p"}, [&](const ResourceManager::AssetList& l) { got = Texts(l); }, true);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{"p/pack:p"});
    int calls = 0;
    rm->LoadTextAsset(
        "q/absent", {"p"}, [&](const ResourceManager::AssetList&) { ++calls; }, true);
    Settle();
    EXPECT_EQ(calls, 0);
}

TEST_F(Loader, EditorModeQueuesNothing) {
    Text("e/x", {"x"});
    Init();
    rm->SetEditorMode(true);
    int calls = 0;
    rm->LoadTextAsset(
        "x", {"x"}, [&](const ResourceManager::AssetList&) { ++calls; }, true);
    Settle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(rm->HasPendingQueue("e/x"));
    bool init = false;
    // In editor mode the callback runs inside Initialize, so no frame is needed before the check.
    rm->Initialize([&] { init = true; });
    EXPECT_TRUE(init);
}

TEST_F(Loader, SpriteLoadsReadTheOpenBundleInItsOrder) {
    // The name "a" occurs twice on purpose: a lookup by name must give the first, "a1", while
    // loading all must give both in the order of the bundle.
    Bundle("s/icons", {{"a", "Sprite", Bytes("a1")},
                       {"b", "Sprite", Bytes("b1")},
                       {"a", "Sprite", Bytes("a2")},
                       {"c", "Sprite", Bytes("c1")}});
    Text("s/scene", {});
    Init();
    std::string one;
    std::vector<std::string> many, all;
    auto texts = [](const ResourceManager::AssetList& l) {
        std::vector<std::string> out;
        for (auto& s : l) out.push_back(std::dynamic_pointer_cast<TestSprite>(s)->text);
        return out;
    };
    rm->LoadSprite("icons", "a",
                   [&](const ResourceManager::Asset& s) { one = std::dynamic_pointer_cast<TestSprite>(s)->text; });
    bool missingCalled = false;
    // A missing sprite produces no callback at all, unlike a missing text asset, which is reported
    // by a null or an empty list.
    rm->LoadSprite("icons", "zzz", [&](const ResourceManager::Asset&) { missingCalled = true; });
    bool allDone = false;
    rm->LoadAllSprite(
        "icons", [&](const ResourceManager::AssetList& l) { all = texts(l), allDone = true; }, true);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return allDone; }));
    EXPECT_EQ(one, "a1");
    EXPECT_FALSE(missingCalled);
    EXPECT_EQ(all, (std::vector<std::string>{"a1", "b1", "a2", "c1"}));
    (void)many;
}

TEST(BundlePathRedirectTest, ParseDataMergesObjectsOfTexts) {
    BundlePathRedirect t;
    t.ParseData("{}");
    t.ParseData("[]");
    EXPECT_EQ(t.size(), 0u);
    t.ParseData(R"({"ui/a": "shared/ab", "ui/b": "shared/ab"})");
    EXPECT_EQ(t.GetPath("ui/a"), "shared/ab");
    // Lookups respect case, and a path without an entry is returned unchanged, so GetPath can
    // serve directly as the redirect function.
    EXPECT_EQ(t.GetPath("UI/a"), "UI/a");
    EXPECT_EQ(t.GetPath("ui/c"), "ui/c");
    t.ParseData(R"({"ui/a": "other"})");
    EXPECT_EQ(t.GetPath("ui/a"), "other");
    EXPECT_EQ(t.GetPath("ui/b"), "shared/ab");
    t.ParseData("[1, 2, 3]");  // logged; the table stays
    t.ParseData("not json");
    EXPECT_EQ(t.size(), 2u);
}

// The resource directory's copy of the redirections wins; otherwise the packaged copy is read, also from inside the
// application package; and a bundle opens from the file that its redirection names.
TEST_F(Loader, RedirectionsComeFromTheResourceDirectoryOrElseThePackage) {
    const auto app = dir / "app", data = dir / "data";
    auto write = [](const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    write(app / "StreamingAssets/BundleRedirect.dat", R"({"ui/a": "shared/ab", "ui/b": "shared/ab"})");
    std::filesystem::create_directories(data);
    // The address has the form used for files inside an application package, but here it wraps the
    // plain folder "app".
    const std::string packaged = "jar:file://" + app.string() + "!/assets/";
    BundlePathRedirect table;
    std::vector<bool> results;
    auto read = [&](const std::string& from) {
        auto before = results.size();
        // init appends one result per call, so a longer list marks the end of this read and not of
        // an earlier one.
        table.init(*rm, data.string() + "/", from, [&](bool ok) { results.push_back(ok); });
        return vantor::test::RunUntil(engine, [&] { return results.size() > before; });
    };
    ASSERT_TRUE(read(packaged));
    EXPECT_EQ(table.GetPath("ui/a"), "shared/ab");

    write(data / "BundleRedirect.dat", R"({"ui/a": "local/a"})");
    ASSERT_TRUE(read(packaged));
    EXPECT_EQ(table.GetPath("ui/a"), "local/a");
    EXPECT_EQ(table.GetPath("ui/b"), "shared/ab");  // merged over the entries already there

    // Neither copy: the table stays as it was, and the read still reports success.
    std::filesystem::remove(data / "BundleRedirect.dat");
    ASSERT_TRUE(read("jar:file://" + (dir / "nowhere").string() + "!/assets/"));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(table.size(), 2u);

    Text("ui/b", {"x"});
    std::filesystem::create_directories(dir / "shared");
    // Moves the bundle to the name its redirection gives. The manifest still calls it "ui/b", so
    // the load succeeds only if the redirected path is used for opening and the original one for
    // everything else.
    std::filesystem::rename(dir / "ui/b", dir / "shared/ab");
    ResourceSettings s = rm->settings();
    // The function keeps a reference to the table, which must outlive the loads that call it.
    s.redirect = [&table](const std::string& p) { return table.GetPath(p); };
    rm->Configure(s);
    Init();
    std::vector<std::string> got;
    rm->LoadTextAsset(
        "ui/b", {"x"}, [&](const ResourceManager::AssetList& l) { got = Texts(l); }, true);
    ASSERT_TRUE(vantor::test::RunUntil(engine, [&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<std::string>{"ui/b:x"}));
}

// Instantiates the Describe template of ResourceManager with a reader; the test has no
// expectations beyond compiling and running.
TEST(ResourceManagerDescription, Compiles) {
    engine::NullReader r;
    ResourceManager::Describe(r);
}
