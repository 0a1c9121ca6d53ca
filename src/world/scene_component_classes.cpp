/*
 * Passes each scene component type to the script binder's Register template, together with the
 * caller's registry. The type is the template argument, so the header that defines it has to be
 * included above. The function holds no state and returns nothing; a component added to the
 * project becomes known through this list only once it has a line here.
 */
#include "world/scene_component_classes.h"

#include "script/binder.h"
#include "world/colliders.h"
#include "world/components/armature_event_handler.h"
#include "world/components/bezier_point.h"
#include "world/components/building_info.h"
#include "world/components/login_acceleration.h"
#include "world/components/particle_system_utils.h"
#include "world/components/set_animations.h"
#include "world/components/shared_objects.h"
#include "world/components/skeleton_change_part.h"
#include "world/components/test_drivers.h"
#include "world/super_camera.h"

namespace vantor {

void RegisterSceneComponentClasses(engine::ClassRegistry& r) {
    script::Register<SuperCamera>(r);
    script::Register<SetAnimations>(r);
    script::Register<SkeletonChangePart>(r);
    script::Register<ArmatureEventHandler>(r);
    script::Register<ParticleSystemUtils>(r);
    script::Register<BezierPoint>(r);
    script::Register<LoginAcceleration>(r);
    script::Register<SharedObjects>(r);
    script::Register<SoldierAnimController>(r);
    script::Register<TestBattleAnim>(r);
    script::Register<Test>(r);
    script::Register<BuildingInfo>(r);
    script::Register<CustomCollider2D>(r);
    script::Register<EllipseCollider2D>(r);
}

}  // namespace vantor
