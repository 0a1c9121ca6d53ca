#pragma once
// The resource floor's classes, for scene files and scripts.
namespace engine {
class ClassRegistry;
}

namespace vantor {

/// Registers the asset loader and the asset classes it hands to the scripts.
void RegisterResourcesClasses(engine::ClassRegistry& r);

}  // namespace vantor
