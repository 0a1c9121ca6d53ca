/*
 * Hands a fixed list of engine types to the class registry, one templated Add call per type.
 */
#include "engine/physics_animation_classes.h"

#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/animation/armature.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/skinned_mesh_renderer.h"
#include "engine/core/class_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace engine {

// Add receives the type only as its template argument, so a class joins by getting its own line
// here, and one of the included headers has to declare it.
void RegisterPhysicsAnimationClasses(ClassRegistry& r) {
    r.Add<Collider>();
    r.Add<BoxCollider>();
    r.Add<SphereCollider>();
    r.Add<PolygonCollider2D>();
    r.Add<Physics>();
    r.Add<AnimationCurve>();
    r.Add<AnimationClip>();
    r.Add<AnimatorController>();
    r.Add<Animator>();
    r.Add<ParticleSystem>();
    r.Add<Armature>();
    r.Add<SkinnedMeshRenderer>();
}

}  // namespace engine
