#pragma once
// Little-endian fields of the pack files: fixed-width numbers and counted strings (a 7-bit variable-length byte count,
// lowest group first, then the UTF-8 bytes).
#include <array>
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
    ~PakReader();
    PakReader(const PakReader&) = delete;
    PakReader& operator=(const PakReader&) = delete;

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
    // Records are read through a small window: a listing touches only each record's header, however large the
    // data between them.
    static constexpr std::size_t kWindow = 512;
    std::string name_;
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    std::int64_t windowStart_ = 0;
    std::size_t windowSize_ = 0;
    std::array<std::uint8_t, kWindow> window_{};
};

void WriteU8(std::ostream& out, std::uint8_t v);
void WriteU32(std::ostream& out, std::uint32_t v);
void WriteI32(std::ostream& out, std::int32_t v);
void WriteI64(std::ostream& out, std::int64_t v);
void WriteCountedString(std::ostream& out, std::string_view text);

}  // namespace vantor
