/*
 * Fills the class registry with the interface classes in one pass, after installing the interface
 * shaders. Each line names one class as a template argument, and script::Register receives the
 * same registry every time. The guide overlay is not part of this list: RegisterGuideClasses
 * registers it, so a program that uses the guide has to make both calls.
 */
#include "ui/register.h"

#include "common/engine_extension.h"
#include "common/object_pool_manager.h"
#include "engine/physics2d/polygon_collider_2d.h"
#include "resources/resource_manager.h"
#include "script/binder.h"
#include "ui/debug/debug_overlays.h"
#include "ui/form/safe_area.h"
#include "ui/form/ui_form_logic.h"
#include "ui/form/ui_form_manager.h"
#include "ui/form/ui_group_helper.h"
#include "ui/form/ui_node_bind.h"
#include "ui/rich_text/rich_text.h"
#include "ui/rich_text/rich_text_style.h"
#include "ui/script_records.h"
#include "ui/shaders/ui_shaders.h"
#include "ui/text/lang.h"
#include "ui/text/localization.h"
#include "ui/text/roll_message.h"
#include "ui/text/text_effects.h"
#include "ui/text/text_spacing.h"
#include "ui/text/time_tick.h"
#include "ui/widgets/button_scale.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/canvas_group_auto_hide.h"
#include "ui/widgets/circle_layout.h"
#include "ui/widgets/click_event_listener.h"
#include "ui/widgets/collision_event_handler.h"
#include "ui/widgets/followers.h"
#include "ui/widgets/mesh_widgets.h"
#include "ui/widgets/scroll_rect_ex.h"

namespace vantor {

void RegisterUiClasses(engine::ClassRegistry& r) {
    // Comes before the first registration, so the shaders are installed by the time the registry
    // holds a class that might draw with them.
    InstallUiShaders();
    script::Register<EngineExtension>(r);
    script::Register<UIFormManager>(r);
    script::Register<UIGroupHelper>(r);
    script::Register<UIFormLogic>(r);
    script::Register<UINodeBind>(r);
    script::Register<ChildObjectFinder>(r);
    script::Register<SafeArea>(r);
    // This type and engine::Collision2D further down belong to the engine, yet they take the same
    // route as the classes of this namespace.
    script::Register<engine::Collider2D>(r);
    script::Register<ButtonScale>(r);
    script::Register<ButtonEx>(r);
    script::Register<ChangeButton>(r);
    script::Register<ChangePanels>(r);
    script::Register<EmptyButton>(r);
    script::Register<NonRectangularButtonImage>(r);
    script::Register<EffectDepth>(r);
    script::Register<MeshRendererSortingLayer>(r);
    script::Register<AssetIdentify>(r);
    script::Register<ClickEventListener>(r);
    script::Register<CircleLayout>(r);
    script::Register<UIFollow>(r);
    script::Register<HeroNameFollow>(r);
    script::Register<TDUIFollow>(r);
    script::Register<ScrollRectEx>(r);
    script::Register<engine::Collision2D>(r);
    script::Register<CollisionEventHandler>(r);
    script::Register<CanvasGroupAutoHide>(r);
    script::Register<UIPolygon>(r);
    script::Register<TPImage>(r);
    script::Register<UIGray>(r);
    script::Register<TextGradientColor>(r);
    script::Register<Lang>(r);
    script::Register<Localization>(r);
    script::Register<LocalizationImage>(r);
    script::Register<FixedTextBroken>(r);
    script::Register<TimeTick>(r);
    script::Register<RollMessage>(r);
    script::Register<TextSpacing>(r);
    script::Register<RichTextStyle>(r);
    script::Register<RichText>(r);
    // No build condition surrounds this class or ShowFPS, so both are registered wherever this
    // function runs.
    script::Register<ConsoleLog>(r);
    script::Register<ShowFPS>(r);
}

}  // namespace vantor
