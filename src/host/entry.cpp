#include "host/entry.h"

#include "common/app_const.h"
#include "common/data_encrypt_decrypt.h"
#include "common/util.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "host/app_facade.h"

namespace vantor {

void Main::Start() {
    // A scene loaded later may carry its own entry (the map scene can also be played on its own): the game has
    // started already, and keeps the settings it started with.
    if (!AppFacade::Instance().HasCommand(NotiConst::START_UP)) return;
    AppConst::EditorMode = m_bEditorMode;
    AppConst::DebugMode = m_bDebugMode;
    AppConst::UpdateMode = m_bUpdateMode;
    AppConst::LuaByteMode = m_bLuaByteMode;
    AppConst::LuaBundleMode = m_bLuaBundleMode;
    AppConst::ResEncryptMode = m_bEnableResEncrypt;
    AppConst::ClientKey = m_ClientKey;
    AppConst::AssetBundleOffset = m_AssetBundleOffset;
    // The scrambling is ready before anything builds a resource path.
    DataEncryptDecrypt::InitEncrypt();
    AppFacade::Instance().StartUp();
}

void ExitListener::Update() {
    if (engine::Input::GetKeyDown(engine::keys::Escape)) Util::CallMethod("Game", "OnBackPressed");
}

void DontDestroy::Start() {
    transform()->root()->sceneObject()->SetKeepOnLoad(true);
}

}  // namespace vantor
