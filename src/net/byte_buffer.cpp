/*
 * Builds and parses byte packets over one vector, in a writer or reader mode that is set at
 * construction and lasts until Close. Typed writes go through PutLittle to Put, which appends;
 * typed reads go through TakeLittle to Take, which copies from readPos_ and advances it. Both
 * check the mode first, and misuse or truncated data throws a runtime_error naming the called
 * member. The bytes carry no type marks, so reads must repeat the order and widths of the writes.
 */
#include "net/byte_buffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "net/byte_order.h"

namespace vantor {

namespace {

[[noreturn]] void Fail(const char* member, std::string_view what) {
    throw std::runtime_error(fmt::format("ByteBuffer.{}: {}", member, what));
}

}  // namespace

ByteBuffer::ByteBuffer() : mode_(Mode::Writer) {}

// Presence decides the mode, not length: an empty but present vector still makes a reader, whose
// first read fails.
ByteBuffer::ByteBuffer(std::optional<std::vector<std::uint8_t>> data)
    : mode_(data ? Mode::Reader : Mode::Writer), bytes_(data ? std::move(*data) : std::vector<std::uint8_t>()) {}

void ByteBuffer::Close() {
    mode_ = Mode::Closed;
    bytes_ = {};
    readPos_ = 0;
}

// Only the mode check has an effect, so a reader or a closed buffer throws here too.
void ByteBuffer::Flush() {
    RequireWriter("Flush");
}

void ByteBuffer::RequireWriter(const char* member) const {
    // Tested before the mode mismatch, so that a closed buffer reports its closing rather than a
    // missing writer.
    if (mode_ == Mode::Closed) Fail(member, "the buffer is closed");
    if (mode_ != Mode::Writer) Fail(member, "no writer: this buffer reads");
}

void ByteBuffer::RequireReader(const char* member) const {
    if (mode_ == Mode::Closed) Fail(member, "the buffer is closed");
    if (mode_ != Mode::Reader) Fail(member, "no reader: this buffer writes");
}

void ByteBuffer::Put(const char* member, const void* bytes, std::size_t n) {
    RequireWriter(member);
    auto p = static_cast<const std::uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + n);
}

void ByteBuffer::Take(const char* member, void* bytes, std::size_t n) {
    RequireReader(member);
    // readPos_ never passes the size, so this subtraction cannot wrap, whereas readPos_ + n could.
    // A failed take leaves the position where it was.
    if (bytes_.size() - readPos_ < n) Fail(member, "end of data");
    std::memcpy(bytes, bytes_.data() + readPos_, n);
    readPos_ += n;
}

template <class U>
void ByteBuffer::PutLittle(const char* member, U v) {
    std::uint8_t out[sizeof(U)];
    Zub::StoreLittle(out, v);
    Put(member, out, sizeof(U));
}

template <class U>
U ByteBuffer::TakeLittle(const char* member) {
    std::uint8_t in[sizeof(U)];
    Take(member, in, sizeof(U));
    return Zub::LoadLittle<U>(in);
}

void ByteBuffer::write_bool(bool v) {
    PutLittle<std::uint8_t>("write_bool", v ? 1 : 0);
}
void ByteBuffer::write_int8(std::int8_t v) {
    PutLittle("write_int8", v);
}
void ByteBuffer::write_uint8(std::uint8_t v) {
    PutLittle("write_uint8", v);
}
void ByteBuffer::write_int16(std::int16_t v) {
    PutLittle("write_int16", v);
}
void ByteBuffer::write_uint16(std::uint16_t v) {
    PutLittle("write_uint16", v);
}
void ByteBuffer::write_int32(std::int32_t v) {
    PutLittle("write_int32", v);
}
void ByteBuffer::write_uint32(std::uint32_t v) {
    PutLittle("write_uint32", v);
}
void ByteBuffer::write_int64(std::int64_t v) {
    PutLittle("write_int64", v);
}
void ByteBuffer::write_uint64(std::uint64_t v) {
    PutLittle("write_uint64", v);
}
void ByteBuffer::write_float(float v) {
    PutLittle("write_float", v);
}
void ByteBuffer::write_double(double v) {
    PutLittle("write_double", v);
}

