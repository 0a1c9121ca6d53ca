#pragma once
// The readers of packs and bundles read files: each input is written to one scratch file of the process, in a
// scratch folder that the fuzzer removes when it ends.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantor::fuzz {

/// This process's scratch folder, made on first use.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("vantor-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return d;
    }();
    return dir;
}

/// Writes the input to `name` in the scratch folder and returns its path.
inline std::filesystem::path WriteInput(const std::uint8_t* data, std::size_t size, const char* name) {
    auto path = ScratchFolder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace vantor::fuzz
