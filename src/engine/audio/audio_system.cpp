/*
 * Opens SDL_mixer's output once, on first need, and plays chunks on its channels. Ready does the
 * opening under a mutex and remembers the outcome, falling back to SDL's dummy driver when no
 * device opens. Play goes through Ready, while the destructor and PauseAll do nothing unless the
 * output is open.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

AudioSystem::~AudioSystem() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::Open(const char* driver) {
    // The choice is reset each time so that an earlier silent output does not decide a later one.
    if (driver) {
        // Override priority makes this choice win over the environment variable; resetting the
        // hint lets the variable count again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool AudioSystem::Ready() {
    std::lock_guard lock(openMutex_);
    // A failed opening is remembered too, so it is not tried again on later calls.
    if (tried_) return open_;
    tried_ = true;
    if (silent_) {
        open_ = Open("dummy");
    } else if (!(open_ = Open(nullptr))) {
        // The error is logged before the second attempt, which could overwrite it.
        LogWarning("No sound device ({}): the game runs silent", SDL_GetError());
        fellBack_ = true;
        open_ = Open("dummy");
    }
    if (!open_) {
        LogError("Sound output could not start: {}", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(32);
    Uint16 format = 0;
    // The device may have settled on another rate or channel count than requested, so the real
    // values are read back. 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    frameBytes_ = std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels_);
    return true;
}

int AudioSystem::Play(Mix_Chunk* chunk, bool loop, float volume) {
    if (!chunk || !Ready()) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // The volume can only be set once the mixer has picked the channel. Adding 0.5 rounds to the
    // nearest step.
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
    return ch;
}

void AudioSystem::PauseAll(bool paused) {
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace engine
