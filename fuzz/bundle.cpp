// Asset bundles as a stranger could write them: opening one, and loading each of its assets by every kind the
// engine decodes.
#include "engine/assets/asset_bundles.h"
#include "engine/core/engine.h"
#include "fuzz_file.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine* world = [] {
        auto* e = new engine::Engine();
        e->logger().SetEcho(false);
        return e;
    }();
    const auto path = fuzz::WriteInput(data, size, "in.bundle");
    try {
        auto bundle = world->Get<engine::AssetBundles>().LoadFromFile(path.string());
        for (const auto& e : bundle->entries())
            (void)bundle->LoadAssetWithSubAssets(e.name, engine::Object::StaticClass());
        (void)bundle->LoadAllAssets(engine::Object::StaticClass());
        bundle->Unload(true);
    } catch (const engine::BundleFormatError&) {
    }
    world->logger().ClearCaptured();
    return 0;
}
