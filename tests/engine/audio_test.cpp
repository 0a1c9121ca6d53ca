#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string_view>
#include <thread>

#include "disk_output.h"
#include "engine/assets/asset_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

using namespace engine;

namespace {

using audiotest::ToneWav;

struct SilentAudio : ::testing::Test {
    Engine engine;
    void SetUp() override { engine.Get<AudioSystem>().SetSilent(true); }
    AudioSource* MakeSource(double seconds) {
        auto* s = engine.scene().Create("Sound")->AddComponent<AudioSource>();
        s->SetClip(AudioClip::Decode(engine.Get<AudioSystem>(), ToneWav(seconds), "tone"));
        return s;
    }
};

}  // namespace

TEST_F(SilentAudio, ClipsHaveLengthsAndSourcesEnd) {
    auto* src = MakeSource(0.5);
    EXPECT_NEAR(src->clip()->length(), 0.5f, 0.01f);
    EXPECT_TRUE(engine.Get<AudioSystem>().silent());
    EXPECT_FALSE(src->isPlaying());  // made after its object was enabled: nothing to play on awake
    src->Play();
    engine.Frame(0.3);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3f, 0.01f);
    src->Pause();
    engine.Frame(0.3);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3f, 0.01f);
    src->UnPause();
    engine.Frame(0.3);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0.f);

    src->loop = true;
    src->Play();
    engine.Frame(0.4);
    engine.Frame(0.4);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.3f, 0.01f);
    src->SetTime(0.1f);
    EXPECT_NEAR(src->time(), 0.1f, 0.001f);
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

// The play position runs at the pitch, so a source ends when its resampled sound does.
TEST_F(SilentAudio, PitchMovesThePlayPosition) {
    auto* src = MakeSource(0.5);
    src->SetPitch(2);
    src->Play();
    engine.Frame(0.1);
    EXPECT_NEAR(src->time(), 0.2f, 0.01f);
    src->SetPitch(0.5f);  // goes on from where it is
    engine.Frame(0.2);
    EXPECT_NEAR(src->time(), 0.3f, 0.01f);
    src->SetPitch(0);
    engine.Frame(0.2);
    EXPECT_NEAR(src->time(), 0.3f, 0.01f);
    EXPECT_TRUE(src->isPlaying());
    src->SetPitch(4);
    engine.Frame(0.06);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentAudio, BrokenSoundThrowsThroughItsKind) {
    auto* kind = engine.Get<AssetTypes>().ByExtension(".ogg");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->name, "AudioClip");
    std::vector<std::uint8_t> junk(100, 3);
    EXPECT_THROW(kind->decode(junk, "junk"), std::exception);
    // Files that begin like a sound and stop short: the mixer refuses them, and nothing of the reading stays behind.
    using namespace std::literals;
    for (std::string_view cut : {"RIFF"sv, "RIFF\x10\0\0\0WAVEfmt "sv, "OggS"sv, "FF"sv}) {
        const std::vector<std::uint8_t> bytes(cut.begin(), cut.end());
        EXPECT_THROW(kind->decode(bytes, "cut"), std::exception) << cut;
    }
    auto clip = std::dynamic_pointer_cast<AudioClip>(kind->decode(ToneWav(0.25), "tone"));
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
}

// What the mixer wrote at a pitch: the tone an octave up in half the time, or down in twice the time, played on
// the source and as a one-shot over it.
TEST(AudioOutput, PitchResamplesWhatTheMixerPlays) {
    struct Case {
        float pitch;
        bool oneShot;
        double hertz, seconds;
    };
    for (const Case& c : {Case{2, false, 880, 0.1}, Case{0.5f, false, 220, 0.4}, Case{2, true, 880, 0.1}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.oneShot ? " one-shot" : ""));
        audiotest::DiskOutput out("pitch");
        int rate = 0, channels = 0;
        {
            Engine engine;
            auto& audio = engine.Get<AudioSystem>();
            ASSERT_TRUE(audio.Ready());
            rate = audio.frequency();
            channels = audio.channels();
            auto* src = engine.scene().Create("Sound")->AddComponent<AudioSource>();
            auto clip = AudioClip::Decode(audio, ToneWav(0.2), "tone");
            src->SetPitch(c.pitch);
            if (c.oneShot) {
                src->PlayOneShot(clip, 1);
            } else {
                src->SetClip(clip);
                src->Play();
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(c.seconds + 0.3));  // mixed in real time
        }
        auto m = audiotest::Measure(out.Left(channels), rate);
        EXPECT_GT(m.peak, 8000);
        EXPECT_NEAR(m.hertz, c.hertz, c.hertz * 0.03);
        EXPECT_NEAR(m.seconds(rate), c.seconds, 0.01);
    }
}

// The disk output writes the mixed samples to a file: a played tone is really there, and a quiet run is not.
TEST(AudioOutput, DiskDriverRecordsWhatWasPlayed) {
    auto file = std::filesystem::temp_directory_path() / "vantor_audio_disk.raw";
    auto peak = [&](bool play) {
        std::filesystem::remove(file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
        {
            Engine engine;
            auto& audio = engine.Get<AudioSystem>();
            EXPECT_TRUE(audio.Ready());
            EXPECT_FALSE(audio.silent());
            auto* src = engine.scene().Create("Sound")->AddComponent<AudioSource>();
            src->SetClip(AudioClip::Decode(audio, ToneWav(0.2), "tone"));
            if (play) src->Play();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the device mixes in real time
        }
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::ifstream in(file, std::ios::binary);
        std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int best = 0;
        for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
            std::int16_t v = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[i]) |
                                                       static_cast<std::uint8_t>(raw[i + 1]) << 8);
            best = std::max(best, std::abs(static_cast<int>(v)));
        }
        std::filesystem::remove(file);
        return std::pair{raw.size(), best};
    };
    auto [playedBytes, played] = peak(true);
    auto [quietBytes, quiet] = peak(false);
    EXPECT_GT(playedBytes, 10000u);
    EXPECT_GT(played, 8000);
    EXPECT_LT(quiet, 100);
    (void)quietBytes;
}
