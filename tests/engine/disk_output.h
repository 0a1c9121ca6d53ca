#pragma once
// What the mixer wrote, read back: while a DiskOutput lives, a sound output opened by an engine writes its mixed
// samples to a file. The engine must be gone (its output closed) before the samples are read.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

namespace audiotest {

/// A mono 16-bit WAV of a tone.
inline std::vector<std::uint8_t> ToneWav(double seconds, int rate = 22050, double hertz = 440) {
    auto n = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    u32(36 + n * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    tag("data");
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate))));
    return b;
}

class DiskOutput {
  public:
    explicit DiskOutput(const std::string& name)
        : file_(std::filesystem::temp_directory_path() / ("vantor_" + name + "_" + std::to_string(getpid()) + ".raw")) {
        std::filesystem::remove(file_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.string().c_str(), 1);
    }
    ~DiskOutput() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(file_);
    }
    DiskOutput(const DiskOutput&) = delete;
    DiskOutput& operator=(const DiskOutput&) = delete;

    /// The samples of the first channel (the output is 16-bit, `channels` interleaved).
    std::vector<int> Left(int channels = 2) const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int> out;
        const std::size_t step = 2 * static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i + 1 < raw.size(); i += step)
            out.push_back(static_cast<std::int16_t>(raw[i] | raw[i + 1] << 8));
        return out;
    }

  private:
    std::filesystem::path file_;
};

/// The loud part of a recording: where it begins and ends, its peak, and its pitch from the zero crossings.
struct Sound {
    std::size_t begin = 0, end = 0;
    int peak = 0;
    double hertz = 0;
    double seconds(int rate) const { return static_cast<double>(end - begin) / rate; }
};

inline Sound Measure(const std::vector<int>& s, int rate, int threshold = 1000) {
    Sound m;
    bool found = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        m.peak = std::max(m.peak, std::abs(s[i]));
        if (std::abs(s[i]) < threshold) continue;
        if (!found) m.begin = i;
        found = true;
        m.end = i + 1;
    }
    int crossings = 0;
    for (std::size_t i = m.begin + 1; i < m.end; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    if (m.end > m.begin) m.hertz = crossings / 2.0 / m.seconds(rate);
    return m;
}

}  // namespace audiotest