// "ab" becomes 61 62 00. Text meant for read_string must hold no zero byte of its own, since
// reading stops at the first one.
void ByteBuffer::write_string(std::string_view text) {
    Put("write_string", text.data(), text.size());
    PutLittle<std::uint8_t>("write_string", 0);
}

void ByteBuffer::write_bytes(std::span<const std::uint8_t> data) {
    // Checked before anything is appended, so a refusal leaves the packet unchanged and the cast
    // below keeps its value.
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) Fail("write_bytes", "more bytes than a count can say");
    PutLittle("write_bytes", static_cast<std::int32_t>(data.size()));
    Put("write_bytes", data.data(), data.size());
}

// Any nonzero byte counts as true, not just the 1 that write_bool stores.
bool ByteBuffer::read_bool() {
    return TakeLittle<std::uint8_t>("read_bool") != 0;
}
// The sign is not restored: write_int8(-1) stores FF, which comes back as 255.
std::uint8_t ByteBuffer::read_int8() {
    return TakeLittle<std::uint8_t>("read_int8");
}
std::uint8_t ByteBuffer::read_uint8() {
    return TakeLittle<std::uint8_t>("read_uint8");
}
std::int16_t ByteBuffer::read_int16() {
    return TakeLittle<std::int16_t>("read_int16");
}
std::uint16_t ByteBuffer::read_uint16() {
    return TakeLittle<std::uint16_t>("read_uint16");
}
std::int32_t ByteBuffer::read_int32() {
    return TakeLittle<std::int32_t>("read_int32");
}
std::uint32_t ByteBuffer::read_uint32() {
    return TakeLittle<std::uint32_t>("read_uint32");
}
std::int64_t ByteBuffer::read_int64() {
    return TakeLittle<std::int64_t>("read_int64");
}
std::uint64_t ByteBuffer::read_uint64() {
    return TakeLittle<std::uint64_t>("read_uint64");
}
float ByteBuffer::read_float() {
    return TakeLittle<float>("read_float");
}
double ByteBuffer::read_double() {
    return TakeLittle<double>("read_double");
}

std::string ByteBuffer::read_string() {
    RequireReader("read_string");
    auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(readPos_);
    auto zero = std::find(begin, bytes_.end(), std::uint8_t{0});
    // Thrown before readPos_ moves, so the unterminated bytes can still be read another way.
    if (zero == bytes_.end()) Fail("read_string", "end of data before the terminating zero");
    std::string text(begin, zero);
    // The extra one skips the terminator; an empty string therefore still consumes one byte.
    readPos_ += text.size() + 1;
    return text;
}

std::vector<std::uint8_t> ByteBuffer::read_bytes() {
    const auto count = TakeLittle<std::int32_t>("read_bytes");
    // Must precede the cast to size_t, which would turn -1 into a huge count that the clamp below
    // accepts as all the rest.
    if (count < 0) Fail("read_bytes", "negative count");
    // A count of 10 with 4 bytes left yields those 4 and no error, unlike the fixed-size reads.
    const std::size_t n = std::min(static_cast<std::size_t>(count), bytes_.size() - readPos_);
    std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(readPos_),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(readPos_ + n));
    readPos_ += n;
    return out;
}

std::vector<std::uint8_t> ByteBuffer::ToBytes() {
    RequireWriter("ToBytes");
    // Returns a copy, so writing can go on afterwards without changing what the caller holds.
    return bytes_;
}

void ByteBuffer::print() {
    RequireWriter("print");
    engine::GetLogger().Write(engine::LogType::Log, ByteArrayToHexString(bytes_));
}

std::string ByteBuffer::ByteArrayToHexString(std::span<const std::uint8_t> data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size() * 3);
    for (auto b : data) {
        // High half first: 0x3F gives "3F ".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xF]);
        out.push_back(' ');
    }
    return out;
}

}  // namespace vantor
