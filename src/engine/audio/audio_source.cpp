#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine {

AudioSource::~AudioSource() {
    Halt();
}

void AudioSource::OnEnable() {
    if (playOnAwake && !awakePlayed_ && clip_) Play();
    awakePlayed_ = true;
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::Owns() const {
    return channel_ >= 0 && chunk_ && Mix_GetChunk(channel_) == chunk_.get() && Mix_Playing(channel_);
}

void AudioSource::Halt() {
    if (Owns()) Mix_HaltChannel(channel_);
    channel_ = -1;
    chunk_.reset();
}

void AudioSource::StartAt(double t) {
    Halt();
    time_ = t;
    playing_ = true;
    paused_ = false;
    auto& audio = engine().Get<AudioSystem>();
    if (!clip_ || !clip_->chunk() || !audio.Ready()) return;
    Mix_Chunk* whole = clip_->chunk();
    auto frame = static_cast<Uint32>(clip_->frameBytes());
    auto skip = std::min(static_cast<Uint32>(t * clip_->frequency()) * frame, whole->alen);
    if (skip == 0) {
        chunk_ = std::shared_ptr<Mix_Chunk>(whole, [](Mix_Chunk*) {});  // the clip owns it
    } else {
        // A chunk over the clip's own samples from the position on; it owns nothing.
        Mix_Chunk* tail = Mix_QuickLoad_RAW(whole->abuf + skip, whole->alen - skip);
        if (!tail) return;
        chunk_ = std::shared_ptr<Mix_Chunk>(tail, Mix_FreeChunk);
    }
    channel_ = audio.Play(chunk_.get(), loop && skip == 0, mute_ ? 0.f : volume_);
}

void AudioSource::Play() {
    if (!clip_) return;
    StartAt(0);
}

void AudioSource::Stop() {
    Halt();
    playing_ = paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (Owns()) Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (channel_ >= 0 && chunk_ && Mix_GetChunk(channel_) == chunk_.get()) Mix_Resume(channel_);
}

void AudioSource::SetTime(float t) {
    double len = clip_ ? clip_->length() : 0;
    double at = std::clamp(static_cast<double>(t), 0.0, len);
    if (playing_ && !paused_) {
        StartAt(at);
    } else {
        time_ = at;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    if (c == clip_) return;
    Stop();
    clip_ = std::move(c);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    if (Owns()) Mix_Volume(channel_, static_cast<int>((mute_ ? 0.f : volume_) * MIX_MAX_VOLUME + 0.5f));
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    SetVolume(volume_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) return;
    engine().Get<AudioSystem>().Play(c->chunk(), false, mute_ ? 0.f : volume_ * volumeScale);
}

void AudioSource::Update() {
    if (!playing_ || paused_) return;
    time_ += engine().time().unscaledDeltaTime;
    double len = clip_ ? clip_->length() : 0;
    if (time_ < len) return;
    if (loop && len > 0) {
        time_ = std::fmod(time_, len);
        // A loop started from a seek played only the tail: go round from the start.
        if (!Owns() || Mix_GetChunk(channel_) != clip_->chunk()) StartAt(time_);
        return;
    }
    Stop();
}

}  // namespace engine
