#pragma once
// The start-up panel: progress bar, status tip and a second tip line, the current and latest resource versions, a
// dialog with one text and two OK buttons, a repair button, and a background that shows the launch picture.
// Made by the game manager from its template; the start-up flow writes to it only through these operations.
//
// The nodes are bound by name when the component is created, since the flow writes to the panel before its first
// frame: through the template's UINodeBind when it has one, else by the names of the objects under the panel. The
// values shown (progress, tips, versions, dialog text) are kept here; the interface widgets of the nodes show them.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "ui/form/ui_node_bind.h"

namespace vantor {

class UIExtractBundleRes : public engine::Component {
    VANTOR_CLASS(UIExtractBundleRes, engine::Component, "UIExtractBundleRes")

  public:
    void Awake() override;
    void Start() override;

    /// Binds the named nodes of the template (again): a node of the template's UINodeBind, else the first object of
    /// that name under the panel; a missing node stays unbound.
    void Bind();
    /// Progress = current × 100 ÷ max; a max of 0 shows 100.
    void UpdateProgress(std::int64_t current, std::int64_t max);
    std::int32_t GetProgress() const { return progress_; }
    void UpdateProgressTip(const std::string& text) {
        tip_ = text;
        ShowText(m_tip, text);
    }
    const std::string& Tip() const { return tip_; }
    void ShowTip2() { SetActive(m_tip2, true); }
    void HideTip2() { SetActive(m_tip2, false); }
    void ShowBgPanel() { SetActive(bgPanel, true); }
    void SetCurrentVersion(const std::string& ver) {
        currentVersion_ = ver;
        ShowText(m_currentVersion, ver);
    }
    void SetLatestVersion(const std::string& ver) {
        latestVersion_ = ver;
        ShowText(m_lastesVersion, ver);
    }
    const std::string& CurrentVersion() const { return currentVersion_; }
    const std::string& LatestVersion() const { return latestVersion_; }
    void ShowVersionPanel() { SetActive(m_versionPanel, true); }
    void HideVersionPanel() { SetActive(m_versionPanel, false); }
    /// Shows the dialog; each OK button then calls `actionOK` and hides the dialog (without an action a click does
    /// nothing).
    void ShowDialog(const std::string& content, std::function<void()> actionOK);
    void HideDialog() { SetActive(m_dialog, false); }
    /// What a click on either OK button ("btnOK1", "btnOk2") does.
    void OnClickDialogOK();
    const std::string& DialogContent() const { return dialogContent_; }
    bool DialogShown() const;
    void SetBtnFixVisible(bool visible) { SetActive(m_btnFix, visible); }
    /// The repair button's action: the registered game manager repairs the resources.
    void OnClickBtnFix();

    /// Called once the launch picture has been handled, with or without a picture.
    std::function<void()> LoadLaunchImageFinish;
    /// Whether the launch picture was found and read.
    bool LaunchImageLoaded() const { return launchImageLoaded_; }

    /// Set on the template, not by name.
    engine::Ref<engine::SceneObject> bgPanel;
    engine::Ref<engine::SceneObject> m_progress, m_tip, m_versionPanel, m_currentVersion, m_lastesVersion, m_dialog,
        m_bg, m_tip2, m_btnFix;
    /// The template's node list, when it has one.
    engine::Ref<UINodeBind> m_bind;

  private:
    engine::Routine LoadLaunchImage();
    static void SetActive(const engine::Ref<engine::SceneObject>& node, bool on);
    /// Writes a text into the first interface text on or under a node.
    static void ShowText(const engine::Ref<engine::SceneObject>& node, const std::string& text);
    engine::SceneObject* FindNode(const std::string& name) const;

    std::int32_t progress_ = 0;
    std::string tip_, currentVersion_, latestVersion_, dialogContent_;
    std::function<void()> dialogAction_;
    bool launchImageLoaded_ = false;
    bool bound_ = false;
};

template <class C>
void UIExtractBundleRes::Describe(C& c) {
    c.Field("bgPanel", &UIExtractBundleRes::bgPanel).NotScripted();
    c.NotScripted();
}

/// The launch picture's address: pack mode: packaged resources + the "splash_bg_name" SDK parameter (or
/// "launch") + ".png"; loose-file mode: packaged resources + "launch.png".
std::string LaunchImageAddress();

}  // namespace vantor
