#include "host/sound/engine_sound_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace vantor {

namespace {
class EngineSource final : public SoundSource {
  public:
    explicit EngineSource(engine::AudioSource* s) : SoundSource(s), source_(s) {}
    std::shared_ptr<engine::Object> clip() const override {
        auto* s = source_.Get();
        return s ? s->clip() : nullptr;
    }
    void SetClip(std::shared_ptr<engine::Object> clip) override {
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

  private:
    engine::Ref<engine::AudioSource> source_;
};
}  // namespace

std::unique_ptr<SoundSource> EngineSoundBackend::AddSource(engine::SceneObject& obj) {
    auto* s = obj.AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    return std::make_unique<EngineSource>(s);
}

std::unique_ptr<SoundSource> EngineSoundBackend::SourceOn(engine::SceneObject& obj) {
    auto* s = obj.GetComponent<engine::AudioSource>();
    return s ? std::make_unique<EngineSource>(s) : nullptr;
}

std::string EngineSoundBackend::ClipName(const engine::Object& clip) const {
    auto* c = dynamic_cast<const engine::AudioClip*>(&clip);
    return c ? c->name() : std::string();
}

std::shared_ptr<SoundBackend> MakeEngineSoundBackend() {
    return std::make_shared<EngineSoundBackend>();
}

}  // namespace vantor
