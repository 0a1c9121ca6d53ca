#include "host/sound/clip_loader.h"

#include <stdexcept>

#include "common/app_const.h"
#include "common/facade.h"
#include "engine/assets/asset_types.h"
#include "engine/core/engine.h"
#include "resources/resource_manager.h"

namespace vantor {
namespace {

// Answers "unavailable" when the loader drops the request without calling back (its bundle did not open).
// The answer is posted: the loader is in the middle of its own bookkeeping when it lets the request go.
struct Answer {
    ClipLoader::Done done;
    engine::Engine* engine;
    bool answered = false;
    ~Answer() {
        if (answered || !done || !engine || engine->shutDown()) return;
        engine->Post([d = std::move(done)] { d(ClipAnswer::Unavailable, nullptr); });
    }
    void operator()(ClipAnswer a, std::shared_ptr<engine::Object> clip) {
        answered = true;
        done(a, std::move(clip));
    }
};

}  // namespace

void BundleClipLoader::Load(const std::string& abName, const std::string& asName, Done done) {
    auto* facade = Facade::Instance();
    auto* resources = facade ? facade->GetManager<ResourceManager>(ManagerName::Resource) : nullptr;
    auto* e = engine::Engine::Current();
    const engine::AssetKind* kind = e ? e->Get<engine::AssetTypes>().ByName("AudioClip") : nullptr;
    if (!resources || !kind || !kind->cls) {
        done(ClipAnswer::Unavailable, nullptr);
        return;
    }
    auto answer = std::make_shared<Answer>();
    answer->done = std::move(done);
    answer->engine = e;
    try {
        resources->LoadAsset(
            *kind->cls, abName, {asName},
            [answer](const ResourceManager::AssetList& result) {
                auto clip = result.empty() ? nullptr : result.front();
                // Decided before the clip is moved into the call: the order of arguments is unspecified.
                const auto what = clip ? ClipAnswer::Loaded : ClipAnswer::Missing;
                (*answer)(what, std::move(clip));
            },
            {}, false);
    } catch (const std::invalid_argument&) {  // a bundle name that does not resolve
        (*answer)(ClipAnswer::Unavailable, nullptr);
    }
}

}  // namespace vantor
