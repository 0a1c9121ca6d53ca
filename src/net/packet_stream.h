#pragma once
// The packet of the game connection: a byte array with a position and a size. Scripts fill one to build a whole
// outgoing frame and read each received frame body from one; byte HTTP bodies and byte assets travel in them too.
//
// Readers decode little-endian, writers encode big-endian: the game's scripts and servers rely on that pair.
// Every access is checked against the array, whatever Position and Size a script has set.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace script {
struct Value;
}

namespace Zub {

class PacketStream : public engine::Object {
    VANTOR_CLASS(PacketStream, engine::Object, "Zub.PacketStream")

  public:
    /// A zeroed array of `bytes` bytes, position 0, size 0.
    explicit PacketStream(std::int32_t bytes);
    /// A copy of `buffer` as the array, position 0, size `bytes`.
    PacketStream(std::span<const std::uint8_t> buffer, std::int32_t bytes);
    /// Takes `buffer` itself as the array, position 0, size `bytes`.
    PacketStream(std::vector<std::uint8_t>&& buffer, std::int32_t bytes);

    /// The whole array.
    std::span<const std::uint8_t> Buffer() const { return mBuffer; }
    /// The index of the next read or write.
    std::int32_t Position() const { return mPosition; }
    /// Moves the index of the next read or write; any value is taken, and accesses are checked.
    void SetPosition(std::int32_t position) { mPosition = position; }
    /// The count of content bytes (the first Size bytes of the array).
    std::int32_t Size() const { return mSize; }
    /// The content: the first Size bytes of the array (an error when Size passes the array).
    std::span<const std::uint8_t> Content() const;

    /// Position 0, size 0; the array and its bytes stay.
    void Clear();
    /// Takes the other stream's content, position and size; the array is replaced only when this Size is smaller.
    void CopyFrom(const PacketStream& other);
    /// Takes `length` bytes of `buffer` from `offset`; position 0, size `length`.
    void CopyFrom(std::span<const std::uint8_t> buffer, std::int32_t offset, std::int32_t length);
    /// Takes `body` as the whole content (the hand-off's copy of a frame body).
    void Assign(std::span<const std::uint8_t> body);

    std::int16_t Int16();
    std::uint16_t UInt16();
    std::int32_t Int32();
    std::uint32_t UInt32();
    std::int64_t Int64();
    std::uint64_t UInt64();
    double Double();
    /// `len` bytes at Position as UTF-8 text.
    std::string String(std::int32_t len);
    /// The whole array, not only the content.
    std::span<const std::uint8_t> ReadBuffer() const { return mBuffer; }

    /// Writers: big-endian at Position; Position and Size advance by the width.
    void Push(std::int16_t v);
    void Push(std::uint16_t v);
    void Push(std::int32_t v);
    void Push(std::uint32_t v);
    void Push(std::int64_t v);
    void Push(std::uint64_t v);
    void Push(double v);
    /// The text's UTF-8 bytes, without length or terminator.
    void Push(std::string_view text);
    /// The first `bytes` bytes of `data`.
    void Push(std::span<const std::uint8_t> data, std::int32_t bytes);
    void WriteInt16(std::int16_t v) { Push(v); }
    void WriteUInt16(std::uint16_t v) { Push(v); }
    void WriteInt32(std::int32_t v) { Push(v); }
    void WriteUInt32(std::uint32_t v) { Push(v); }
    /// All bytes of `data` at Position.
    void WriteBuffer(std::span<const std::uint8_t> data);
    /// A script's Push of one value, by its Lua type: a number pushes a double, a signed or unsigned 64-bit
    /// integer 8 bytes of its own kind, a text its bytes; anything else is an error.
    void PushValue(const script::Value& v);

  private:
    std::size_t CheckRange(const char* member, std::int64_t count) const;
    template <class U>
    U ReadLittle(const char* member);
    template <class U>
    void WriteBig(const char* member, U v);
    void WriteBytes(const char* member, std::span<const std::uint8_t> data);

    std::vector<std::uint8_t> mBuffer;
    std::int32_t mPosition = 0;
    std::int32_t mSize = 0;
};

template <class C>
void PacketStream::Describe(C& c) {
    c.template Constructor<std::int32_t>();
    c.template Constructor<std::span<const std::uint8_t>, std::int32_t>();
    c.Method("Clear", &PacketStream::Clear);
    c.Method("CopyFrom", static_cast<void (PacketStream::*)(const PacketStream&)>(&PacketStream::CopyFrom));
    c.Method("CopyFrom", static_cast<void (PacketStream::*)(std::span<const std::uint8_t>, std::int32_t, std::int32_t)>(
                             &PacketStream::CopyFrom));
    c.Method("ReadBuffer", &PacketStream::ReadBuffer);
    c.Method("Int16", &PacketStream::Int16);
    c.Method("UInt16", &PacketStream::UInt16);
    c.Method("Int32", &PacketStream::Int32);
    c.Method("UInt32", &PacketStream::UInt32);
    c.Method("Int64", &PacketStream::Int64);
    c.Method("UInt64", &PacketStream::UInt64);
    c.Method("Double", &PacketStream::Double);
    c.Method("String", &PacketStream::String);
    // One value is pushed by its Lua type (a number would pass for a 64-bit integer, and one for a number);
    // 16- and 32-bit integers go through Write*.
    c.Method("Push",
             static_cast<void (PacketStream::*)(std::span<const std::uint8_t>, std::int32_t)>(&PacketStream::Push));
    c.Method("Push", &PacketStream::PushValue);
    c.Method("WriteInt16", &PacketStream::WriteInt16);
    c.Method("WriteUInt16", &PacketStream::WriteUInt16);
    c.Method("WriteInt32", &PacketStream::WriteInt32);
    c.Method("WriteUInt32", &PacketStream::WriteUInt32);
    c.Method("WriteBuffer", &PacketStream::WriteBuffer);
    c.Property("Buffer", &PacketStream::Buffer);
    c.Property("Position", &PacketStream::Position, &PacketStream::SetPosition);
    c.Property("Size", &PacketStream::Size);
}

}  // namespace Zub
