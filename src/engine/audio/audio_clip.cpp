/*
 * Decodes sound bytes through SDL_mixer into a chunk that the clip owns, and records the output's
 * format beside it so that length and frame positions can be worked out. The output has to be open
 * first, because the mixer converts to its format while loading. The overload without an audio
 * system takes the one of the current engine.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace engine {

AudioClip::~AudioClip() {
    // The mixer halts any channel still playing the chunk before it frees it.
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Decode(AudioSystem& audio, std::span<const std::uint8_t> bytes,
                                             const std::string& name) {
    if (!audio.Ready()) throw std::runtime_error("no sound output to decode for");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The reader is closed here, not by the mixer: on some data it refuses, the mixer leaves it open.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) throw std::runtime_error(std::string("not a readable sound: ") + Mix_GetError());
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->chunk_ = chunk;
    clip->frequency_ = audio.frequency();
    clip->channels_ = audio.channels();
    clip->frameBytes_ = audio.frameBytes();
    // One sample here is a frame across all channels: 176400 bytes at 4 bytes a frame are 44100
    // samples, or one second at 44100 Hz.
    clip->samples_ = static_cast<int>(chunk->alen / static_cast<Uint32>(clip->frameBytes_));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    Engine* e = Engine::Current();
    if (!e) throw std::runtime_error("no engine runs to decode sound for");
    return Decode(e->Get<AudioSystem>(), bytes, name);
}

float AudioClip::length() const {
    return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.f;
}

}  // namespace engine
