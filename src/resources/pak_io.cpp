/*
 * Reads and writes the little-endian fields that packs are built from. PakReader keeps its own
 * cursor: Seek only sets it, and the typed readers and CopyTo go through Read, which checks the
 * bounds, serves small fields from a window buffer and moves the cursor on. Read failures are
 * thrown through Fail with the cursor's offset. The Write functions put the same layout on a
 * stream and leave checking the stream's state to the caller.
 */
#include "resources/pak_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "resources/pak_error.h"

namespace vantor {

PakReader::PakReader(const std::filesystem::path& path) : name_(path.string()) {
    fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw PakError(name_ + ": cannot open the pack");
    struct stat st {};
    // The destructor does not run for a constructor that throws, so this path closes the
    // descriptor itself.
    if (::fstat(fd_, &st) != 0 || st.st_size < 0) {
        ::close(fd_);
        throw PakError(name_ + ": cannot read the pack's size");
    }
    size_ = static_cast<std::int64_t>(st.st_size);
}

PakReader::~PakReader() {
    if (fd_ >= 0) ::close(fd_);
}

void PakReader::Fail(std::string_view what) const {
    throw PakError(name_ + ": " + std::string(what) + " at offset " + std::to_string(position_));
}

void PakReader::Seek(std::int64_t position) {
    // Not checked here; a position outside the file is caught by the next read.
    position_ = position;
}

void PakReader::Read(std::span<std::uint8_t> out) {
    // Subtracting avoids overflow: in a pack of 100 bytes at position 98, a 4-byte read fails
    // because 4 > 2.
    if (position_ < 0 || static_cast<std::int64_t>(out.size()) > size_ - position_) Fail("the pack is cut short");
    std::size_t done = 0;
    while (done < out.size()) {
        auto at = position_ + static_cast<std::int64_t>(done);
        // A field can straddle the window: 8 bytes at 508 with a window over 0 to 511 take 4 from
        // it, then a refill at 512 gives the other 4.
        if (at >= windowStart_ && at < windowStart_ + static_cast<std::int64_t>(windowSize_)) {
            auto from = static_cast<std::size_t>(at - windowStart_);
            auto n = std::min(windowSize_ - from, out.size() - done);
            std::memcpy(out.data() + done, window_.data() + from, n);
            done += n;
            continue;
        }
        auto left = out.size() - done;
        if (left >= kWindow) {  // large reads go straight to their destination
            auto got = ::pread(fd_, out.data() + done, left, static_cast<off_t>(at));
            if (got <= 0) Fail("read error");
            done += static_cast<std::size_t>(got);
            continue;
        }
        auto got = ::pread(fd_, window_.data(), kWindow, static_cast<off_t>(at));
        if (got <= 0) Fail("read error");
        windowStart_ = at;
        windowSize_ = static_cast<std::size_t>(got);
    }
    // Moved only after success, so the failures above name the start of the field.
    position_ += static_cast<std::int64_t>(out.size());
}

std::uint8_t PakReader::ReadU8() {
    std::uint8_t b = 0;
    Read({&b, 1});
    return b;
}

std::uint32_t PakReader::ReadU32() {
    std::array<std::uint8_t, 4> b{};
    Read(b);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

std::int64_t PakReader::ReadI64() {
    std::array<std::uint8_t, 8> b{};
    Read(b);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[static_cast<std::size_t>(i)];
    return static_cast<std::int64_t>(v);
}

std::string PakReader::ReadCountedString() {
    std::uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        // Five groups of 7 bits at most. 300 is stored as AC 02: 0x2C + (2 << 7) = 44 + 256.
        if (shift > 28) Fail("a string length is malformed");
        auto b = ReadU8();
        length |= std::uint64_t{b & 0x7Fu} << shift;
        if ((b & 0x80u) == 0) break;
    }
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        Fail("a string length is out of range");
    // Tested before the string is allocated, so a bogus length cannot claim memory the pack does
    // not back.
    if (static_cast<std::int64_t>(length) > size_ - position_) Fail("a string runs past the end of the pack");
    std::string text(static_cast<std::size_t>(length), '\0');
    Read({reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
    return text;
}

void PakReader::CopyTo(std::ostream& out, std::int64_t count) {
    if (count < 0 || count > size_ - position_) Fail("the data runs past the end of the pack");
    // Pieces of at most 1 MiB bound the memory; a count of 0 makes an empty buffer and skips the
    // loop.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 20)));
    while (count > 0) {
        auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(buffer.size())));
        Read({buffer.data(), piece});
        out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(piece));
        if (!out) Fail("cannot write the copied data");
        count -= static_cast<std::int64_t>(piece);
    }
}

void WriteU8(std::ostream& out, std::uint8_t v) {
    out.put(static_cast<char>(v));
}

void WriteU32(std::ostream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void WriteI32(std::ostream& out, std::int32_t v) {
    WriteU32(out, static_cast<std::uint32_t>(v));
}

void WriteI64(std::ostream& out, std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) out.put(static_cast<char>((u >> (8 * i)) & 0xFFu));
}

void WriteCountedString(std::ostream& out, std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    // The high bit marks that another group follows; an empty text is a single 0 byte.
    while (length >= 0x80u) {
        out.put(static_cast<char>((length & 0x7Fu) | 0x80u));
        length >>= 7;
    }
    out.put(static_cast<char>(length));
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace vantor
