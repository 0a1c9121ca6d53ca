/*
 * Turns a device's safe area into anchors on a RectTransform. Refresh picks the rectangle in
 * pixels with SafeRectFor, compares it and the screen size with the last ones applied, and hands a
 * change to Apply, which converts it with SafeAnchors. Nothing here polls the device: after
 * OnEnable and Start, later changes are taken up when Refresh is called.
 */
#include "ui/form/safe_area.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace vantor {

namespace {

// Rectangles as fractions of the screen, one for each orientation.
struct SimRects {
    engine::Rect portrait, landscape;
};
// Indexed by the value of SimDevice, so rows must keep the order of that enum. Row 0 stands for
// None, which SafeRectFor does not look up, and keeps the others aligned.
constexpr SimRects kSim[] = {
    {{0, 0, 1, 1}, {0, 0, 1, 1}},
    {{0, 0.041872f, 1, 0.903941f}, {0.054187f, 0.056f, 0.891626f, 0.944f}},
    {{0, 0.037946f, 1, 0.912946f}, {0.049107f, 0.050725f, 0.901786f, 0.949275f}},
    {{0, 0, 1, 0.94223f}, {0, 0, 0.94223f, 1}},
    {{0, 0, 1, 0.94223f}, {0.05777f, 0, 0.94223f, 1}},
};

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

}  // namespace

std::string ToLower(std::string s) {
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // plain char can hold for non-ASCII bytes.
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

void AddLowerUnique(std::vector<std::string>& list, const std::string& text) {
    // An empty entry would match a device that reports an empty model or name.
    if (text.empty()) return;
    auto lower = ToLower(text);
    if (!Contains(list, lower)) list.push_back(std::move(lower));
}

// Later steps override earlier ones: the reported area, the full screen if that is empty, the
// simulated device, then the special cut-off.
engine::Rect SafeRectFor(const engine::Device& d, SafeArea::SimDevice sim, bool special) {
    auto w = static_cast<float>(d.screenWidth), h = static_cast<float>(d.screenHeight);
    engine::Rect r{d.safeX, d.safeY, d.safeWidth, d.safeHeight};
    if (r.width <= 0 || r.height <= 0) r = {0, 0, w, h};
    if ((d.IsEditor() || SafeArea::SimOnDevice) && sim != SafeArea::SimDevice::None) {
        const auto& s = kSim[static_cast<int>(sim)];
        const engine::Rect& n = w < h ? s.portrait : s.landscape;
        // For iPhoneX on 1125 x 2436, y is 0.041872 * 2436 = 102 and the height is 0.903941 * 2436
        // = 2202.
        r = {n.x * w, n.y * h, n.width * w, n.height * h};
    }
    if (special) r = {0, 0, w, h * 0.96f};
    return r;
}

// Needs a screen size above zero, which Apply checks first. A rectangle with y 102 and height 2202
// on a height of 2436 gives anchors of about 0.042 and 0.946.
engine::Vector4 SafeAnchors(engine::Rect r, float screenW, float screenH, bool conformX, bool conformY) {
    if (!conformX) {
        r.x = 0;
        r.width = screenW;
    }
    if (!conformY) {
        r.y = 0;
        r.height = screenH;
    }
    return {r.x / screenW, r.y / screenH, (r.x + r.width) / screenW, (r.y + r.height) / screenH};
}

void SafeArea::Awake() {
    Panel = sceneObject()->GetComponent<engine::RectTransform>();
    // Without a RectTransform there is nothing to fit, and the whole scene object is destroyed,
    // not just this component.
    if (!Panel) engine().scene().Destroy(sceneObject());
}

void SafeArea::OnEnable() {
    if (awoken() && Panel) Refresh(false);
}

void SafeArea::Start() {
    Refresh(false);
}

// Changing the lists does not move the panel by itself; the next Refresh takes them into account.
void SafeArea::AddSpeicalDeviceModel(const std::string& model) {
    AddLowerUnique(SpecialDeviceModelList, model);
}
void SafeArea::AddSpecialDeviceName(const std::string& deviceName) {
    AddLowerUnique(SpecialDeviceNameList, deviceName);
}
void SafeArea::ClearDevice() {
    SpecialDeviceModelList.clear();
    SpecialDeviceNameList.clear();
}

void SafeArea::Refresh(bool force) {
    if (!Panel) return;
    const auto& d = engine().device();
    bool special =
        Contains(SpecialDeviceModelList, ToLower(d.model)) || Contains(SpecialDeviceNameList, ToLower(d.name));
    engine::Rect r = SafeRectFor(d, Sim, special);
    engine::Vector2 size(static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight));
    bool landscape = d.screenWidth > d.screenHeight;
    // ConformX and ConformY are not part of this comparison, so a change to them alone needs a
    // forced refresh.
    if (!force && r == LastSafeArea && size == LastScreenSize && landscape == LastLandscape) return;
    // Must be stored before Apply, which divides by LastScreenSize.
    LastScreenSize = size;
    LastLandscape = landscape;
    Apply(r);
}

void SafeArea::Apply(engine::Rect r) {
    LastSafeArea = r;
    auto* panel = Panel.Get();
    const float w = LastScreenSize.x, h = LastScreenSize.y;
    if (w <= 0 || h <= 0) return;
    auto a = SafeAnchors(r, w, h, ConformX, ConformY);
    panel->SetAnchorMin({a.x, a.y});
    panel->SetAnchorMax({a.z, a.w});
    if (Logging) {
        engine::LogInfo("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}", name(), r.x,
                        r.y, r.width, r.height, w, h);
    }
}

}  // namespace vantor
