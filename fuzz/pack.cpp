// Pack files as a stranger could write them: the listing, each record's data, and extraction, which must never
// write outside its folder.
#include <filesystem>

#include "engine/core/log.h"
#include "fuzz_file.h"
#include "resources/upak.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::GetLogger().SetEcho(false), true);
    (void)quiet;
    const auto& scratch = fuzz::ScratchFolder();
    const auto path = fuzz::WriteInput(data, size, "in.pak");
    const auto out = scratch / "out" / "deep";
    std::filesystem::create_directories(scratch / "out");
    try {
        UPak pak = UPak::CreateFromFile(path);
        for (const auto& e : pak.GetAllEntries()) (void)pak.LoadFile(e.filename);
        pak.SaveToDirectory(out);
    } catch (const std::exception&) {
        // A broken pack is an error to the caller; only a crash or a write outside the folder is a fault.
    }
    for (const auto& entry : std::filesystem::directory_iterator(scratch))
        if (entry.path().filename() != "in.pak" && entry.path().filename() != "out") __builtin_trap();
    for (const auto& entry : std::filesystem::directory_iterator(scratch / "out"))
        if (entry.path().filename() != "deep") __builtin_trap();
    std::filesystem::remove_all(scratch / "out");
    return 0;
}
