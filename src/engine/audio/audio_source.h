#pragma once
// A component that plays clips (2D). Its play position is kept on the engine's unscaled clock, so it reads the
// same and ends at the same frame whether or not a device is heard. A pitch other than 1 plays the clip resampled:
// faster and higher above 1, slower and lower below.
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
    VANTOR_CLASS(AudioSource, Component, "Engine.AudioSource")

  public:
    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> c);
    float volume() const { return volume_; }
    void SetVolume(float v);
    bool mute() const { return mute_; }
    void SetMute(bool m);
    float pitch() const { return pitch_; }
    /// The rate of play: 2 plays an octave higher in half the time. A sound that plays goes on from where it is
    /// at the new rate. Applied between 1/16 and 16; at 0 or below the source is silent and its time stands.
    void SetPitch(float p);
    bool loop = false;
    bool playOnAwake = true;
    /// 0: 2D (the only mode mixed).
    float spatialBlend = 0;
    bool isPlaying() const { return playing_ && !paused_; }
    /// Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    /// Moves the play position (restarts the sound from there when playing).
    void SetTime(float t);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays a clip once over whatever this source plays, at volume × `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale);

  private:
    bool Owns() const;
    void StartAt(double t);
    void Halt();
    /// The rate the mixer plays at, or 0 for silence.
    double Rate() const;
    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<Mix_Chunk> chunk_;  // what channel_ plays: the clip, or its tail after a seek, at the rate
    bool whole_ = false;                // chunk_ is the whole clip, so the mixer loops it
    std::vector<std::pair<int, std::shared_ptr<Mix_Chunk>>> shots_;  // resampled one-shots, kept while they play
    int channel_ = -1;
    float pitch_ = 1;
    double time_ = 0;
    float volume_ = 1;
    bool mute_ = false;
    bool playing_ = false, paused_ = false, awakePlayed_ = false;
};

template <class C>
void AudioSource::Describe(C& c) {
    c.Property("clip", &AudioSource::clip, &AudioSource::SetClip);
    c.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    c.Property("mute", &AudioSource::mute, &AudioSource::SetMute);
    c.Field("pitch", &AudioSource::pitch_).NotScripted();
    c.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
    c.Field("loop", &AudioSource::loop);
    c.Field("playOnAwake", &AudioSource::playOnAwake);
    c.Field("spatialBlend", &AudioSource::spatialBlend);
    c.Property("isPlaying", &AudioSource::isPlaying);
    c.Property("time", &AudioSource::time, &AudioSource::SetTime);
    c.Method("Play", &AudioSource::Play);
    c.Method("Stop", &AudioSource::Stop);
    c.Method("Pause", &AudioSource::Pause);
    c.Method("UnPause", &AudioSource::UnPause);
    c.Method("PlayOneShot", &AudioSource::PlayOneShot, Defaults(1.f));
}

}  // namespace engine
