// The version check and resource update.
#include "common/app_const.h"
#include "engine/core/log.h"
#include "host/game_manager.h"

namespace vantor {

engine::Routine GameManager::OnUpdateResource() {
    if (!AppConst::UpdateMode || AppConst::VerifyMode) {
        OnResourceInited();
        co_return;
    }
    engine::LogError("the version check is not part of this build");
}

engine::Routine GameManager::OnExtractResource() {
    engine::LogError("the extraction of packaged resources is not part of this build");
    co_return;
}

}  // namespace vantor
