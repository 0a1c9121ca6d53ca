#pragma once
namespace engine {
class ClassRegistry;
/// Registers the collision, curve, animator, particle, armature and skinned-mesh classes.
void RegisterPhysicsAnimationClasses(ClassRegistry& r);
}  // namespace engine
