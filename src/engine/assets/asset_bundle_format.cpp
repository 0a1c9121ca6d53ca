/*
 * Reads and writes the bundle layout. Reading takes two steps: ParseBundleHeader checks the fixed
 * header against the bytes available, then ParseBundleIndex uses those checked sizes to read the
 * names and records. WriteBundle is the reverse and builds the index before the header, because
 * the header states its size. Faults found on either side are thrown as BundleFormatError.
 */
#include "engine/assets/asset_bundle_format.h"

#include <cstring>
#include <limits>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr char kMagic[4] = {'V', 'N', 'A', 'B'};
constexpr std::uint16_t kVersion = 1;
// Smallest record: two empty strings, parent, offset, length.
constexpr std::uint64_t kMinEntrySize = 2 + 2 + 4 + 8 + 8;

// Reads forward through a byte span. pos_ never passes the end, since each read calls Need before
// it moves; `what` names the item in the error message.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> b) : b_(b) {}
    // Builds the value from single bytes, so the host's byte order does not matter: 2C 01 gives
    // 0x2C + 0x01 * 256 = 300. n may be at most 8, the width of the result.
    std::uint64_t Uint(std::size_t n, const char* what) {
        Need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }
    std::string Str(const char* what) {
        auto n = static_cast<std::size_t>(Uint(2, what));
        Need(n, what);
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    std::size_t left() const { return b_.size() - pos_; }

  private:
    void Need(std::size_t n, const char* what) const {
        // Compares with what is left instead of adding n to pos_, a sum that could wrap around.
        if (b_.size() - pos_ < n) throw BundleFormatError(fmt::format("bundle index ends inside {}", what));
    }
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

// Writes just the low n bytes of v, so callers must make sure that the value fits.
void PutUint(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutStr(std::vector<std::uint8_t>& out, const std::string& s) {
    // The length is stored in two bytes, so 65535 is the longest that can be written.
    if (s.size() > 0xFFFF) throw BundleFormatError(fmt::format("name too long for a bundle: {:.40}...", s));
    PutUint(out, s.size(), 2);
    out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

// The order of the checks matters, as later ones rely on earlier ones. With 1000 bytes available,
// room is 976; an index of 200 bytes then allows at most 200 / 24 = 8 entries and 776 bytes of
// data.
BundleHeader ParseBundleHeader(std::span<const std::uint8_t> header, std::uint64_t available) {
    if (header.size() < kBundleHeaderSize || available < kBundleHeaderSize)
        throw BundleFormatError("not an asset bundle: shorter than its header");
    if (std::memcmp(header.data(), kMagic, 4) != 0) throw BundleFormatError("not an asset bundle: wrong signature");
    Cursor c(header.subspan(4, kBundleHeaderSize - 4));
    auto version = c.Uint(2, "the header");
    if (version != kVersion) throw BundleFormatError(fmt::format("asset bundle of unknown version {}", version));
    // The flags are stepped over to reach the index size; their value is not looked at.
    c.Uint(2, "the header");
    BundleHeader h;
    h.indexSize = static_cast<std::uint32_t>(c.Uint(4, "the header"));
    h.count = static_cast<std::uint32_t>(c.Uint(4, "the header"));
    h.dataSize = c.Uint(8, "the header");
    const std::uint64_t room = available - kBundleHeaderSize;
    if (h.indexSize > kBundleMaxIndexSize || h.indexSize > room)
        throw BundleFormatError(fmt::format("asset bundle index of {} bytes does not fit the file", h.indexSize));
    if (h.count > h.indexSize / kMinEntrySize) {
        throw BundleFormatError(
            fmt::format("asset bundle claims {} entries in an index of {} bytes", h.count, h.indexSize));
    }
    // The subtraction cannot wrap, because indexSize was found to be no larger than room. Bytes
    // left over after the data are accepted, since a bundle may sit inside a larger file.
    if (h.dataSize > room - h.indexSize)
        throw BundleFormatError(fmt::format("asset bundle data of {} bytes runs past the end of the file", h.dataSize));
    return h;
}

BundleIndex ParseBundleIndex(const BundleHeader& header, std::span<const std::uint8_t> index) {
    if (index.size() != header.indexSize) throw BundleFormatError("asset bundle index is short");
    Cursor c(index);
    BundleIndex out;
    out.name = c.Str("the bundle name");
    auto depCount = static_cast<std::size_t>(c.Uint(2, "the dependency count"));
    // Each name takes at least its two length bytes, so this bounds the count before memory is
    // reserved for it.
    if (depCount > c.left() / 2) throw BundleFormatError("asset bundle claims more dependencies than its index holds");
    out.dependencies.reserve(depCount);
    for (std::size_t i = 0; i < depCount; ++i) out.dependencies.push_back(c.Str("a dependency name"));
    // Tighter than the header's check, as the name and dependencies are now consumed: if they took
    // 60 of 200 bytes, 140 / 24 leaves room for 5 entries.
    if (header.count > c.left() / kMinEntrySize)
        throw BundleFormatError("asset bundle claims more entries than its index holds");
    out.entries.reserve(header.count);
    for (std::uint32_t i = 0; i < header.count; ++i) {
        BundleEntry e;
        e.name = c.Str("an entry name");
        e.kind = c.Str("an entry kind");
        e.parent = static_cast<std::uint32_t>(c.Uint(4, "an entry"));
        e.offset = c.Uint(8, "an entry");
        e.length = c.Uint(8, "an entry");
        // Tested in two steps because offset + length could wrap past 64 bits and look small. With
        // 100 data bytes and offset 8, any length over 92 is refused.
        if (e.offset > header.dataSize || e.length > header.dataSize - e.offset)
            throw BundleFormatError(fmt::format("asset \"{}\" lies outside the bundle's data", e.name));
        if (e.parent != BundleEntry::kNoParent && e.parent >= header.count)
            throw BundleFormatError(fmt::format("asset \"{}\" names a parent that does not exist", e.name));
        out.entries.push_back(std::move(e));
    }
    out.dataStart = kBundleHeaderSize + header.indexSize;
    out.dataSize = header.dataSize;
    return out;
}

std::vector<std::uint8_t> WriteBundle(const std::string& name, const std::vector<std::string>& dependencies,
                                      const std::vector<BundleSource>& assets) {
    if (dependencies.size() > 0xFFFF) throw BundleFormatError("too many dependencies for one bundle");
    // kNoParent marks "none" in the records, so it must never be a valid entry number.
    if (assets.size() >= BundleEntry::kNoParent) throw BundleFormatError("too many assets for one bundle");
    std::vector<std::uint8_t> index;
    PutStr(index, name);
    PutUint(index, dependencies.size(), 2);
    for (auto& d : dependencies) PutStr(index, d);
    // Counts only bytes that are really stored. If assets 0 and 1 have 10 and 4 bytes and asset 2
    // shares those of asset 0, the offsets are 0, 10, 0 and the data size is 14.
    std::uint64_t offset = 0;
    std::vector<std::uint64_t> offsets;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        auto& a = assets[i];
        const bool shares = a.sharesBytesOf < i;
        if (a.sharesBytesOf != BundleEntry::kNoParent && !shares)
            throw BundleFormatError("an asset can share the bytes of an earlier asset only");
        const auto& bytes = shares ? assets[a.sharesBytesOf].bytes : a.bytes;
        offsets.push_back(shares ? offsets[a.sharesBytesOf] : offset);
        PutStr(index, a.name);
        PutStr(index, a.kind);
        PutUint(index, a.parent, 4);
        PutUint(index, offsets.back(), 8);
        PutUint(index, bytes.size(), 8);
        if (!shares) offset += a.bytes.size();
    }
    if (index.size() > kBundleMaxIndexSize) throw BundleFormatError("asset bundle index too large");
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    PutUint(out, kVersion, 2);
    PutUint(out, 0, 2);
    PutUint(out, index.size(), 4);
    PutUint(out, assets.size(), 4);
    PutUint(out, offset, 8);
    out.insert(out.end(), index.begin(), index.end());
    // Must skip exactly the assets that did not advance `offset` above, or the later offsets would
    // point at the wrong bytes.
    for (auto& a : assets)
        if (a.sharesBytesOf == BundleEntry::kNoParent) out.insert(out.end(), a.bytes.begin(), a.bytes.end());
    return out;
}

}  // namespace engine
