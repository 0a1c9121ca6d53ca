/*
 * Plays a clip on a mixer channel while keeping the play position itself, advanced in Update, so
 * playback ends on time even when nothing sounds. Starting, seeking and changing pitch during play
 * all go through StartAt, which halts the old sound, picks a chunk (the whole clip, a tail of it
 * or a resampled copy) and asks the audio system for a channel. The channel number and chunk are
 * kept together, because the mixer can give a finished channel to another sound. One-shots run on
 * channels of their own.
 */
#include "engine/audio/audio_source.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_system.h"

namespace engine {

namespace {

constexpr double kMinRate = 1.0 / 16, kMaxRate = 16;

// Samples made for one play: owned here, and silenced on every channel before they are freed, as the mixer does
// for its own chunks.
struct OwnedChunk {
    std::vector<Uint8> bytes;
    Mix_Chunk chunk{};
    // This body runs before the byte vector is freed, so no channel is left reading released
    // samples.
    ~OwnedChunk() {
        if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) return;  // the output closed, and with it every channel
        for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ++ch)
            if (Mix_GetChunk(ch) == &chunk) Mix_HaltChannel(ch);
    }
};

// The clip's frames from `from` on, played at `rate` by linear interpolation between neighbouring frames. Null when
// the output's samples are not 16-bit.
std::shared_ptr<Mix_Chunk> Resampled(const AudioClip& clip, Uint32 from, double rate) {
    const int channels = std::max(1, clip.channels());
    // The interpolation below reads and writes 16-bit values, so a frame has to be exactly two
    // bytes per channel.
    if (clip.frameBytes() != channels * 2) return nullptr;
    const Mix_Chunk* whole = clip.chunk();
    const std::size_t frames = whole->alen / static_cast<Uint32>(clip.frameBytes());
    if (from >= frames) return nullptr;
    const std::size_t in = frames - from;
    // Positions run from 0 to in - 1 in steps of rate: 5 frames at rate 2 give 3 (0, 2, 4), and at
    // rate 0.5 they give 9. The check above keeps in at 1 or more, so in - 1 cannot wrap.
    const auto out = static_cast<std::size_t>(static_cast<double>(in - 1) / rate) + 1;
    auto owned = std::make_shared<OwnedChunk>();
    owned->bytes.resize(out * static_cast<std::size_t>(clip.frameBytes()));
    const Uint8* src = whole->abuf + static_cast<std::size_t>(from) * static_cast<std::size_t>(clip.frameBytes());
    auto sample = [&](std::size_t frame, int c) {
        Sint16 v;
        std::memcpy(&v, src + (frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2, 2);
        return static_cast<double>(v);
    };
    Uint8* dst = owned->bytes.data();
    for (std::size_t i = 0; i < out; ++i) {
        const double at = static_cast<double>(i) * rate;
        const auto k = std::min(static_cast<std::size_t>(at), in - 1);
        const auto next = std::min(k + 1, in - 1);
        // The fraction weighs the two neighbours: at rate 1.5, output frame 1 lies at 1.5 and is
        // half of frame 1 and half of frame 2. On the last frame the neighbour is the frame
        // itself.
        const double f = at - static_cast<double>(k);
        for (int c = 0; c < channels; ++c) {
            auto v = static_cast<Sint16>(std::lround(sample(k, c) * (1 - f) + sample(next, c) * f));
            std::memcpy(dst, &v, 2);
            dst += 2;
        }
    }
    owned->chunk.allocated = 0;
    owned->chunk.abuf = owned->bytes.data();
    owned->chunk.alen = static_cast<Uint32>(owned->bytes.size());
    owned->chunk.volume = MIX_MAX_VOLUME;
    // The returned pointer addresses the chunk but shares ownership of the whole OwnedChunk, so
    // the samples live as long as the chunk is held.
    return {owned, &owned->chunk};
}

}  // namespace

AudioSource::~AudioSource() {
    Halt();
}

void AudioSource::OnEnable() {
    if (playOnAwake && !awakePlayed_ && clip_) Play();
    // Set even when nothing was played, so only the first enable can start the clip by itself.
    awakePlayed_ = true;
}

void AudioSource::OnDisable() {
    Stop();
}

// The chunk is compared because the channel may since have been given to another sound. A paused
// channel still counts as playing to the mixer.
bool AudioSource::Owns() const {
    return channel_ >= 0 && chunk_ && Mix_GetChunk(channel_) == chunk_.get() && Mix_Playing(channel_);
}

