#pragma once
// How the sound manager gets its clips: by bundle name and asset name, answered once, now or later.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace vantor {

enum class ClipAnswer {
    Loaded,       // the clip is given
    Missing,      // the bundle opened, and holds no audio clip of that name
    Unavailable,  // no bundle (or no loader): nothing can come of this request
};

class ClipLoader {
  public:
    using Done = std::function<void(ClipAnswer, std::shared_ptr<engine::Object>)>;
    virtual ~ClipLoader() = default;
    /// Calls `done` exactly once, on the main thread, possibly before returning.
    virtual void Load(const std::string& abName, const std::string& asName, Done done) = 0;
};

/// Loads through the resource manager found in the registry ("ResourceManager"), with its generic load, which
/// says when a clip is missing.
class BundleClipLoader : public ClipLoader {
  public:
    void Load(const std::string& abName, const std::string& asName, Done done) override;
};

}  // namespace vantor
