#pragma once
// A packet builder or reader for the scripts: little-endian numbers, strings ended by one zero byte, byte arrays
// preceded by a 32-bit length. One made empty is a writer that grows; one made over bytes is a reader of them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace vantor {

class ByteBuffer : public engine::Object {
    VANTOR_CLASS(ByteBuffer, engine::Object, "ByteBuffer")

  public:
    /// An empty writer.
    ByteBuffer();
    /// A reader over a copy of `data`; without data (nil, for a script), an empty writer.
    explicit ByteBuffer(std::optional<std::vector<std::uint8_t>> data);

    /// Ends the buffer: every later operation is an error.
    void Close();
    /// Nothing is buffered beyond the bytes themselves; kept for the scripts.
    void Flush();

    void write_bool(bool v);
    void write_int8(std::int8_t v);
    void write_uint8(std::uint8_t v);
    void WriteByte(std::uint8_t v) { write_uint8(v); }
    void write_int16(std::int16_t v);
    void write_uint16(std::uint16_t v);
    void WriteShort(std::uint16_t v) { write_uint16(v); }
    void write_int32(std::int32_t v);
    void WriteInt(std::int32_t v) { write_int32(v); }
    void write_uint32(std::uint32_t v);
    void write_int64(std::int64_t v);
    void WriteLong(std::int64_t v) { write_int64(v); }
    void write_uint64(std::uint64_t v);
    void write_float(float v);
    void WriteFloat(float v) { write_float(v); }
    void write_double(double v);
    void WriteDouble(double v) { write_double(v); }
    /// The text's UTF-8 bytes, then one zero byte.
    void write_string(std::string_view text);
    void WriteString(std::string_view text) { write_string(text); }
    /// A signed 32-bit byte count, then the bytes.
    void write_bytes(std::span<const std::uint8_t> data);
    void WriteBytes(std::span<const std::uint8_t> data) { write_bytes(data); }
    void WriteBuffer(std::span<const std::uint8_t> data) { write_bytes(data); }

    bool read_bool();
    /// One byte, 0 to 255 (as the scripts have always received it).
    std::uint8_t read_int8();
    std::uint8_t read_uint8();
    std::uint8_t ReadByte() { return read_uint8(); }
    std::int16_t read_int16();
    /// A 16-bit value returned unsigned.
    std::uint16_t ReadShort() { return read_uint16(); }
    std::uint16_t read_uint16();
    std::int32_t read_int32();
    std::int32_t ReadInt() { return read_int32(); }
    std::uint32_t read_uint32();
    std::int64_t read_int64();
    std::int64_t ReadLong() { return read_int64(); }
    std::uint64_t read_uint64();
    float read_float();
    float ReadFloat() { return read_float(); }
    double read_double();
    double ReadDouble() { return read_double(); }
    /// Bytes up to the next zero byte (consumed, not returned); no zero before the end is an error.
    std::string read_string();
    std::string ReadString() { return read_string(); }
    /// A signed 32-bit count, then that many bytes (fewer when the data ends first).
    std::vector<std::uint8_t> read_bytes();
    std::vector<std::uint8_t> ReadBytes() { return read_bytes(); }
    std::vector<std::uint8_t> ReadBuffer() { return read_bytes(); }

    /// Every byte written so far.
    std::vector<std::uint8_t> ToBytes();
    /// Writes the bytes written so far, as hexadecimal, to the log.
    void print();
    /// Each byte as two upper-case hexadecimal digits and one blank, the last blank included.
    static std::string ByteArrayToHexString(std::span<const std::uint8_t> data);

  private:
    enum class Mode { Writer, Reader, Closed };
    void Put(const char* member, const void* bytes, std::size_t n);
    void Take(const char* member, void* bytes, std::size_t n);
    template <class U>
    void PutLittle(const char* member, U v);
    template <class U>
    U TakeLittle(const char* member);
    void RequireWriter(const char* member) const;
    void RequireReader(const char* member) const;

    Mode mode_;
    std::vector<std::uint8_t> bytes_;
    std::size_t readPos_ = 0;
};

template <class C>
void ByteBuffer::Describe(C& c) {
    c.template Constructor<>();
    c.template Constructor<std::optional<std::vector<std::uint8_t>>>();
    c.Method("Close", &ByteBuffer::Close);
    c.Method("Flush", &ByteBuffer::Flush);
    c.Method("write_bool", &ByteBuffer::write_bool);
    c.Method("write_int8", &ByteBuffer::write_int8);
    c.Method("write_uint8", &ByteBuffer::write_uint8);
    c.Method("WriteByte", &ByteBuffer::WriteByte);
    c.Method("write_int16", &ByteBuffer::write_int16);
    c.Method("write_uint16", &ByteBuffer::write_uint16);
    c.Method("WriteShort", &ByteBuffer::WriteShort);
    c.Method("write_int32", &ByteBuffer::write_int32);
    c.Method("WriteInt", &ByteBuffer::WriteInt);
    c.Method("write_uint32", &ByteBuffer::write_uint32);
    c.Method("write_int64", &ByteBuffer::write_int64);
    c.Method("WriteLong", &ByteBuffer::WriteLong);
    c.Method("write_uint64", &ByteBuffer::write_uint64);
    c.Method("write_float", &ByteBuffer::write_float);
    c.Method("WriteFloat", &ByteBuffer::WriteFloat);
    c.Method("write_double", &ByteBuffer::write_double);
    c.Method("WriteDouble", &ByteBuffer::WriteDouble);
    c.Method("write_string", &ByteBuffer::write_string);
    c.Method("WriteString", &ByteBuffer::WriteString);
    c.Method("write_bytes", &ByteBuffer::write_bytes);
    c.Method("WriteBytes", &ByteBuffer::WriteBytes);
    c.Method("WriteBuffer", &ByteBuffer::WriteBuffer);
    c.Method("read_bool", &ByteBuffer::read_bool);
    c.Method("read_int8", &ByteBuffer::read_int8);
    c.Method("read_uint8", &ByteBuffer::read_uint8);
    c.Method("ReadByte", &ByteBuffer::ReadByte);
    c.Method("read_int16", &ByteBuffer::read_int16);
    c.Method("ReadShort", &ByteBuffer::ReadShort);
    c.Method("read_uint16", &ByteBuffer::read_uint16);
    c.Method("read_int32", &ByteBuffer::read_int32);
    c.Method("ReadInt", &ByteBuffer::ReadInt);
    c.Method("read_uint32", &ByteBuffer::read_uint32);
    c.Method("read_int64", &ByteBuffer::read_int64);
    c.Method("ReadLong", &ByteBuffer::ReadLong);
    c.Method("read_uint64", &ByteBuffer::read_uint64);
    c.Method("read_float", &ByteBuffer::read_float);
    c.Method("ReadFloat", &ByteBuffer::ReadFloat);
    c.Method("read_double", &ByteBuffer::read_double);
    c.Method("ReadDouble", &ByteBuffer::ReadDouble);
    c.Method("read_string", &ByteBuffer::read_string);
    c.Method("ReadString", &ByteBuffer::ReadString);
    c.Method("read_bytes", &ByteBuffer::read_bytes);
    c.Method("ReadBytes", &ByteBuffer::ReadBytes);
    c.Method("ReadBuffer", &ByteBuffer::ReadBuffer);
    c.Method("ToBytes", &ByteBuffer::ToBytes);
    c.Method("print", &ByteBuffer::print);
    c.Static("ByteArrayToHexString", &ByteBuffer::ByteArrayToHexString);
}

}  // namespace vantor
