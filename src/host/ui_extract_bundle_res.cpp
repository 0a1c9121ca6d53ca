#include "host/ui_extract_bundle_res.h"

#include "engine/canvas/image.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "ui/widgets/click_event_listener.h"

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
    if (auto* bind = m_bind.Get())
        if (auto* node = bind->Get(name)) return node;
    return FindIn(transform(), name);
}

void UIExtractBundleRes::Bind() {
    m_bind = sceneObject()->GetComponent<UINodeBind>();
    m_progress = FindNode("progress");
    m_tip = FindNode("tip");
    m_versionPanel = FindNode("versionPanel");
    m_currentVersion = FindNode("currentVersion");
    m_lastesVersion = FindNode("latestVersion");
    m_dialog = FindNode("UpdateDialog");
    m_bg = FindNode("bg");
    m_tip2 = FindNode("tip2");
    m_btnFix = FindNode("btnFix");
    // A template cannot store a click target: the repair button is wired here.
    if (auto* fix = m_btnFix.Get()) {
        engine::Ref<UIExtractBundleRes> self(this);
        ClickEventListener::Get(fix)->SetClickEventHandler([self](engine::SceneObject*, engine::PointerEventData*) {
            if (auto* panel = self.Get()) panel->OnClickBtnFix();
        });
    }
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

void UIExtractBundleRes::ShowText(const engine::Ref<engine::SceneObject>& node, const std::string& text) {
    auto* o = node.Get();
    if (auto* t = o ? o->GetComponentInChildren<engine::Text>(true) : nullptr) t->SetText(text);
}

void UIExtractBundleRes::UpdateProgress(std::int64_t current, std::int64_t max) {
    progress_ = max == 0 ? 100 : static_cast<std::int32_t>(current * 100 / max);
    auto* o = m_progress.Get();
    if (auto* slider = o ? o->GetComponent<engine::Slider>() : nullptr) {
        slider->SetMaxValue(100);
        slider->SetValueWithoutNotify(static_cast<float>(progress_));
    }
}

namespace {
/// The first descendant of that name, at any depth.
engine::SceneObject* FindUnder(engine::SceneObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (auto* child : root->transform()->children()) {
        if (child->sceneObject()->name() == name) return child->sceneObject();
        if (auto* found = FindUnder(child->sceneObject(), name)) return found;
    }
    return nullptr;
}
}  // namespace

void UIExtractBundleRes::ShowDialog(const std::string& content, std::function<void()> actionOK) {
    dialogContent_ = content;
    dialogAction_ = std::move(actionOK);
    auto* dialog = m_dialog.Get();
    ShowText(FindUnder(dialog, "Content"), content);
    // Both OK buttons (note the different capitals); without an action a click leaves the dialog open.
    engine::Ref<UIExtractBundleRes> self(this);
    for (const char* name : {"btnOK1", "btnOk2"}) {
        if (auto* button = FindUnder(dialog, name)) {
            ClickEventListener::Get(button)->SetClickEventHandler(
                [self](engine::SceneObject*, engine::PointerEventData*) {
                    if (auto* panel = self.Get()) panel->OnClickDialogOK();
                });
        }
    }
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
    launchImageLoaded_ = result.ok && !result.text.empty();
    auto* bg = m_bg.Get();
    if (auto* image = launchImageLoaded_ && bg ? bg->GetComponent<engine::Image>() : nullptr) {
        try {
            std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(result.text.data()),
                                                result.text.size());
            image->SetSprite(engine::Sprite::FromTexture(engine::Texture2D::Decode(bytes, "launch")));
            image->SetColor({1, 1, 1, 1});  // the template may tint or hide the background until the picture comes
        } catch (const std::exception& e) {
            engine::LogError("the launch picture could not be shown: {}", e.what());
        }
    }
    if (LoadLaunchImageFinish) LoadLaunchImageFinish();
    co_await engine::NextFrame();
}

}  // namespace vantor
