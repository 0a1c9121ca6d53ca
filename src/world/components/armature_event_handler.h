#pragma once
// Plays a sound when the armature on its object raises a "soundEvent" whose name has an entry here. The sound
// goes through the effect-sound player registered as "SoundManager", and only while effect sound is on.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/animation/armature.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/store.h"

namespace vantor {

/// What the sound manager offers to scene components: its effect switch and one-shot plays on an object's source.
class IEffectSoundPlayer {
  public:
    virtual ~IEffectSoundPlayer() = default;
    virtual bool EffectSoundEnable() const = 0;
    /// Whether the object carries an audio source to play on.
    virtual bool HasAudioSource(const engine::SceneObject& on) const = 0;
    /// Plays a clip once on the object's audio source; plays may overlap.
    virtual void PlayOneShot(engine::SceneObject& on, const std::string& clip) = 0;
};

struct AudioEvent {
    std::string type;
    std::string clip;
    template <class C>
    static void Describe(C& c) {
        c.Field("type", &AudioEvent::type);
        c.Field("clip", &AudioEvent::clip);
    }
};

class ArmatureEventHandler : public engine::Component {
    VANTOR_CLASS(ArmatureEventHandler, engine::Component, "ArmatureEventHandler")

  public:
    std::vector<AudioEvent> m_AudioEvents;

    void Start() override;
    void OnDestroy() override;
    /// Handles one armature event (what the listener calls).
    void OnSoundEvent(const engine::ArmatureEvent& e);

  private:
    engine::Ref<engine::Armature> m_Armature;
    int listener_ = 0;
};

template <class C>
void ArmatureEventHandler::Describe(C& c) {
    c.Field("m_AudioEvents", &ArmatureEventHandler::m_AudioEvents);
    c.NotScripted();
}

}  // namespace vantor

namespace script {
template <class T>
struct IsDescribedValue;
template <>
struct IsDescribedValue<vantor::AudioEvent> : std::true_type {};
}  // namespace script

namespace engine {
template <>
struct StoreValue<vantor::AudioEvent> {
    static void Read(const Json& j, vantor::AudioEvent& v, LoadContext& ctx);
    static void Write(const vantor::AudioEvent& v, Json& j);
    static void Copy(vantor::AudioEvent& d, const vantor::AudioEvent& s, const CloneMap&) { d = s; }
};
}  // namespace engine
