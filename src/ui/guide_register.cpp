#include "ui/guide_register.h"

#include "script/binder.h"
#include "ui/guide_cover_shaders.h"
#include "ui/guide_helper.h"

namespace vantor {

void RegisterGuideClasses(engine::ClassRegistry& r) {
    script::Register<UIGuideHelper>(r);
    // Made now so that scripts find the covers with Shader.Find before any guide has started.
    GuideRectCoverShader();
    GuideCircleCoverShader();
}

}  // namespace vantor
