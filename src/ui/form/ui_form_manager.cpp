/*
 * Builds the named interface groups as scene objects, puts forms in them and takes them out, and
 * fits the result to the screen. Start publishes the manager through the instance slot, makes the
 * scene's groups and then queues a safe-area refresh for them. AddUI and RemoveUI change the
 * hierarchy first and then have the group's UIGroupHelper renumber the forms. The blurred copy
 * uses one kept texture and material; blurPending_ and blurHook_ track a capture from its request
 * until the routine one frame later, or OnDisable, ends it.
 */
#include "ui/form/ui_form_manager.h"

#include <nlohmann/json.hpp>

#include "common/engine_extension.h"
#include "common/loom.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/engine.h"
#include "engine/core/instance_slot.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "ui/form/blur_capture.h"
#include "ui/form/safe_area.h"
#include "ui/form/ui_form_logic.h"
#include "ui/form/ui_group_helper.h"

namespace vantor {

namespace {
using FormManagerSlot = engine::InstanceSlot<UIFormManager>;
constexpr int kUiLayer = 5;
constexpr float kDesignRatio = 1334.f / 750.f;
}  // namespace

// The band's width is r divided by the design ratio. For 768 × 1024, r is 1.333 against 1.779, so
// a is about 0.25 and the result is x 0.125 and width 0.75. A screen without width gives nullopt
// before the division.
std::optional<std::pair<float, float>> PadViewport(float screenW, float screenH) {
    if (screenW <= 0) return std::nullopt;
    float r = screenH / screenW;
    if (r >= kDesignRatio) return std::nullopt;
    float a = (kDesignRatio - r) / kDesignRatio;
    return std::make_pair(a / 2, 1 - a);
}

// Iterate 3 and spread 0.3 give 1, 1.3 and 1.6. The limits are applied first because reserve would
// turn a negative count into a huge size; they also mean that at least one size is returned.
std::vector<float> BlurSizes(int& iterate, float& spread) {
    iterate = std::max(1, iterate);
    spread = std::max(0.01f, spread);
    std::vector<float> sizes;
    sizes.reserve(iterate);
    for (int i = 0; i < iterate; ++i) sizes.push_back(1.f + static_cast<float>(i) * spread);
    return sizes;
}

UIFormManager* UIFormManager::Instance() {
    return FormManagerSlot::Current();
}

void UIFormManager::Awake() {
    AdaptPad();
}

void UIFormManager::Start() {
    FormManagerSlot::Set(engine(), this);
    // A scene that names a simulated device shows its notch wherever it runs (a look at a notched screen).
    if (simulatedDevice > 0 && simulatedDevice <= 4) {
        SafeArea::Sim = static_cast<SafeArea::SimDevice>(simulatedDevice);
        SafeArea::SimOnDevice = true;
    }
    // The slot is already set here, so the manager is published even without a root, but no group
    // is made and no notch is enabled.
    if (!m_InstanceRoot) {
        engine::LogError("UI Root is null, pls check");
        return;
    }
    for (const auto& g : m_UIGroups)
        if (!AddUIGroup(g.m_Name, g.m_Depth)) engine::LogWarning("Add UI group '{}' failure.", g.m_Name);
    EnableNotch();
}

void UIFormManager::OnDisable() {
    // The routine that would end the capture stops with the object; end it here so that the next call records.
    if (blurHook_) BlurCapture::Cancel(engine(), blurHook_);
    blurHook_ = 0;
    blurPending_ = false;
}

void UIFormManager::OnDestroy() {
    FormManagerSlot::Forget(engine(), this);
    if (blurHook_) BlurCapture::Cancel(engine(), blurHook_);
}

engine::Camera* UIFormManager::UICamera() {
    if (!mUICamera) mUICamera = sceneObject()->GetComponent<engine::Camera>();
    return mUICamera.Get();
}

engine::SceneObject* UIFormManager::Group(const std::string& uiGroupName) const {
    auto key = "UIGroup_" + uiGroupName;
    for (const auto& [k, obj] : m_UIGroupObjects)
        if (k == key) return obj.Get();
    return nullptr;
}

std::vector<engine::SceneObject*> UIFormManager::Groups() const {
    std::vector<engine::SceneObject*> out;
    for (const auto& [k, obj] : m_UIGroupObjects)
        if (auto* o = obj.Get()) out.push_back(o);
    return out;
}

// A name already listed is refused and its first depth stays. The root is tested before Create, so
// that failure leaves no stray object in the scene.
bool UIFormManager::AddUIGroup(const std::string& uiGroupName, int depth) {
    auto key = "UIGroup_" + uiGroupName;
    for (const auto& entry : m_UIGroupObjects) {
        if (entry.first == key) {
            engine::LogWarning("Add UI group '{}' failure. is already exists", key);
            return false;
        }
    }
    auto* root = m_InstanceRoot.Get();
    if (!root) return false;
    auto* obj = engine().scene().Create(key);
    obj->SetLayer(kUiLayer);
    obj->AddComponent<engine::RectTransform>();
    obj->transform()->SetParent(root, false);
    obj->transform()->SetLocalScale({1, 1, 1});
    EngineExtension::GetOrAddComponent<UIGroupHelper>(obj)->SetDepth(depth);
    m_UIGroupObjects.emplace_back(key, obj);
    return true;
}

bool UIFormManager::AddUI(const std::string& uiGroupName, engine::SceneObject* uiObj) {
    if (!uiObj) {
        engine::LogError("AddUI Failed, uiObj is null");
        return false;
    }
    auto* group = Group(uiGroupName);
    if (!group) {
        engine::LogError("AddUI Failed, UIGroup is null : {}", "UIGroup_" + uiGroupName);
        return false;
    }
    // Counted before the form joins, so a newcomer to a group with three children gets n = 3: with
    // the group at 200 and a step of 20 its canvas starts at 260. RefreshDepth then renumbers the
    // UIFormLogic forms; a canvas that belongs to no such form keeps this order.
    const int n = group->transform()->childCount();
    uiObj->transform()->SetParent(group->transform(), true);
    uiObj->transform()->SetLocalScale({1, 1, 1});
    uiObj->transform()->SetLocalPosition({0, 0, 0});
    auto* canvas = uiObj->GetOrAddComponent<engine::Canvas>();
    auto* groupCanvas = group->GetComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = (groupCanvas ? groupCanvas->sortingOrder : 0) + n * UIFormLogic::DepthFactor;
    if (auto* helper = group->GetComponent<UIGroupHelper>()) helper->RefreshDepth();
    return true;
}

bool UIFormManager::RemoveUI(engine::SceneObject* uiObj) {
    if (!uiObj) {
        engine::LogError("RemoveUI failed, uiObj is null");
        return false;
    }
    auto* parent = uiObj->transform()->parent();
    if (!parent) {
        engine().scene().DestroyImmediate(uiObj);
        return true;
    }
    // The group is found again by name after the destruction, so a parent that is no group is
    // simply left alone. DestroyImmediate comes before RefreshDepth so that the removed form takes
    // no index.
    const std::string parentName = parent->name();
    engine().scene().DestroyImmediate(uiObj);
    for (const auto& [k, obj] : m_UIGroupObjects) {
        if (k == parentName && obj)
            if (auto* helper = obj->GetComponent<UIGroupHelper>()) helper->RefreshDepth();
    }
    return true;
}

void UIFormManager::AdaptPad() {
    const auto& d = engine().device();
    auto vp = PadViewport(static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight));
    if (!vp) return;
    if (auto* cam = UICamera()) {
        cam->rect.x = vp->first;
        cam->rect.width = vp->second;
    }
    if (auto* form = sceneObject()->transform()->Find("UIForm"))
        if (auto* scaler = form->sceneObject()->GetComponent<engine::CanvasScaler>()) scaler->matchWidthOrHeight = 1;
}

