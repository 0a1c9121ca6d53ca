#pragma once
namespace engine {
class ClassRegistry;
}
namespace vantor {
/// Registers the orbit camera, the scene animation and effect components, the building record and the collider
/// shapes, for scene files and scripts.
void RegisterSceneComponentClasses(engine::ClassRegistry& r);
}  // namespace vantor
