/*
 * Registers the asset bundle, the bundle manifest and the resource manager with the class
 * registry, through the script binder's Register template.
 */
#include "resources/register.h"

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "resources/resource_manager.h"
#include "script/binder.h"

namespace vantor {

void RegisterResourcesClasses(engine::ClassRegistry& r) {
    script::Register<engine::AssetBundle>(r);
    script::Register<engine::AssetBundleManifest>(r);
    script::Register<ResourceManager>(r);
}

}  // namespace vantor
