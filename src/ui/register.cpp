#include "ui/register.h"

#include "common/engine_extension.h"
#include "script/binder.h"
#include "ui/form/safe_area.h"
#include "ui/form/ui_form_logic.h"
#include "ui/form/ui_form_manager.h"
#include "ui/form/ui_group_helper.h"
#include "ui/form/ui_node_bind.h"
#include "ui/script_records.h"

namespace vantor {

void RegisterUiClasses(engine::ClassRegistry& r) {
    script::Register<EngineExtension>(r);
    script::Register<UIFormManager>(r);
    script::Register<UIGroupHelper>(r);
    script::Register<UIFormLogic>(r);
    script::Register<UINodeBind>(r);
    script::Register<ChildObjectFinder>(r);
    script::Register<SafeArea>(r);
}

}  // namespace vantor
