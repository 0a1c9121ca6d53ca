#pragma once
// What the sound manager needs of the engine's audio: a source on a scene object that plays one clip at a
// volume, looping or not, and can be stopped; and a back end that puts sources on objects and names clips.
// The manager is written against these alone, so that any audio source (or a test's stand-in) can serve it.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace vantor {

/// One audio source, seen through its component. Once the component is destroyed the source is silent,
/// disabled and not playing.
class SoundSource {
  public:
    explicit SoundSource(engine::Component* component) : component_(component) {}
    virtual ~SoundSource() = default;
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    engine::Component* component() const { return component_.Get(); }
    engine::SceneObject* sceneObject() const {
        auto* c = component_.Get();
        return c ? c->sceneObject() : nullptr;
    }
    bool enabled() const {
        auto* c = component_.Get();
        return c && c->enabled();
    }
    void SetEnabled(bool on) {
        if (auto* c = component_.Get()) c->SetEnabled(on);
    }

    virtual std::shared_ptr<engine::Object> clip() const = 0;
    virtual void SetClip(std::shared_ptr<engine::Object> clip) = 0;
    virtual float volume() const = 0;
    virtual void SetVolume(float v) = 0;
    virtual bool loop() const = 0;
    virtual void SetLoop(bool on) = 0;
    /// Playing now: false once a clip that does not loop has ended, or after Stop.
    virtual bool isPlaying() const = 0;
    /// Plays the clip from its start.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    /// Plays another clip once over whatever the source plays, at its volume; plays may overlap.
    virtual void PlayOneShot(const std::shared_ptr<engine::Object>& clip) = 0;

  private:
    engine::Ref<engine::Component> component_;
};

class SoundBackend {
  public:
    virtual ~SoundBackend() = default;
    /// Adds an audio source with its defaults to `obj`.
    virtual std::unique_ptr<SoundSource> AddSource(engine::SceneObject& obj) = 0;
    /// The audio source already on `obj` (a clone of an object that has one), or null.
    virtual std::unique_ptr<SoundSource> SourceOn(engine::SceneObject& obj) = 0;
    virtual bool HasSource(const engine::SceneObject& obj) const = 0;
    /// A sound file of the application folder as a clip; throws with a message that names the file.
    virtual std::shared_ptr<engine::Object> FileClip(const std::string& path) = 0;
    /// The clip's own name; sources are matched by it.
    virtual std::string ClipName(const engine::Object& clip) const = 0;
};

std::shared_ptr<SoundBackend> MakeEngineSoundBackend();

/// The sound manager's back end: the engine's audio sources unless a test puts another in place.
class SoundBackends : public engine::Service {
  public:
    explicit SoundBackends(engine::Engine&) : backend(MakeEngineSoundBackend()) {}
    std::shared_ptr<SoundBackend> backend;
};

}  // namespace vantor
