#pragma once
// Background music and sound effects for the scripts, registered as "SoundManager". Clips come from asset
// bundles and are cached by asset name, so each loads once; a name may hold several numbered variants
// (name_1, name_2, ...), one of which plays at random. One looping source plays the background; effect sources
// are cloned from a template source on demand and reused for their own clip name. Scene components play one-shots
// through it (IEffectSoundPlayer), such as the sound events of skeleton animations.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/base.h"
#include "host/sound/clip_loader.h"
#include "host/sound/sound_source.h"
#include "world/components/armature_event_handler.h"

namespace vantor {

/// An effect request waiting in the queue.
struct WaitPlayData {
    std::string abName;
    std::string asName;
    float volume = -1;
    bool isLoop = false;
};

class SoundManager : public Manager, public IEffectSoundPlayer {
    VANTOR_CLASS(SoundManager, Manager, "SoundManager")

  public:
    using Clip = std::shared_ptr<engine::Object>;
    /// Called once with the source an effect request started, or null when it played nothing.
    using Played = std::function<void(SoundSource*)>;

    SoundManager();
    ~SoundManager() override;

    /// Makes the template source "tempAudio" unless one is set.
    void Awake() override;
    /// The back end and loader to use from now on (tests; the defaults are the engine's).
    void SetBackend(std::shared_ptr<SoundBackend> backend);
    void SetLoader(std::shared_ptr<ClipLoader> loader) { loader_ = std::move(loader); }

    /// Plays asName of abName as the looping background.
    void PlayBackgroundSound(const std::string& abName, const std::string& asName);
    /// Plays an effect; volume -1 is the current effect volume, 0 or below stops that clip when it plays.
    void PlaySound(const std::string& abName, const std::string& asName, float volume = -1, bool isLoop = false);
    /// Queues an effect: queued requests play one after another, each when the one before has ended, failed to
    /// load or was not played. Queued requests do not loop.
    void PlaySoundQue(const std::string& abName, const std::string& asName, float volume = -1, bool isLoop = false);
    /// Stops every effect source; they stay enabled for reuse.
    void StopAllEffect();

    bool BackgroundEnable() const { return backgroundSoundEnable_; }
    /// On: the background plays its last clip from the start; off: it stops.
    void SetBackgroundEnable(bool on);
    float BackgroundVolume() const { return backgroundSoundVal_; }
    void SetBackgroundVolume(float v);
    bool EffectSoundEnable() const override { return effectSoundEnable_; }
    /// Takes effect for new effects; those playing go on.
    void SetEffectSoundEnable(bool on) { effectSoundEnable_ = on; }
    float EffectSoundVal() const { return effectSoundVal_; }
    /// Clamped to 0..1 and applied to every effect source at once.
    void SetEffectSoundVal(float v);

    bool HasAudioSource(const engine::SceneObject& on) const override;
    /// Plays `clip` once on the object's own audio source. The clip is one the manager has cached under that name,
    /// else the sound file of the application folder at that path (loaded once; a missing or broken file is one
    /// error and then silence).
    void PlayOneShot(engine::SceneObject& on, const std::string& clip) override;

    /// Adds a clip to the cache list of key (once).
    void Add(const std::string& key, const Clip& clip);
    /// A cached clip of key, one at random when there are several; null when none.
    Clip Get(const std::string& key);
    /// An effect request; `played` hears what came of it.
    void PlayClip(const std::string& abName, const std::string& asName, float volume, bool isLoop, bool isQueue,
                  const Played& played = {});
    void PlayBgSound(const Clip& clip);
    /// Plays a clip at hand on an effect source; the source it started, or null.
    SoundSource* PlayEffectSound(const Clip& clip, float volume, bool isQueue, bool isLoop);

    /// Highest number of the numbered variants of a clip.
    std::int32_t soundTypeNumMax = 3;

    SoundSource* backgroundSource() const { return backgroundAudioSource_.get(); }
    const std::vector<std::unique_ptr<SoundSource>>& effectSources() const { return effectAudioSourceList_; }
    std::size_t waitingCount() const { return waitingPlayQue_.size(); }
    bool isQueuePlaying() const { return isQueuePlaying_; }

  private:
    /// Gives `use` the clip: cached, loaded, or a cached variant once the variants were asked for. Nothing is
    /// given when the bundle cannot be opened; then `silent` runs, when set.
    void GetClip(const std::string& abName, const std::string& asName, const std::function<void(const Clip&)>& use,
                 const std::function<void()>& silent = {});
    std::unique_ptr<SoundSource> CloneTemplate(const std::string& name);
    std::string NameOf(const Clip& clip) const;
    Clip EventClip(const std::string& name);
    engine::Routine RunQueue();
    engine::Routine DelayAudioSourceEnableFalse(SoundSource* waitEnableAs, bool isQueue, bool isLoop);

    std::shared_ptr<SoundBackend> backend_;
    std::shared_ptr<ClipLoader> loader_;
    std::unique_ptr<SoundSource> tempAudio_;
    std::map<std::string, std::vector<Clip>> cacheClipsDic_;
    std::unique_ptr<SoundSource> backgroundAudioSource_;
    bool backgroundSoundEnable_ = true;
    float backgroundSoundVal_ = 1;
    std::vector<std::unique_ptr<SoundSource>> effectAudioSourceList_;
    bool effectSoundEnable_ = true;
    float effectSoundVal_ = 1;
    std::mutex queueLock_;
    std::deque<WaitPlayData> waitingPlayQue_;
    bool isQueuePlaying_ = false;
    bool warnedSilent_ = false;
    std::set<std::string> missingFiles_;  // event clips whose file failed, told once
};

template <class C>
void SoundManager::Describe(C& c) {
    using M = SoundManager;
    using engine::Defaults;
    c.Method("PlayBackgroundSound", &M::PlayBackgroundSound);
    c.Method("PlaySound", &M::PlaySound, Defaults(-1.f, false));
    c.Method("PlaySoundQue", &M::PlaySoundQue, Defaults(-1.f, false));
    c.Method("StopAllEffect", &M::StopAllEffect);
    c.Property("BackgroundEnable", &M::BackgroundEnable, &M::SetBackgroundEnable);
    c.Property("BackgroundVolume", &M::BackgroundVolume, &M::SetBackgroundVolume);
    c.Property("EffectSoundEnable", &M::EffectSoundEnable, &M::SetEffectSoundEnable);
    c.Property("EffectSoundVal", &M::EffectSoundVal, &M::SetEffectSoundVal);
}

}  // namespace vantor
