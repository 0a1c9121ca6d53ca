#pragma once
// The form manager: one object per named group under the instance root, each group a fixed sorting band, the
// forms of a group stacked in the band by their place among its children. It also fits the interface camera to
// wide screens, the groups to the safe area, and captures a blurred copy of the interface.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/scene/component.h"
#include "engine/scene/store.h"
#include "engine/scene/transform.h"

namespace vantor {

class UIFormManager : public engine::Component {
    VANTOR_CLASS(UIFormManager, engine::Component, "UIFormManager")

  public:
    /// A group set in the scene.
    struct UIGroup {
        std::string m_Name;
        int m_Depth = 0;
    };

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The manager, set when it starts.
    static UIFormManager* Instance();
    /// The camera of the manager's object (looked up again when missing).
    engine::Camera* UICamera();
    engine::Transform* InstanceRoot() const { return m_InstanceRoot.Get(); }

    bool AddUIGroup(const std::string& uiGroupName, int depth);
    bool AddUI(const std::string& uiGroupName, engine::SceneObject* uiObj);
    bool RemoveUI(engine::SceneObject* uiObj);
    /// The group object of a name, or null.
    engine::SceneObject* Group(const std::string& uiGroupName) const;

    /// Keeps the 750 × 1334 shape as a centred band on wider screens.
    void AdaptPad();
    bool EnableNotch();
    void AddSpecialNotchDeviceModel(const std::string& model);
    void AddSpcialNotchDeviceName(const std::string& deviceName);
    void RefreshNotch();
    /// A texture that holds the interface blurred once this frame's interface has drawn; null without camera or
    /// shader.
    std::shared_ptr<engine::RenderTexture> CreateBlurredCurrentUITexture();

    engine::Ref<engine::Transform> m_InstanceRoot;
    std::vector<UIGroup> m_UIGroups;
    std::vector<std::string> m_UISpecialNotchDeviceModelList;
    std::vector<std::string> m_UISpecialNotchDeviceNameList;
    std::shared_ptr<engine::Shader> blurShader;
    /// A shader known by name (Shader::Find) that stands for blurShader when the scene sets none.
    std::string blurShaderName;
    /// The device whose notch the safe area simulates (SafeArea::SimDevice; 0 none), a development aid.
    int simulatedDevice = 0;
    int blurDownSample = 2;
    int blurIterate = 3;
    float blurSpread = 0.3f;

    /// Whether a capture is waiting for the camera to draw.
    bool blurPending() const { return blurPending_; }

  private:
    std::vector<engine::SceneObject*> Groups() const;
    engine::Ref<engine::Camera> mUICamera;
    std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> m_UIGroupObjects;  // insertion order
    std::shared_ptr<engine::RenderTexture> uiBlurredRenderTexture;
    std::shared_ptr<engine::Material> blurMat;
    bool blurPending_ = false;
    std::uint64_t blurHook_ = 0;
};

/// The viewport x and width that keep the design shape on a screen; nullopt when the screen is tall enough.
std::optional<std::pair<float, float>> PadViewport(float screenW, float screenH);
/// The blur sizes of each iteration, with the settings raised to their least values (stored back).
std::vector<float> BlurSizes(int& iterate, float& spread);

template <class C>
void UIFormManager::Describe(C& c) {
    c.Field("m_InstanceRoot", &UIFormManager::m_InstanceRoot).NotScripted();
    c.Field("m_UIGroups", &UIFormManager::m_UIGroups).NotScripted();
    c.Field("blurShader", &UIFormManager::blurShader).NotScripted();
    c.Field("blurShaderName", &UIFormManager::blurShaderName).NotScripted();
    c.Field("blurDownSample", &UIFormManager::blurDownSample).NotScripted();
    c.Field("simulatedDevice", &UIFormManager::simulatedDevice).NotScripted();
    c.Field("blurIterate", &UIFormManager::blurIterate);
    c.Field("blurSpread", &UIFormManager::blurSpread);
    c.Field("m_UISpecialNotchDeviceModelList", &UIFormManager::m_UISpecialNotchDeviceModelList);
    c.Field("m_UISpecialNotchDeviceNameList", &UIFormManager::m_UISpecialNotchDeviceNameList);
    c.StaticProperty("Instance", &UIFormManager::Instance);
    c.Property("UICamera", &UIFormManager::UICamera);
    c.Property("InstanceRoot", &UIFormManager::InstanceRoot);
    c.Method("AdaptPad", &UIFormManager::AdaptPad);
    c.Method("AddUIGroup", &UIFormManager::AddUIGroup);
    c.Method("EnableNotch", &UIFormManager::EnableNotch);
    c.Method("AddSpecialNotchDeviceModel", &UIFormManager::AddSpecialNotchDeviceModel);
    c.Method("AddSpcialNotchDeviceName", &UIFormManager::AddSpcialNotchDeviceName);
    c.Method("RefreshNotch", &UIFormManager::RefreshNotch);
    c.Method("AddUI", &UIFormManager::AddUI);
    c.Method("RemoveUI", &UIFormManager::RemoveUI);
    c.Method("CreateBlurredCurrentUITexture", &UIFormManager::CreateBlurredCurrentUITexture);
}

}  // namespace vantor

namespace engine {
/// {"name": ..., "depth": ...}
template <>
struct StoreValue<vantor::UIFormManager::UIGroup> {
    static void Read(const Json& j, vantor::UIFormManager::UIGroup& v, LoadContext&);
    static void Write(const vantor::UIFormManager::UIGroup& v, Json& j);
    static void Copy(vantor::UIFormManager::UIGroup& d, const vantor::UIFormManager::UIGroup& s, const CloneMap&) {
        d = s;
    }
};
}  // namespace engine