// The channel is halted before the chunk is released, since the mixer reads the chunk's memory
// while it plays.
void AudioSource::Halt() {
    if (Owns()) Mix_HaltChannel(channel_);
    channel_ = -1;
    chunk_.reset();
}

// A pitch of 0.01 is raised to 0.0625 and 20 is lowered to 16; zero and below give 0, which the
// callers treat as silence.
double AudioSource::Rate() const {
    return pitch_ > 0 ? std::clamp(static_cast<double>(pitch_), kMinRate, kMaxRate) : 0.0;
}

void AudioSource::StartAt(double t) {
    Halt();
    // Time and state are set before the early return below, so a source without sound output still
    // counts as playing and Update can end it.
    time_ = t;
    playing_ = true;
    paused_ = false;
    whole_ = false;
    auto& audio = engine().Get<AudioSystem>();
    const double rate = Rate();
    if (!clip_ || !clip_->chunk() || !audio.Ready() || rate == 0) return;
    Mix_Chunk* whole = clip_->chunk();
    auto frame = static_cast<Uint32>(clip_->frameBytes());
    // Rounding to a frame before multiplying keeps the offset on a frame boundary: 0.5 s at 44100
    // Hz and 4 bytes a frame skips 22050 frames, or 88200 bytes.
    auto skip = std::min(static_cast<Uint32>(t * clip_->frequency()) * frame, whole->alen);
    if (rate != 1) {
        chunk_ = Resampled(*clip_, skip / frame, rate);
        whole_ = skip == 0;
    } else if (skip == 0) {
        chunk_ = std::shared_ptr<Mix_Chunk>(whole, [](Mix_Chunk*) {});  // the clip owns it
        whole_ = true;
    } else if (Mix_Chunk* tail = Mix_QuickLoad_RAW(whole->abuf + skip, whole->alen - skip)) {
        // A chunk over the clip's own samples from the position on; it owns nothing.
        chunk_ = std::shared_ptr<Mix_Chunk>(tail, Mix_FreeChunk);
    }
    if (!chunk_) return;
    // The mixer loops only a chunk that starts at the beginning; looping a tail would repeat just
    // the tail, so Update restarts that case.
    channel_ = audio.Play(chunk_.get(), loop && whole_, mute_ ? 0.f : volume_);
}

void AudioSource::SetPitch(float p) {
    if (p == pitch_) return;
    pitch_ = p;
    // The position is in clip seconds, not in seconds heard, so it stays valid at the new rate.
    if (playing_ && !paused_) StartAt(time_);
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
    // Stopping comes first because the chunk may point into the old clip's samples, which may be
    // freed once the clip is replaced.
    Stop();
    clip_ = std::move(c);
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.f, 1.f);
    if (Owns()) Mix_Volume(channel_, static_cast<int>((mute_ ? 0.f : volume_) * MIX_MAX_VOLUME + 0.5f));
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    // Applies the kept volume again, so unmuting brings back the earlier level.
    SetVolume(volume_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || !c->chunk()) return;
    auto& audio = engine().Get<AudioSystem>();
    const double rate = Rate();
    if (rate == 0 || !audio.Ready()) return;
    const float volume = mute_ ? 0.f : volume_ * volumeScale;
    if (rate == 1) {
        audio.Play(c->chunk(), false, volume);
        return;
    }
    // One-shots that have ended are dropped here, when the next resampled one is about to be made.
    // At rate 1 the clip's own chunk is played and nothing is stored.
    std::erase_if(shots_,
                  [](const auto& s) { return Mix_GetChunk(s.first) != s.second.get() || !Mix_Playing(s.first); });
    auto chunk = Resampled(*c, 0, rate);
    if (!chunk) return;
    int ch = audio.Play(chunk.get(), false, volume);
    if (ch >= 0) shots_.emplace_back(ch, std::move(chunk));
}

void AudioSource::Update() {
    if (!playing_ || paused_) return;
    // Scaled by the rate, so at pitch 2 half a second of real time moves the position by one
    // second of the clip; at rate 0 it stands still.
    time_ += engine().time().unscaledDeltaTime * Rate();
    double len = clip_ ? clip_->length() : 0;
    if (time_ < len) return;
    if (loop && len > 0) {
        // Keeps the overshoot: with a 2 s clip, 2.03 becomes 0.03. While the mixer is looping the
        // whole clip, only this number wraps.
        time_ = std::fmod(time_, len);
        // A loop started from a seek played only the tail: go round from the start.
        if (!Owns() || !whole_) StartAt(time_);
        return;
    }
    Stop();
}

}  // namespace engine
