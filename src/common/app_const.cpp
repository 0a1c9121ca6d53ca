/*
 * Builds the framework folder from the current engine's data path and hands out the AES key
 * setting only when it has been filled in.
 */
#include "common/app_const.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace vantor {

std::string AppConst::FrameworkRoot() {
    // Without a current engine the result is "./Vantor".
    auto* e = engine::Engine::Current();
    return (e ? e->device().dataPath : std::string(".")) + "/Vantor";
}

namespace {
const std::string& Require(const std::string& value, const char* name) {
    if (value.empty()) throw std::runtime_error(std::string("missing setting ") + name + " in app.json");
    return value;
}
}  // namespace

const std::string& AppConst::RequireAesCommonKey() {
    return Require(AesCommonKey, "AesCommonKey");
}

}  // namespace vantor