bool UIFormManager::EnableNotch() {
    auto groups = Groups();
    if (groups.empty()) return false;
    Loom::Initialize();  // the queue exists once someone asked for it
    for (auto* g : groups) {
        // The queued call holds a Ref, not a raw pointer, since the group may be destroyed before
        // the queue runs; Get then gives null and the refresh is skipped.
        engine::Ref<SafeArea> area = EngineExtension::GetOrAddComponent<SafeArea>(g);
        Loom::QueueOnMainThread([area] {
            if (auto* a = area.Get()) a->Refresh(true);
        });
    }
    return true;
}

void UIFormManager::AddSpecialNotchDeviceModel(const std::string& model) {
    if (!model.empty()) m_UISpecialNotchDeviceModelList.push_back(model);
}

void UIFormManager::AddSpcialNotchDeviceName(const std::string& deviceName) {
    if (!deviceName.empty()) m_UISpecialNotchDeviceNameList.push_back(deviceName);
}

// Hands the collected models and names over before refreshing. EnableNotch does not pass them on,
// so entries added through the two Add methods reach the safe areas here.
void UIFormManager::RefreshNotch() {
    for (auto* g : Groups()) {
        auto* area = EngineExtension::GetOrAddComponent<SafeArea>(g);
        for (const auto& m : m_UISpecialNotchDeviceModelList) area->AddSpeicalDeviceModel(m);
        for (const auto& n : m_UISpecialNotchDeviceNameList) area->AddSpecialDeviceName(n);
        area->Refresh(true);
    }
}

