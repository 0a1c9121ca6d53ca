#pragma once
// A sound decoded into the output's format (WAV or Ogg Vorbis), ready to mix.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"

struct Mix_Chunk;

namespace engine {

class AudioSystem;

class AudioClip : public Object {
    VANTOR_CLASS(AudioClip, Object, "Engine.AudioClip")

  public:
    AudioClip() = default;
    ~AudioClip() override;
    /// Decodes WAV or Ogg bytes for `audio`'s output; throws with the fault on a broken file.
    static std::shared_ptr<AudioClip> Decode(AudioSystem& audio, std::span<const std::uint8_t> bytes,
                                             const std::string& name);
    /// The same for the running engine's output (asset loads).
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, const std::string& name);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    /// Seconds.
    float length() const;
    int samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    Mix_Chunk* chunk() const { return chunk_; }
    /// Bytes of one sample frame in the chunk.
    int frameBytes() const { return frameBytes_; }

  private:
    std::string name_;
    Mix_Chunk* chunk_ = nullptr;
    int samples_ = 0, frequency_ = 0, channels_ = 0, frameBytes_ = 4;
};

template <class C>
void AudioClip::Describe(C& c) {
    c.Property("name", &AudioClip::name, &AudioClip::SetName);
    c.Property("length", &AudioClip::length);
    c.Property("samples", &AudioClip::samples);
    c.Property("frequency", &AudioClip::frequency);
    c.Property("channels", &AudioClip::channels);
}

}  // namespace engine
