/*
 * Checks that Lua chunks stored in asset bundles are found again by name. Writing and reading
 * share one naming rule, which turns a chunk name into a bundle and an entry, so each chunk is
 * packed where the loader will look for it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/asset_bundles.h"
#include "script/asset_lua_bundle.h"
#include "temp_folder.h"

using namespace vantor;

TEST(LuaBundles, ChunksResolveThroughBundlesNamedByTheSharedRule) {
    engine::Engine engine;
    engine.logger().SetEcho(false);
    test::TempFolder tmp("vantor_luabundle_");
    auto& bundles = engine.Get<engine::AssetBundles>();
    script::Loader loader;
    loader.SetBundleMode(true);
    // Packs one chunk as a text asset, writes the bundle to disk, opens it and registers it under
    // its key.
    auto add = [&](const std::string& chunk, const std::string& text) {
        auto where = script::BundleAddressOf(chunk);
        auto bytes =
            engine::WriteBundle("lua/" + where.bundle, {},
                                {{where.entry, "TextAsset", std::vector<std::uint8_t>(text.begin(), text.end())}});
        auto path = tmp.path() / where.bundle;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto b = bundles.LoadFromFile(path.string());
        loader.AddBundle(script::LuaBundleKey(b->name()), std::make_shared<script::AssetLuaBundle>(b));
    };
    add("Main.lua", "return 1");
    add("Logic/Game", "return 2");
    EXPECT_TRUE(loader.HasBundle("lua"));
    EXPECT_TRUE(loader.HasBundle("lua_logic"));
    EXPECT_EQ(loader.Read("Main.lua")->first, "return 1");
    // A dot in a chunk name works as a slash.
    EXPECT_EQ(loader.Read("Logic.Game")->first, "return 2");
    // The bundle lua_logic is there but has no such entry, which gives no value.
    EXPECT_EQ(loader.Read("Logic/Other"), std::nullopt);
    // The key loses folder and suffix and is in lower case.
    EXPECT_EQ(script::LuaBundleKey("lua/Lua_UI.ab", ".ab"), "lua_ui");
}
