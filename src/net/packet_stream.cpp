/*
 * Keeps a byte array with one cursor, Position, and a content count, Size, which reads, writes and
 * copies share. Reads go through ReadLittle, or String for text, and move Position alone. Pushes
 * end in WriteBytes, which moves Position and Size together. Both paths ask CheckRange before
 * touching a byte, so a refused access throws and leaves the stream as it was. Because reading
 * decodes little-endian and writing encodes big-endian, a number pushed here does not read back as
 * itself.
 */
#include "net/packet_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "net/byte_order.h"
#include "script/function.h"

namespace Zub {

namespace {

[[noreturn]] void Fail(const char* member, std::string_view what) {
    throw std::out_of_range(fmt::format("Zub.PacketStream.{}: {}", member, what));
}

// Runs inside the constructors' initializers, before a negative count could turn into a huge
// std::size_t or be stored as Size.
std::int32_t CheckedLength(const char* member, std::int32_t bytes) {
    if (bytes < 0) Fail(member, "negative length");
    return bytes;
}

}  // namespace

PacketStream::PacketStream(std::int32_t bytes)
    : mBuffer(static_cast<std::size_t>(CheckedLength("PacketStream", bytes))) {}

// Only the sign of `bytes` is checked: a 4-byte buffer with `bytes` 10 is accepted, and Content()
// then throws.
PacketStream::PacketStream(std::span<const std::uint8_t> buffer, std::int32_t bytes)
    : mBuffer(buffer.begin(), buffer.end()), mSize(CheckedLength("PacketStream", bytes)) {}

PacketStream::PacketStream(std::vector<std::uint8_t>&& buffer, std::int32_t bytes)
    : mBuffer(std::move(buffer)), mSize(CheckedLength("PacketStream", bytes)) {}

std::span<const std::uint8_t> PacketStream::Content() const {
    if (static_cast<std::size_t>(mSize) > mBuffer.size()) Fail("Content", "Size passes the end of the array");
    return std::span(mBuffer).first(static_cast<std::size_t>(mSize));
}

void PacketStream::Clear() {
    mPosition = 0;
    mSize = 0;
}

// Position comes along too, whereas the span overload sets it to 0.
void PacketStream::CopyFrom(const PacketStream& other) {
    if (&other == this) return;
    const auto size = static_cast<std::size_t>(other.mSize);
    if (size > other.mBuffer.size()) Fail("CopyFrom", "the source's Size passes the end of its array");
    // The test compares sizes, not array lengths: a cleared stream always gets an array of exactly the content.
    if (mSize < other.mSize) {
        // With Size 0 over a 1024-byte array and a source Size of 10, the array shrinks to 10
        // bytes.
        mBuffer.assign(size, 0);
    } else if (size > mBuffer.size()) {
        Fail("CopyFrom", "the content does not fit the array");
    }
    mSize = other.mSize;
    mPosition = other.mPosition;
    std::copy_n(other.mBuffer.begin(), size, mBuffer.begin());
}

void PacketStream::CopyFrom(std::span<const std::uint8_t> buffer, std::int32_t offset, std::int32_t length) {
    if (offset < 0 || length < 0) Fail("CopyFrom", "negative offset or length");
    // The sum is taken in 64 bits, so two large 32-bit values cannot wrap around and pass.
    if (static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(length) > buffer.size())
        Fail("CopyFrom", "the range passes the end of the source");
    // Compares with the whole source, not with `length`. With Size 4, a 10-byte source, offset 2
    // and length 3, the new array has 10 bytes: three copied, seven zero, and Size becomes 3.
    const bool replace = static_cast<std::uint64_t>(mSize) < buffer.size();
    if (!replace && static_cast<std::size_t>(length) > mBuffer.size())
        Fail("CopyFrom", "the content does not fit the array");
    const auto source = buffer.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    if (replace) {
        // The source may be this stream's own array: take the bytes before replacing it.
        std::vector<std::uint8_t> fresh(buffer.size());
        std::copy(source.begin(), source.end(), fresh.begin());
        mBuffer.swap(fresh);
    } else {
        // The source may overlap this array, which memmove allows and memcpy does not.
        std::memmove(mBuffer.data(), source.data(), source.size());
    }
    mPosition = 0;
    mSize = length;
}

// `body` must not view this stream's own array, since vector::assign forbids a range into itself.
void PacketStream::Assign(std::span<const std::uint8_t> body) {
    mBuffer.assign(body.begin(), body.end());
    mPosition = 0;
    mSize = static_cast<std::int32_t>(body.size());
}

// The limit is the array, not Size, so bytes beyond the content can be read. In an 8-byte array at
// Position 6, Int16 fits (6 + 2 = 8) and Int32 throws (10 > 8). A zero count passes at Position 8
// but not at 9.
std::size_t PacketStream::CheckRange(const char* member, std::int64_t count) const {
    if (count < 0) Fail(member, "negative length");
    if (mPosition < 0) Fail(member, "negative Position");
    if (mPosition + count > static_cast<std::int64_t>(mBuffer.size())) Fail(member, "past the end of the array");
    return static_cast<std::size_t>(mPosition);
}

template <class U>
U PacketStream::ReadLittle(const char* member) {
    const std::size_t at = CheckRange(member, sizeof(U));
    mPosition += static_cast<std::int32_t>(sizeof(U));
    return LoadLittle<U>(mBuffer.data() + at);
}

// Pushing the std::int32_t 1 stores 00 00 00 01; Int32() at that place returns 16777216.
template <class U>
void PacketStream::WriteBig(const char* member, U v) {
    std::uint8_t bytes[sizeof(U)];
    StoreBig(bytes, v);
    WriteBytes(member, bytes);
}

void PacketStream::WriteBytes(const char* member, std::span<const std::uint8_t> data) {
    const std::size_t at = CheckRange(member, static_cast<std::int64_t>(data.size()));
    // Size grows by the full width even when Position was moved back over earlier content, so it
    // can approach the 32-bit limit apart from Position. Testing before the copy keeps a refused
    // write from changing anything.
    if (static_cast<std::int64_t>(mSize) + static_cast<std::int64_t>(data.size()) > INT32_MAX)
        Fail(member, "Size overflows");
    std::memmove(mBuffer.data() + at, data.data(), data.size());
    mPosition += static_cast<std::int32_t>(data.size());
    mSize += static_cast<std::int32_t>(data.size());
}

std::int16_t PacketStream::Int16() {
    return ReadLittle<std::int16_t>("Int16");
}
std::uint16_t PacketStream::UInt16() {
    return ReadLittle<std::uint16_t>("UInt16");
}
std::int32_t PacketStream::Int32() {
    return ReadLittle<std::int32_t>("Int32");
}
std::uint32_t PacketStream::UInt32() {
    return ReadLittle<std::uint32_t>("UInt32");
}
std::int64_t PacketStream::Int64() {
    return ReadLittle<std::int64_t>("Int64");
}
std::uint64_t PacketStream::UInt64() {
    return ReadLittle<std::uint64_t>("UInt64");
}
double PacketStream::Double() {
    return ReadLittle<double>("Double");
}

// CheckRange refuses a negative `len` before the cast below. The bytes are copied without checking
// that they are valid UTF-8.
std::string PacketStream::String(std::int32_t len) {
    const std::size_t at = CheckRange("String", len);
    std::string text(reinterpret_cast<const char*>(mBuffer.data() + at), static_cast<std::size_t>(len));
    mPosition += len;
    return text;
}

void PacketStream::Push(std::int16_t v) {
    WriteBig("Push", v);
}
void PacketStream::Push(std::uint16_t v) {
    WriteBig("Push", v);
}
void PacketStream::Push(std::int32_t v) {
    WriteBig("Push", v);
}
void PacketStream::Push(std::uint32_t v) {
    WriteBig("Push", v);
}
void PacketStream::Push(std::int64_t v) {
    WriteBig("Push", v);
}
void PacketStream::Push(std::uint64_t v) {
    WriteBig("Push", v);
}
void PacketStream::Push(double v) {
    WriteBig("Push", v);
}

void PacketStream::Push(std::string_view text) {
    WriteBytes("Push", {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void PacketStream::Push(std::span<const std::uint8_t> data, std::int32_t bytes) {
    if (bytes < 0) Fail("Push", "negative length");
    if (static_cast<std::size_t>(bytes) > data.size()) Fail("Push", "more bytes than the data holds");
    WriteBytes("Push", data.first(static_cast<std::size_t>(bytes)));
}

// The held type alone picks the width: a script number 5 goes out as the eight bytes of the double
// 5.0, never as an integer.
void PacketStream::PushValue(const script::Value& v) {
    if (const auto* d = std::get_if<double>(&v.v)) return Push(*d);
    if (const auto* i = std::get_if<std::int64_t>(&v.v)) return Push(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&v.v)) return Push(*u);
    if (const auto* text = v.AsString()) return Push(std::string_view(*text));
    throw std::invalid_argument("Push takes a number, a 64-bit integer or a text (or a byte string and a count)");
}

void PacketStream::WriteBuffer(std::span<const std::uint8_t> data) {
    WriteBytes("WriteBuffer", data);
}

}  // namespace Zub
