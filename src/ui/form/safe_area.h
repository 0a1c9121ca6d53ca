#pragma once
// Fits a rectangle to the device's safe area by its anchors. Devices named in the special lists get a fixed
// cut-off instead: the full width and the lower 96 % of the height.
#include <string>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/device.h"
#include "engine/core/per_engine.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace vantor {

class SafeArea : public engine::Component {
    VANTOR_CLASS(SafeArea, engine::Component, "SafeArea")

  public:
    enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };
    /// The simulated device in the editor (each engine's own).
    static inline engine::PerEngine<SimDevice> Sim{SimDevice::None};
    /// Whether the simulation also applies outside the editor (a scene that asks for a simulated device).
    static inline engine::PerEngine<bool> SimOnDevice{false};

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// Applies the safe rectangle when forced or when it, the screen size or the orientation changed.
    void Refresh(bool force);
    void AddSpeicalDeviceModel(const std::string& model);
    void AddSpecialDeviceName(const std::string& deviceName);
    void ClearDevice();

    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;
    std::vector<std::string> SpecialDeviceModelList;
    std::vector<std::string> SpecialDeviceNameList;
    engine::Rect LastSafeArea{};

  private:
    void Apply(engine::Rect r);
    engine::Ref<engine::RectTransform> Panel;
    engine::Vector2 LastScreenSize{0, 0};
    bool LastLandscape = false;
};

template <class C>
void SafeArea::Describe(C& c) {
    c.Field("ConformX", &SafeArea::ConformX);
    c.Field("ConformY", &SafeArea::ConformY);
    c.Field("Logging", &SafeArea::Logging);
    c.NotScripted();
}

/// The safe rectangle in pixels for a device: reported (or simulated in the editor), then the special cut-off.
engine::Rect SafeRectFor(const engine::Device& d, SafeArea::SimDevice sim, bool special);
/// Anchors (min x, min y, max x, max y) for a rectangle on a screen, with the axes that do not conform spanned.
engine::Vector4 SafeAnchors(engine::Rect r, float screenW, float screenH, bool conformX, bool conformY);
/// Appends the lower-cased text unless it is empty or present.
void AddLowerUnique(std::vector<std::string>& list, const std::string& text);
std::string ToLower(std::string s);

}  // namespace vantor
