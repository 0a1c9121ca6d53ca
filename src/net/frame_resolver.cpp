#include "net/frame_resolver.h"

namespace Zub {

FrameCut BytesProtocolResolver::PacketProtocolResolve(std::span<const std::uint8_t> bytes) const {
    FrameCut cut;
    if (bytes.size() < kLengthSize) {
        cut.frameSize = kLengthSize;
        return cut;
    }
    const std::size_t length = (std::size_t{bytes[0]} << 8) | bytes[1];
    // The length is a signed 16-bit number on the wire: a set top bit is no frame at all.
    if (length > kMaxBody) {
        cut.status = FrameCut::Status::Invalid;
        return cut;
    }
    cut.frameSize = length + kLengthSize;
    if (bytes.size() < cut.frameSize) return cut;
    cut.status = FrameCut::Status::Complete;
    cut.bodyOffset = kLengthSize;
    cut.bodySize = length;
    return cut;
}

}  // namespace Zub
