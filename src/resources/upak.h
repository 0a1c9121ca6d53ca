#pragma once
// One pack file: "PAK", the pack key as a counted string, then records up to the end of the file. Each record is a
// reserved 32-bit zero, the version (u32), the encipher flag (u8), the name (counted string: Base64 of the AES-ECB
// encryption of the relative path under the pack key), the data length (i64) and the data. Little-endian throughout;
// no index, checksum or end marker, so the records are found by walking the file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/pak_error.h"
#include "resources/upak_entry.h"

namespace vantor {

/// Version per file, keyed by "/" + the lower-cased relative name.
using PakVersionTable = std::map<std::string, std::uint32_t>;

/// What the builders put in a pack, besides the files themselves.
struct PakBuildOptions {
    /// Relative names to leave out (exact, case-sensitive).
    std::vector<std::string> filterFiles;
    /// Relative names whose data is enciphered (exact, case-sensitive).
    std::vector<std::string> encryptFiles;
    /// Versions per file; none means every file gets defaultVersion.
    std::optional<PakVersionTable> versionFiles;
    std::uint32_t defaultVersion = 0;
    /// The pack key written to the header (the PakEncryptKey setting).
    std::string key;
};

class UPak {
  public:
    using FileCallback = std::function<void(const std::string&)>;
    static constexpr std::string_view m_Header = "PAK";

    /// Reads a pack file; errors of the read are PakError.
    static UPak CreateFromFile(const std::filesystem::path& path);

    /// Reads the header and every record of m_FileName. On an error the records before it stay listed.
    void InitPak();
    const std::vector<UPakEntry>& GetAllEntries() const { return m_Entries; }
    /// Appends an entry to a pack being built; duplicates are not checked.
    void AddEntry(UPakEntry entry) { m_Entries.push_back(std::move(entry)); }
    /// The first entry of exactly that name.
    const UPakEntry* GetFile(std::string_view name) const;
    /// The data of the first entry of that name, deciphered when enciphered (the zero fill of the last block stays).
    std::optional<std::vector<std::uint8_t>> LoadFile(std::string_view name) const;
    /// Removes the first record of that name; the pack is replaced whole or, on an error, left as it was.
    void RemoveFile(std::string_view name);
    /// Replaces the record of that name by a new one at the end of the pack, written under this pack's key.
    void AddFile(const std::filesystem::path& fullname, std::string_view filename, std::uint32_t version,
                 bool isEncrypt);
    /// Writes every entry (read from its fullname) to a new pack under `key`, replacing `path` only on success.
    void SaveToPak(const std::filesystem::path& path, std::string_view key, const FileCallback& onFile = {});
    /// The same, to a stream.
    void SaveToStream(std::ostream& out, std::string_view key, const FileCallback& onFile = {});

    /// Writes each record's data, as stored, to dirName + its name; a name that would leave dirName is an error.
    void SaveToDirectory(const std::filesystem::path& dirName, const FileCallback& onFile = {}) const;
    /// One log line per record.
    void Dump() const;

    /// Builders. With splitDir, one pack per folder (CreateSplitPakFromDirectory); otherwise one pack of every
    /// file, named by the default version in decimal + ext.
    static void CreatePakFromDirectory(const std::filesystem::path& dirName, const std::filesystem::path& savePath,
                                       const PakBuildOptions& options, bool splitDir, std::string_view ext);
    /// As above, but only the files the version table names, in a pack named outFileName + ext.
    static void CreatePakFromDirectory2(const std::filesystem::path& dirName, const std::filesystem::path& savePath,
                                        const PakBuildOptions& options, std::string_view outFileName, bool splitDir,
                                        std::string_view ext);
    /// One pack per folder of the tree, savePath/<relative folder path with "/" as "_">.pak, "base" for the root.
    static void CreateSplitPakFromDirectory(const std::filesystem::path& dirName, const std::filesystem::path& savePath,
                                            const PakBuildOptions& options);
    /// A new pack object of one folder's own files, named relative to parent.
    static UPak CreateFromDirectoryFiles(const std::filesystem::path& parent, const std::filesystem::path& dirName,
                                         const PakBuildOptions& options);
    /// Appends one folder's own files: every file, versioned by the table or the default.
    static void PackDirectoryFiles(UPak& result, const std::filesystem::path& parent,
                                   const std::filesystem::path& dirName, const PakBuildOptions& options);
    /// Appends one folder's own files that the version table names.
    static void PackDirectoryFiles2(UPak& result, const std::filesystem::path& parent,
                                    const std::filesystem::path& dirName, const PakBuildOptions& options);

    const std::string& FileName() const { return m_FileName; }
    const std::string& EncryptKey() const { return m_EncryptKey; }

  private:
    void WriteRecords(std::ostream& out, std::string_view key, const FileCallback& onFile) const;
    // Copies the pack without the given record (if any) to a replacement, lets `append` add to it, then commits.
    void Rewrite(const UPakEntry* without, const std::function<void(std::ostream&)>& append);

    std::string m_FileName;
    std::vector<UPakEntry> m_Entries;
    std::string m_EncryptKey;
};

/// Writes one record, reading the data from `source` in pieces; the length written is the count of bytes written.
void WritePakRecord(std::ostream& out, std::string_view key, std::string_view filename, std::uint32_t version,
                    std::uint8_t isEncrypt, const std::filesystem::path& source);

}  // namespace vantor
