#pragma once
// Files of the application folder loaded as assets, shared while anyone holds them.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class AppAssets : public Service {
  public:
    explicit AppAssets(Engine& engine) : engine_(engine) {}
    /// The file at `relativePath` of the application folder as an asset of `cls` (by class, else by extension).
    /// Throws with a message that names the file when it is missing or broken.
    std::shared_ptr<Object> Load(const std::string& relativePath, const ClassInfo& cls);
    /// The whole file; throws when it cannot be read.
    std::string ReadText(const std::string& relativePath) const;
    std::string FullPath(const std::string& relativePath) const;

  private:
    // `depth` counts the files that led here through references, so that a loop of them ends in an error.
    std::shared_ptr<Object> Load(const std::string& relativePath, const ClassInfo& cls, int depth);
    Engine& engine_;
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<Object>> cache_;
};

}  // namespace engine
