#pragma once
// Cutting game frames out of received bytes. A game frame is a 16-bit big-endian body length (not counting
// itself, 0 to 32767) followed by the body.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace Zub {

/// What a resolver found at the start of the stored bytes.
struct FrameCut {
    enum class Status { Complete, Incomplete, Invalid };
    Status status = Status::Incomplete;
    /// Complete: the body's place in the bytes.
    std::size_t bodyOffset = 0;
    std::size_t bodySize = 0;
    /// Complete: the whole frame's size. Incomplete: how many bytes must be stored before it is worth asking again.
    std::size_t frameSize = 0;
};

/// Where one frame body lies in a run of received bytes.
struct BodyAt {
    std::uint32_t begin;
    std::uint32_t size;
};

/// Splits a byte stream into frames; one resolver serves one connection, on its receiving thread.
class IProtocolResolver {
  public:
    virtual ~IProtocolResolver() = default;
    /// Looks at the oldest stored bytes; never needs more than the frame in question.
    virtual FrameCut PacketProtocolResolve(std::span<const std::uint8_t> bytes) const = 0;
};

/// The game frame: a big-endian length that is read as a signed 16-bit number, then the body. The scripts can make
/// one to hand to the network manager's Connect.
class BytesProtocolResolver final : public engine::Object, public IProtocolResolver {
    VANTOR_CLASS(BytesProtocolResolver, engine::Object, "Zub.BytesProtocolResolver")

  public:
    /// The length field's size.
    static constexpr std::size_t kLengthSize = 2;
    /// The largest body a frame can carry.
    static constexpr std::size_t kMaxBody = 0x7FFF;

    FrameCut PacketProtocolResolve(std::span<const std::uint8_t> bytes) const override { return Cut(bytes); }
    /// The same, for callers that know the resolver's type and may inline it.
    static FrameCut Cut(std::span<const std::uint8_t> bytes) {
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
};

/// The convention that the scripts follow inside a body: a 2-byte message id, then the payload. No host code reads it.
struct ClientCommon {
    static constexpr int HEADER_SIZE = 4;
    static constexpr int BODY_LENGTH_SIZE = 2;
    static constexpr int ID_SIZE = 2;
};

/// A message that knows its own identifier, the first two bytes of a body by that convention.
class IProtocol {
  public:
    virtual ~IProtocol() = default;
    virtual std::uint16_t Id() const = 0;
};

/// The echo message of that convention. The game builds its messages in the scripts; no host code makes this one.
struct EchoPacket final : IProtocol {
    std::int32_t Arg1 = 0;
    std::string Arg2;
    std::vector<std::int32_t> Args;
    std::uint16_t Id() const override { return 1; }
};

template <class C>
void BytesProtocolResolver::Describe(C& c) {
    c.template Constructor<>();
}

}  // namespace Zub