std::shared_ptr<engine::RenderTexture> UIFormManager::CreateBlurredCurrentUITexture() {
    auto* cam = UICamera();
    if (!blurShader && !blurShaderName.empty()) blurShader = engine::Shader::Find(blurShaderName);
    if (!cam || !blurShader) return nullptr;
    const auto& d = engine().device();
    // Made once and kept: later changes of blurDownSample or blurShader do not alter it. A shift
    // of 2 turns 750 × 1334 into 187 × 333, and max keeps each side at 1 or more.
    if (!uiBlurredRenderTexture) {
        uiBlurredRenderTexture = std::make_shared<engine::RenderTexture>(
            std::max(1, d.screenWidth >> blurDownSample), std::max(1, d.screenHeight >> blurDownSample), 24);
        uiBlurredRenderTexture->Create();
        blurMat = std::make_shared<engine::Material>(blurShader);
    }
    // A second request while one is waiting shares the capture already attached, so there is one
    // hook to cancel.
    if (blurPending_) return uiBlurredRenderTexture;
    BlurCapture::Clear(engine(), *uiBlurredRenderTexture);
    blurPending_ = true;
    auto sizes = BlurSizes(blurIterate, blurSpread);
    // The capture runs when the interface camera has drawn this frame; a routine one frame later takes it off.
    blurHook_ = BlurCapture::Attach(engine(), cam, uiBlurredRenderTexture, blurMat, std::move(sizes));
    engine::Ref<UIFormManager> self = this;
    // The Ref goes in as a parameter because a coroutine copies its parameters into its own frame,
    // while captures would die with this temporary lambda. blurPending_ is checked again after the
    // wait, as OnDisable may have ended the capture.
    StartRoutine([](engine::Ref<UIFormManager> me) -> engine::Routine {
        co_await engine::NextFrame();
        if (auto* m = me.Get(); m && m->blurPending_) {
            BlurCapture::Cancel(m->engine(), m->blurHook_);
            m->blurHook_ = 0;
            m->blurPending_ = false;
        }
    }(self));
    return uiBlurredRenderTexture;
}

}  // namespace vantor

namespace engine {
void StoreValue<vantor::UIFormManager::UIGroup>::Read(const Json& j, vantor::UIFormManager::UIGroup& v, LoadContext&) {
    v.m_Name = j.value("name", std::string());
    v.m_Depth = j.value("depth", 0);
}
void StoreValue<vantor::UIFormManager::UIGroup>::Write(const vantor::UIFormManager::UIGroup& v, Json& j) {
    j = Json{{"name", v.m_Name}, {"depth", v.m_Depth}};
}
}  // namespace engine
