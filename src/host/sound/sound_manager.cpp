/*
 * Plays one looping background and a pool of effect sources, all cloned from the "tempAudio"
 * template. A request gets its clip from the cache or the loader in GetClip, then goes on to
 * PlayBgSound or PlayEffectSound, either before the call returns or some frames later. Queued
 * requests are drained one at a time by a routine that waits for each to finish. Awake has to set
 * the back end first, since without a template no source can be cloned.
 */
#include "host/sound/sound_manager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"

namespace vantor {

// GetClip uses loader_ without a null test, so SetLoader must be given a real loader.
SoundManager::SoundManager() : loader_(std::make_shared<BundleClipLoader>()) {}
SoundManager::~SoundManager() = default;

void SoundManager::Awake() {
    SetBackend(engine().Get<SoundBackends>().backend);
}

void SoundManager::SetBackend(std::shared_ptr<SoundBackend> backend) {
    backend_ = std::move(backend);
    // The back end is replaced in any case, but a template whose component still lives is kept, so
    // a second call makes no second "tempAudio".
    if (tempAudio_ && tempAudio_->component()) return;
    if (!backend_) return;
    auto* holder = sceneObject()->scene().Create("tempAudio", transform());
    tempAudio_ = backend_->AddSource(*holder);
}

// ---- cache ----

void SoundManager::Add(const std::string& key, const Clip& clip) {
    if (!clip) return;
    auto& list = cacheClipsDic_[key];
    // Two overlapping loads can deliver the same clip; a second entry would make it more likely in
    // the random pick.
    if (std::find(list.begin(), list.end(), clip) == list.end()) list.push_back(clip);
}

SoundManager::Clip SoundManager::Get(const std::string& key) {
    auto it = cacheClipsDic_.find(key);
    if (it == cacheClipsDic_.end() || it->second.empty()) return nullptr;
    auto& list = it->second;
    if (list.size() == 1) return list.front();
    // Three variants give an index from 0 to 2. A single clip has returned above without drawing a
    // random number.
    return list[static_cast<std::size_t>(engine().Get<engine::Random>().Range(0, static_cast<int>(list.size())))];
}

void SoundManager::GetClip(const std::string& abName, const std::string& asName,
                           const std::function<void(const Clip&)>& use, const std::function<void()>& silent) {
    // The cache key is the asset name alone, so a name cached from one bundle also answers
    // requests that name another.
    if (auto clip = Get(asName)) {
        use(clip);
        return;
    }
    // The answer may come after the manager is destroyed. Then neither callback runs, which is why
    // callers may capture a plain this in `use`.
    engine::Ref<SoundManager> self(this);
    loader_->Load(abName, asName, [self, abName, asName, use, silent](ClipAnswer answer, const Clip& clip) {
        auto* m = self.Get();
        if (!m) return;
        if (answer == ClipAnswer::Unavailable) {
            if (silent) silent();
            return;
        }
        if (answer == ClipAnswer::Loaded) {
            m->Add(asName, clip);
            use(clip);
            return;
        }
        // Stored as numbered variants: ask for them all; each that arrives joins the plain name's list. This
        // request gets what is cached by now.
        for (std::int32_t i = 1; i <= m->soundTypeNumMax; ++i) {
            // With soundTypeNumMax at 3, "hit" asks for "hit_1", "hit_2" and "hit_3"; those that
            // do not exist are passed over.
            m->loader_->Load(abName, asName + "_" + std::to_string(i),
                             [self, asName](ClipAnswer a, const Clip& variant) {
                                 if (auto* owner = self.Get(); owner && a == ClipAnswer::Loaded)
                                     owner->Add(asName, variant);
                             });
        }
        // Null when no variant has arrived yet: an effect request then plays nothing, and later
        // ones find the variants in the cache.
        use(m->Get(asName));
    });
}

std::string SoundManager::NameOf(const Clip& clip) const {
    return clip && backend_ ? backend_->ClipName(*clip) : std::string();
}

std::unique_ptr<SoundSource> SoundManager::CloneTemplate(const std::string& name) {
    auto* tmpl = tempAudio_ ? tempAudio_->sceneObject() : nullptr;
    if (!tmpl || !backend_) {
        // Told once per manager, as each further sound would repeat it.
        if (!warnedSilent_) engine::LogWarning("SoundManager: no audio source to play on; sounds are silent");
        warnedSilent_ = true;
        return nullptr;
    }
    auto* copy = engine::Instantiate(*tmpl, transform());
    copy->SetName(name);
    return backend_->SourceOn(*copy);
}

// ---- background ----

void SoundManager::PlayBackgroundSound(const std::string& abName, const std::string& asName) {
    GetClip(abName, asName, [this](const Clip& clip) { PlayBgSound(clip); });
}

void SoundManager::PlayBgSound(const Clip& clip) {
    if (!backgroundAudioSource_) {
        backgroundAudioSource_ = CloneTemplate("BackgroundSound");
        if (!backgroundAudioSource_) return;
        backgroundAudioSource_->SetLoop(true);
    }
    auto& src = *backgroundAudioSource_;
    // Clip and volume are set even while the background is off, so that SetBackgroundEnable(true)
    // has something to play.
    src.SetClip(clip);
    src.SetVolume(backgroundSoundVal_);
    if (backgroundSoundEnable_) {
        src.Play();
    } else {
        src.Stop();
    }
}

void SoundManager::SetBackgroundEnable(bool on) {
    // Play starts the clip over, so setting the same value again must not reach it.
    if (on == backgroundSoundEnable_) return;
    backgroundSoundEnable_ = on;
    if (!backgroundAudioSource_) return;
    if (on) {
        backgroundAudioSource_->Play();
    } else {
        backgroundAudioSource_->Stop();
    }
}

void SoundManager::SetBackgroundVolume(float v) {
    backgroundSoundVal_ = std::clamp(v, 0.f, 1.f);
    if (backgroundAudioSource_) backgroundAudioSource_->SetVolume(backgroundSoundVal_);
}

// ---- effects ----

void SoundManager::PlaySound(const std::string& abName, const std::string& asName, float volume, bool isLoop) {
    PlayClip(abName, asName, volume, isLoop, false);
}

void SoundManager::PlayClip(const std::string& abName, const std::string& asName, float volume, bool isLoop,
                            bool isQueue, const Played& played) {
    if (!effectSoundEnable_) {
        // The queue waits for this call; without it a request made while effects are off would
        // hold up all those behind it.
        if (played) played(nullptr);
        return;
    }
    GetClip(
        abName, asName,
        [this, volume, isLoop, isQueue, played](const Clip& clip) {
            SoundSource* started = clip ? PlayEffectSound(clip, volume, isQueue, isLoop) : nullptr;
            if (played) played(started);
        },
        [played] {
            if (played) played(nullptr);
        });
}

// Looks for an enabled source whose clip has the same name and is idle, and clones a new one when
// there is none. Matching by name gives differently named variants their own sources, while a clip
// that is already playing starts no second time.
SoundSource* SoundManager::PlayEffectSound(const Clip& clip, float volume, bool, bool isLoop) {
    const std::string name = NameOf(clip);
    SoundSource* reuse = nullptr;
    for (auto& src : effectAudioSourceList_) {
        if (!src->enabled() || NameOf(src->clip()) != name) continue;
        if (src->isPlaying()) {
            // Already playing: not restarted. A volume of 0 or below (-1 too) stops it, and the disabled source
            // is never matched again.
            if (volume <= 0) {
                src->SetLoop(false);
                src->SetEnabled(false);
                src->Stop();
            }
            return nullptr;
        }
        // No break here: a later source may be playing the same clip, and that one decides.
        reuse = src.get();
    }
    if (!reuse) {
        auto made = CloneTemplate("effectSound");
        if (!made) return nullptr;
        reuse = made.get();
        // Sources are never removed from the list, and each is held by its own pointer, so the
        // SoundSource* handed out stays valid when the vector grows.
        effectAudioSourceList_.push_back(std::move(made));
    }
    // Comes after the stop test above, where -1 still means stop. With effectSoundVal_ at 0.6, -1
    // becomes 0.6 here, while 0 stays 0.
    if (volume == -1) volume = effectSoundVal_;
    reuse->SetClip(clip);
    reuse->SetVolume(volume);
    reuse->SetLoop(isLoop);
    if (!reuse->enabled()) reuse->SetEnabled(true);
    reuse->Stop();
    reuse->Play();
    return reuse;
}

void SoundManager::SetEffectSoundVal(float v) {
    effectSoundVal_ = std::clamp(v, 0.f, 1.f);
    // Replaces volumes given per request too: an effect started at 0.3 goes to 1 after a call with
    // 1.5.
    for (auto& src : effectAudioSourceList_) src->SetVolume(effectSoundVal_);
}

void SoundManager::StopAllEffect() {
    // Waiting requests are not dropped. Stopping the queue's current source ends its wait, and the
    // next request follows.
    for (auto& src : effectAudioSourceList_) src->Stop();
}

// ---- one-shots of scene components ----

bool SoundManager::HasAudioSource(const engine::SceneObject& on) const {
    return backend_ && backend_->HasSource(on);
}

void SoundManager::PlayOneShot(engine::SceneObject& on, const std::string& clip) {
    auto source = backend_ ? backend_->SourceOn(on) : nullptr;
    // Checked before the clip is looked up, so an object without a source causes no file load.
    if (!source) return;
    if (auto c = EventClip(clip)) source->PlayOneShot(c);
}

SoundManager::Clip SoundManager::EventClip(const std::string& name) {
    // The cache comes before the list of failed names, so a clip added later under such a name is
    // still found. Needs backend_ set, which PlayOneShot has checked.
    if (auto c = Get(name)) return c;
    if (name.empty() || missingFiles_.count(name)) return nullptr;
    try {
        auto c = backend_->FileClip(name);
        Add(name, c);
        return c;
    } catch (const std::exception& e) {
        engine::LogError("SoundManager: {}", e.what());
        missingFiles_.insert(name);
        return nullptr;
    }
}

// ---- queue ----

void SoundManager::PlaySoundQue(const std::string& abName, const std::string& asName, float volume, bool isLoop) {
    std::unique_lock lock(queueLock_);
    waitingPlayQue_.push_back({abName, asName, volume, isLoop});
    // Tested and set under the same lock as the push, so only one RunQueue runs at a time.
    if (isQueuePlaying_) return;
    isQueuePlaying_ = true;
    // RunQueue takes this lock as soon as it starts, and the mutex is not recursive: holding it
    // here would deadlock.
    lock.unlock();
    StartRoutine(RunQueue());  // runs at once to its first wait: the first request plays now
}

engine::Routine SoundManager::RunQueue() {
    for (;;) {
        WaitPlayData next;
        {
            std::lock_guard lock(queueLock_);
            if (waitingPlayQue_.empty()) {
                // Cleared under the lock that saw the queue empty, so a request pushed afterwards
                // starts a new routine and is not left waiting.
                isQueuePlaying_ = false;
                co_return;
            }
            next = std::move(waitingPlayQue_.front());
            waitingPlayQue_.pop_front();
        }
        struct Outcome {
            bool settled = false;
            SoundSource* source = nullptr;
        };
        // Shared with the callback, because a late answer may come when this routine's frame is
        // already gone.
        auto outcome = std::make_shared<Outcome>();
        // Loop is passed as false whatever the request says; a looping clip would not end and
        // would block the queue.
        PlayClip(next.abName, next.asName, next.volume, false, true, [outcome](SoundSource* s) {
            outcome->settled = true;
            outcome->source = s;
        });
        while (!outcome->settled) co_await engine::NextFrame();
        if (outcome->source) co_await DelayAudioSourceEnableFalse(outcome->source, true, false);
    }
}

// A source whose component is destroyed reports that it is not playing, so the wait ends in that
// case too.
engine::Routine SoundManager::DelayAudioSourceEnableFalse(SoundSource* waitEnableAs, bool, bool isLoop) {
    // The delay is the clip's own length: the request after it starts once it has ended (or was stopped).
    while (waitEnableAs->isPlaying()) co_await engine::NextFrame();
    if (!isLoop) waitEnableAs->SetEnabled(false);
}

}  // namespace vantor
