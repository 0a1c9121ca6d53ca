#pragma once
// The asset-bundle file: a fixed header, an index (the bundle's name, its direct dependencies and one record per
// asset), then the asset data. A bundle may sit at any offset of a larger file (a pack, or a loose file with a
// prefix); every position in it counts from its own first byte. Little-endian throughout.
//
//   0  "VNAB"  4 bytes
//   4  u16     format version (1)
//   6  u16     flags (0)
//   8  u32     index size: bytes of the index that follows the header
//  12  u32     entry count
//  16  u64     data size: bytes of asset data that follow the index
//  24  index:  str name; u16 dependency count, str each; per entry: str name, str kind, u32 parent, u64 offset,
//              u64 length (offset counts from the first data byte)
//  str = u16 byte length + UTF-8 bytes. parent is the index of the entry this one is a sub-asset of, or 0xFFFFFFFF.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

/// A bundle that cannot be read: the message names the fault.
class BundleFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct BundleEntry {
    std::string name;
    /// The asset kind's name, as the asset-kind registry knows it ("TextAsset").
    std::string kind;
    /// The entry this one is a sub-asset of, or kNoParent.
    std::uint32_t parent = 0xFFFFFFFFu;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    static constexpr std::uint32_t kNoParent = 0xFFFFFFFFu;
};

struct BundleIndex {
    std::string name;
    std::vector<std::string> dependencies;
    std::vector<BundleEntry> entries;
    /// Where the data begins, from the bundle's first byte.
    std::uint64_t dataStart = 0;
    std::uint64_t dataSize = 0;
};

constexpr std::size_t kBundleHeaderSize = 24;
constexpr std::uint32_t kBundleMaxIndexSize = 64u << 20;

/// What the header says: the index size and the entry count, checked against `available` (the bytes from the
/// bundle's start to the end of its file).
struct BundleHeader {
    std::uint32_t indexSize = 0;
    std::uint32_t count = 0;
    std::uint64_t dataSize = 0;
};
BundleHeader ParseBundleHeader(std::span<const std::uint8_t> header, std::uint64_t available);
/// Reads the index bytes that follow a checked header. Every record is checked against the data area.
BundleIndex ParseBundleIndex(const BundleHeader& header, std::span<const std::uint8_t> index);

/// One asset to write.
struct BundleSource {
    std::string name;
    std::string kind;
    std::vector<std::uint8_t> bytes;
    std::uint32_t parent = BundleEntry::kNoParent;
    /// An earlier asset whose bytes this one reads too (a sprite over its texture's image), in place of `bytes`.
    std::uint32_t sharesBytesOf = BundleEntry::kNoParent;
};
/// The bytes of a whole bundle. Throws BundleFormatError on a name over 65535 bytes or too many records.
std::vector<std::uint8_t> WriteBundle(const std::string& name, const std::vector<std::string>& dependencies,
                                      const std::vector<BundleSource>& assets);

}  // namespace engine
