/*
 * Adds the collider, contact, animation, particle and skinning types to the caller's registry, as
 * the last of the three groups that RegisterScriptClasses runs.
 */
#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/animation/armature.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/skinned_mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics.h"
#include "script/binder.h"
#include "script/register.h"

namespace script {

/// Registers the collision, curve, animator, particle, armature and skinned-mesh classes for the scripts.
void RegisterPhysicsAnimationScriptClasses(engine::ClassRegistry& r);

// Ray and Bounds are left out because stack.h treats them as described values: a script sees a
// plain table with named fields, and each crossing makes a copy, so changing that table does not
// change the C++ value.
void RegisterPhysicsAnimationScriptClasses(engine::ClassRegistry& r) {
    Register<engine::Collider>(r);
    Register<engine::BoxCollider>(r);
    Register<engine::SphereCollider>(r);
    Register<engine::Collision>(r);
    Register<engine::PolygonCollider2D>(r);
    Register<engine::Physics>(r);
    Register<engine::AnimationCurve>(r);
    Register<engine::AnimationClip>(r);
    Register<engine::AnimatorController>(r);
    Register<engine::Animator>(r);
    Register<engine::ParticleSystem>(r);
    Register<engine::Armature>(r);
    Register<engine::SkinnedMeshRenderer>(r);
}

}  // namespace script
