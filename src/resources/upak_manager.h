#pragma once
// The process-wide table from a packed file's name to the record that serves it: the highest version among all
// packs of the resource folder, base packs (".tup") before update packs (".npak") on ties.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "resources/upak_entry.h"

namespace vantor {

class UPakManager {
  public:
    static constexpr std::string_view kPakExt = ".tup";
    static constexpr std::string_view kPakUpdateExt = ".npak";

    /// The single table, made on first use.
    static UPakManager& Instance();

    /// Sets the folder searched for packs (the resource directory).
    void Init(std::filesystem::path assetPath) { m_AssetPath = std::move(assetPath); }
    void SetAssetPath(std::filesystem::path assetPath) { Init(std::move(assetPath)); }

    /// Scans the folder and merges every pack into the table, then calls the callback. A pack that cannot be read
    /// throws PakError: the packs after it are not read and the callback is not called. Entries of a pack that is
    /// gone or was replaced since the last scan are dropped first, so no stale position is served.
    void LoadAllPaks(const std::function<void()>& callback = {});
    /// The entry stored under exactly that name.
    std::optional<UPakEntry> GetFileEntry(std::string_view name) const;
    /// The data of a table entry, read from its pack (deciphered when enciphered).
    std::optional<std::vector<std::uint8_t>> LoadFile(std::string_view name) const;
    /// "name|version" for every entry under "lua/", in the order the names entered the table.
    std::vector<std::string> GetLuaFiles() const;
    /// One log line per entry.
    void Dump() const;
    std::size_t Count() const { return m_PakEntries.size(); }

  private:
    struct PackStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const PackStamp&) const = default;
    };
    static std::optional<PackStamp> StampOf(const std::filesystem::path& pack);
    std::vector<std::filesystem::path> ListPacks() const;
    void DropStaleEntries(const std::vector<std::filesystem::path>& packs);
    void Merge(UPakEntry entry);

    std::filesystem::path m_AssetPath;
    // Insertion-ordered: the entries in the order their names entered, and an index by name.
    std::vector<UPakEntry> m_PakEntries;
    std::unordered_map<std::string, std::size_t> m_Index;
    // Each pack read, as it was when read.
    std::map<std::string, PackStamp> m_Stamps;
};

}  // namespace vantor
