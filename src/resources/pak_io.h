#pragma once
// Little-endian fields of the pack files: fixed-width numbers and counted strings (a 7-bit variable-length byte count,
// lowest group first, then the UTF-8 bytes).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace vantor {

/// Reads a pack file read-only; every read is checked against the file's size, so no field can make it read past
/// the end or allocate more than the file holds. Errors are PakError naming the file and the position.
class PakReader {
  public:
    explicit PakReader(const std::filesystem::path& path);

    std::int64_t Size() const { return size_; }
    std::int64_t Position() const { return position_; }
    void Seek(std::int64_t position);

    std::uint8_t ReadU8();
    std::uint32_t ReadU32();
    std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }
    std::int64_t ReadI64();
    std::string ReadCountedString();
    /// Fills the whole span from the current position.
    void Read(std::span<std::uint8_t> out);
    /// Copies `count` bytes from the current position to a stream, in pieces.
    void CopyTo(std::ostream& out, std::int64_t count);

    /// An error that names the file and the current position.
    [[noreturn]] void Fail(std::string_view what) const;

  private:
    std::string name_;
    std::ifstream in_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

void WriteU8(std::ostream& out, std::uint8_t v);
void WriteU32(std::ostream& out, std::uint32_t v);
void WriteI32(std::ostream& out, std::int32_t v);
void WriteI64(std::ostream& out, std::int64_t v);
void WriteCountedString(std::ostream& out, std::string_view text);

}  // namespace vantor
