// The sound manager heard: a clip packed in a real asset bundle, loaded through the resource manager, played by the
// manager, and read back from what the mixer wrote.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../engine/disk_output.h"
#include "../resources/temp_folder.h"
#include "common/app_const.h"
#include "common/facade.h"
#include "engine/assets/asset_bundle_format.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "host/sound/sound_manager.h"
#include "resources/resource_manager.h"

using namespace vantor;

namespace {

// A loose bundle as the resource manager reads it: ten bytes of prefix, then the bundle.
void WriteLooseBundle(const std::filesystem::path& dir, const std::string& path,
                      const std::vector<engine::BundleSource>& assets) {
    auto bytes = engine::WriteBundle(path, {}, assets);
    std::filesystem::create_directories((dir / path).parent_path());
    std::ofstream out(dir / path, std::ios::binary);
    out << "0123456789";
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(SoundOutput, AnEffectFromABundleReachesTheMixerAtItsVolume) {
    test::TempFolder tmp("vantor_sound_out_");
    WriteLooseBundle(tmp.path(), "sounds/ui", {{"click", "AudioClip", audiotest::ToneWav(0.2)}});
    std::vector<engine::AssetBundleManifest::Bundle> graph{{"sounds/ui", {}}};
    auto manifest = engine::AssetBundleManifest(graph).ToJson();
    WriteLooseBundle(
        tmp.path(), ResourceManager::kManifestBundle,
        {{"AssetBundleManifest", "AssetBundleManifest", std::vector<std::uint8_t>(manifest.begin(), manifest.end())}});

    audiotest::DiskOutput out("sound_manager");
    int rate = 0, channels = 0;
    {
        engine::Engine engine;
        engine.logger().SetEcho(false);
        // Opened here, on the main thread: SDL keeps state for a thread of ours that opens it first (the bundle
        // worker decoding the clip) and never frees it.
        ASSERT_TRUE(engine.Get<engine::AudioSystem>().Ready());
        auto& facade = Facade::Install([]() -> std::unique_ptr<Facade> { return std::make_unique<Facade>(); });
        auto* gm = engine.scene().Create("GameManager");
        auto* rm = gm->AddComponent<ResourceManager>();
        ResourceSettings s;
        s.enablePakFile = false;
        s.editorMode = false;
        s.assetBundleOffset = 10;
        s.relativePath = [&] { return "file://" + tmp.path().string() + "/"; };
        s.redirect = [](const std::string& p) { return p; };
        rm->Configure(s);
        facade.AddManager(ManagerName::Resource, rm);
        auto* sound = gm->AddComponent<SoundManager>();
        facade.AddManager(ManagerName::Sound, sound);

        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto step = [&] {
            engine.Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        bool ready = false;
        rm->Initialize([&] { ready = true; });
        while (!ready && std::chrono::steady_clock::now() < until) step();
        ASSERT_TRUE(ready);

        sound->SetEffectSoundVal(0.5f);
        sound->PlaySound("ui", "click");
        auto playing = [&] { return !sound->effectSources().empty() && sound->effectSources()[0]->isPlaying(); };
        while (!playing() && std::chrono::steady_clock::now() < until) step();
        ASSERT_TRUE(playing());
        auto& audio = engine.Get<engine::AudioSystem>();
        EXPECT_FALSE(audio.silent());
        rate = audio.frequency();
        channels = audio.channels();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the device mixes in real time
        facade.RemoveManager(ManagerName::Sound);
        facade.RemoveManager(ManagerName::Resource);
        engine.Shutdown();
    }
    auto m = audiotest::Measure(out.Left(channels), rate);
    EXPECT_NEAR(m.hertz, 440, 440 * 0.03);
    EXPECT_NEAR(m.seconds(rate), 0.2, 0.01);
    EXPECT_GT(m.peak, 4500);  // the tone's 12000 at half volume
    EXPECT_LT(m.peak, 7500);
}

}  // namespace
