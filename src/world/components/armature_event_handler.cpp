/*
 * Connects an armature's sound events to the effect-sound player. Start subscribes on the armature
 * of the same object, OnSoundEvent picks the clip by event name, and OnDestroy unsubscribes with
 * the id kept in listener_. The StoreValue functions at the end load and save the entries.
 */
#include "world/components/armature_event_handler.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "common/app_const.h"
#include "common/facade.h"
#include "engine/scene/scene_object.h"

namespace vantor {

namespace {
constexpr const char* kSoundEvent = "soundEvent";

// Null when there is no facade, or when what is registered does not implement IEffectSoundPlayer.
IEffectSoundPlayer* SoundPlayer() {
    auto* f = Facade::Instance();
    return f ? dynamic_cast<IEffectSoundPlayer*>(f->Lookup(ManagerName::Sound)) : nullptr;
}
}  // namespace

void ArmatureEventHandler::Start() {
    m_Armature = sceneObject()->GetComponent<engine::Armature>();
    if (!m_Armature) return;
    // The callback captures this, so it must be removed before the component goes away; OnDestroy
    // does that.
    listener_ = m_Armature->AddEventListener(kSoundEvent, [this](const engine::ArmatureEvent& e) { OnSoundEvent(e); });
}

void ArmatureEventHandler::OnDestroy() {
    if (m_Armature) m_Armature->RemoveEventListener(kSoundEvent, listener_);
}

void ArmatureEventHandler::OnSoundEvent(const engine::ArmatureEvent& e) {
    // The first entry with a matching type decides: if its clip is empty the event stays silent,
    // even when a later entry has the same type.
    auto it = std::find_if(m_AudioEvents.begin(), m_AudioEvents.end(), [&](auto& a) { return a.type == e.name; });
    if (it == m_AudioEvents.end() || it->clip.empty()) return;
    auto* player = SoundPlayer();
    // Without the sound manager, with effect sound off or without an audio source, the event plays nothing.
    if (!player || !player->EffectSoundEnable() || !player->HasAudioSource(*sceneObject())) return;
    player->PlayOneShot(*sceneObject(), it->clip);
}

}  // namespace vantor

namespace engine {

// A missing key leaves that member as it was.
void StoreValue<vantor::AudioEvent>::Read(const Json& j, vantor::AudioEvent& v, LoadContext& ctx) {
    if (auto it = j.find("type"); it != j.end()) StoreValue<std::string>::Read(*it, v.type, ctx);
    if (auto it = j.find("clip"); it != j.end()) StoreValue<std::string>::Read(*it, v.clip, ctx);
}

void StoreValue<vantor::AudioEvent>::Write(const vantor::AudioEvent& v, Json& j) {
    j = Json{{"type", v.type}, {"clip", v.clip}};
}

}  // namespace engine
