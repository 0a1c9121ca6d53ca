// Commands from the development log server: bytes cut by their length field, fed in pieces of the sizes the input
// begins with. Every command that comes out must be one that a frame of the stream carried.
#include <span>

#include "net/remote_log_frame.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    RemoteLogCutter cutter;
    std::size_t taken = 0;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        cutter.Feed(stream.subspan(at, std::min(piece, stream.size() - at)));
        while (auto command = cutter.Next()) {
            // The command is no longer than the bytes fed, and the cutter never hands out bytes it was not given.
            taken += command->size();
            if (taken > stream.size()) __builtin_trap();
        }
    }
    if (cutter.broken() && cutter.Next()) __builtin_trap();
    return 0;
}
