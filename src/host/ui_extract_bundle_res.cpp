#include "host/ui_extract_bundle_res.h"

#include "common/app_const.h"
#include "common/facade.h"
#include "common/util.h"
#include "engine/assets/web_loader.h"
#include "engine/scene/transform.h"
#include "host/game_manager.h"
#include "host/sdk_interface.h"

namespace vantor {

namespace {
engine::SceneObject* FindIn(engine::Transform* t, const std::string& name) {
    for (auto* child : t->children()) {
        if (child->sceneObject()->name() == name) return child->sceneObject();
        if (auto* deeper = FindIn(child, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

std::string LaunchImageAddress() {
    std::string base = Util::AppContentPath();
    if (!AppConst::EnablePakFile) return base + "launch.png";
    std::optional<std::string> name;
    try {
        name = SDKInterface::Instance()->SDKCallWithRet("splash_bg_name", "{}");
    } catch (const std::exception&) {
        name.reset();
    }
    return base + (SdkAnswerUnset(name) ? std::string("launch") : *name) + ".png";
}

void UIExtractBundleRes::Awake() {
    Bind();
}

engine::SceneObject* UIExtractBundleRes::FindNode(const std::string& name) const {
    return FindIn(transform(), name);
}

void UIExtractBundleRes::Bind() {
    m_progress = FindNode("progress");
    m_tip = FindNode("tip");
    m_versionPanel = FindNode("versionPanel");
    m_currentVersion = FindNode("currentVersion");
    m_lastesVersion = FindNode("latestVersion");
    m_dialog = FindNode("UpdateDialog");
    m_bg = FindNode("bg");
    m_tip2 = FindNode("tip2");
    m_btnFix = FindNode("btnFix");
    bound_ = true;
}

void UIExtractBundleRes::Start() {
    if (!bound_) Bind();
    SetBtnFixVisible(false);
    StartRoutine(LoadLaunchImage());
}

void UIExtractBundleRes::SetActive(const engine::Ref<engine::SceneObject>& node, bool on) {
    if (auto* o = node.Get()) o->SetActive(on);
}

void UIExtractBundleRes::UpdateProgress(std::int64_t current, std::int64_t max) {
    progress_ = max == 0 ? 100 : static_cast<std::int32_t>(current * 100 / max);
}

void UIExtractBundleRes::ShowDialog(const std::string& content, std::function<void()> actionOK) {
    dialogContent_ = content;
    dialogAction_ = std::move(actionOK);
    SetActive(m_dialog, true);
}

void UIExtractBundleRes::OnClickDialogOK() {
    if (!dialogAction_) return;
    auto action = dialogAction_;
    action();
    HideDialog();
}

bool UIExtractBundleRes::DialogShown() const {
    auto* d = m_dialog.Get();
    return d && d->activeSelf();
}

void UIExtractBundleRes::OnClickBtnFix() {
    auto* f = Facade::Instance();
    if (auto* gm = f ? f->GetManager<GameManager>(ManagerName::Game) : nullptr) gm->RepairResources();
}

engine::Routine UIExtractBundleRes::LoadLaunchImage() {
    auto loading = engine().Get<engine::WebLoader>().Load(LaunchImageAddress());
    auto result = co_await loading;
    // The picture's bytes go to the background image once the canvas's image widget can show them.
    launchImageLoaded_ = result.ok && !result.text.empty();
    if (LoadLaunchImageFinish) LoadLaunchImageFinish();
    co_await engine::NextFrame();
}

}  // namespace vantor
