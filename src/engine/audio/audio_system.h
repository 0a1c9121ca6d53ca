#pragma once
// The sound output: SDL2_mixer on the platform's device. Without a device (or when told to be silent) it mixes
// into SDL's dummy output, so clips still decode and have lengths and sources still keep time and end.
// `SDL_AUDIODRIVER=disk` writes what was played to a file (SDL_DISKAUDIOFILE).
#include <cstdint>
#include <mutex>

#include "engine/core/engine.h"

struct Mix_Chunk;

namespace engine {

class AudioSystem : public Service {
  public:
    explicit AudioSystem(Engine&) {}
    ~AudioSystem() override;
    /// Asks for no sound device (headless runs); takes effect when the output is first opened.
    void SetSilent(bool silent) { silent_ = silent; }
    /// Opens the output on first use (any thread); false when not even the silent output could open.
    bool Ready();
    /// Whether nothing is heard (silent by request, or no device).
    bool silent() const { return silent_ || fellBack_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Bytes of one sample frame (all channels).
    int frameBytes() const { return frameBytes_; }
    /// Starts a chunk on a free channel; -1 when none is free or there is no output.
    int Play(Mix_Chunk* chunk, bool loop, float volume);
    /// Sound that follows `Pause` of the whole game (the application is paused).
    void PauseAll(bool paused);

  private:
    bool Open(const char* driver);
    std::mutex openMutex_;  // asset loads may decode on worker threads
    bool tried_ = false, open_ = false, silent_ = false, fellBack_ = false;
    int frequency_ = 44100, channels_ = 2, frameBytes_ = 4;
};

}  // namespace engine
