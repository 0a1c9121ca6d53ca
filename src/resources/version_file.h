#pragma once
// Version lists: one record per resource file of a resource version (its version text, MD5 and length), and the
// comparisons that choose what the resource update downloads.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

/// One record of a version list.
struct VersionFile {
    std::string file;         ///< relative path, with a leading "/"
    std::string version;      ///< the file's version text (in pack lists, the resource version that brought it)
    std::string md5;          ///< MD5 of the file, as hexadecimal text
    std::int64_t length = 0;  ///< byte length

    bool operator==(const VersionFile&) const = default;
};

/// A parsed list: the records in list order, each file named once.
using VersionList = std::vector<VersionFile>;

/// A version list that cannot be read. The update flow treats it like a failed request.
class VersionListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reading and comparing version lists. Functions on values; none is reachable from the scripts.
struct VersionFileCompare {
    /// Parses a list. Throws VersionListError on text that is not a list, a missing or mistyped member, a length
    /// that is not a decimal integer, a name that is given twice or that would leave the resource directory.
    static VersionList LoadVersionContent(std::string_view content);
    /// The records of `latest` that `local` lacks or lists with another version text, in `latest`'s order.
    static VersionList Compare(std::string_view local, std::string_view latest);
    /// The records of `latest` whose version is newer than the installed resource version `localPakVersion`.
    static VersionList ComparePakVersion(std::string_view localPakVersion, std::string_view latest);
};

/// Whether `version` is newer than `local`: as numbers when both are three decimal numbers "a.b.c", otherwise by
/// plain character order.
bool IsNewerVersionText(std::string_view version, std::string_view local);

/// Whether a list name stays inside the folder it is joined to: not empty, no ".." part, no backslash or NUL.
/// A leading "/" is normal.
bool IsSafeListName(std::string_view name);

}  // namespace vantor
