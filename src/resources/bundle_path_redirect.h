#pragma once
// The loose-file redirections: a table, read from "BundleRedirect.dat", from a bundle path to the relative path of
// the file to open in its place, so that several bundles can share one file or a bundle can live elsewhere.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace vantor {

class BundlePathRedirect {
  public:
    static constexpr std::string_view FILE_NAME = "BundleRedirect.dat";
    using LoadResult = std::function<void(bool)>;

    /// The running engine's table, made on first use; throws where no engine runs.
    static BundlePathRedirect& instance();
    /// Reads the resource directory's copy of the file when it exists, else the packaged one, merges it into the
    /// table and calls `callback` with true (also when the file is missing or unreadable). Both folders end with
    /// "/"; the packaged one may be any address of the engine's web loader. The read runs as a routine of
    /// `manager`.
    void init(engine::Component& manager, const std::string& dataPath, const std::string& appContentPath,
              LoadResult callback);
    /// The file of a bundle path, or the path itself when the table does not name it. Exact comparison.
    std::string GetPath(const std::string& path) const;
    /// Merges a JSON object of texts into the table; a text under 3 characters is ignored, a malformed one
    /// logged as "can not load the json".
    void ParseData(std::string_view data);
    void Clear() { m_pathDic.clear(); }
    std::size_t size() const { return m_pathDic.size(); }

  private:
    LoadResult m_LoadResultCallback;
    std::map<std::string, std::string> m_pathDic;
};

}  // namespace vantor
