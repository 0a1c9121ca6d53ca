/*
 * Adapts the engine's audio sources and clips to the interfaces that the sound manager uses.
 * AddSource and SourceOn wrap a component in an EngineSource, which forwards calls for as long as
 * the component lives. The playing state stays in the component, so several wrappers of one
 * component agree. Clips travel as plain engine objects and are cast back to audio clips here.
 */
#include "host/sound/engine_sound_backend.h"

#include <stdexcept>

#include "engine/assets/app_assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace vantor {

namespace {
class EngineSource final : public SoundSource {
  public:
    // The base keeps the component for its enabled state; source_ keeps the same one with its
    // audio type, which saves a cast on each call.
    explicit EngineSource(engine::AudioSource* s) : SoundSource(s), source_(s) {}
    std::shared_ptr<engine::Object> clip() const override {
        auto* s = source_.Get();
        return s ? s->clip() : nullptr;
    }
    void SetClip(std::shared_ptr<engine::Object> clip) override {
        // An object that is not an audio clip casts to null, so the source is then left without a
        // clip.
        if (auto* s = source_.Get()) s->SetClip(std::dynamic_pointer_cast<engine::AudioClip>(clip));
    }
    float volume() const override {
        auto* s = source_.Get();
        return s ? s->volume() : 0;
    }
    void SetVolume(float v) override {
        if (auto* s = source_.Get()) s->SetVolume(v);
    }
    bool loop() const override {
        auto* s = source_.Get();
        return s && s->loop;
    }
    void SetLoop(bool on) override {
        if (auto* s = source_.Get()) s->loop = on;
    }
    bool isPlaying() const override {
        auto* s = source_.Get();
        return s && s->isPlaying();
    }
    void Play() override {
        if (auto* s = source_.Get()) s->Play();
    }
    void Stop() override {
        if (auto* s = source_.Get()) s->Stop();
    }
    void PlayOneShot(const std::shared_ptr<engine::Object>& clip) override {
        if (auto* s = source_.Get()) s->PlayOneShot(std::dynamic_pointer_cast<engine::AudioClip>(clip), 1);
    }

  private:
    engine::Ref<engine::AudioSource> source_;
};
}  // namespace

std::unique_ptr<SoundSource> EngineSoundBackend::AddSource(engine::SceneObject& obj) {
    auto* s = obj.AddComponent<engine::AudioSource>();
    // The sound manager clones the object that holds this source; copies should sound only when
    // Play is called.
    s->playOnAwake = false;
    return std::make_unique<EngineSource>(s);
}

std::unique_ptr<SoundSource> EngineSoundBackend::SourceOn(engine::SceneObject& obj) {
    auto* s = obj.GetComponent<engine::AudioSource>();
    return s ? std::make_unique<EngineSource>(s) : nullptr;
}

bool EngineSoundBackend::HasSource(const engine::SceneObject& obj) const {
    return obj.GetComponent<engine::AudioSource>() != nullptr;
}

std::shared_ptr<engine::Object> EngineSoundBackend::FileClip(const std::string& path) {
    auto* e = engine::Engine::Current();
    // SoundManager::EventClip catches this, logs it and remembers the name as missing.
    if (!e) throw std::runtime_error(path + ": no engine runs to load it");
    return e->Get<engine::AppAssets>().Load(path, engine::AudioClip::StaticClass());
}

std::string EngineSoundBackend::ClipName(const engine::Object& clip) const {
    auto* c = dynamic_cast<const engine::AudioClip*>(&clip);
    // The empty name is also what SoundManager::NameOf gives for no clip at all.
    return c ? c->name() : std::string();
}

std::shared_ptr<SoundBackend> MakeEngineSoundBackend() {
    return std::make_shared<EngineSoundBackend>();
}

}  // namespace vantor
