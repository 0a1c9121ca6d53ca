/*
 * Collects log messages into a list that can be drawn on screen, and measures frames per second
 * for a second, separate readout. The log callback appends while the console is enabled, whether
 * or not its window is open, and OnGUI filters that list afresh through VisibleEntries whenever it
 * draws the open window. The frame counter advances in Update, and its OnGUI just prints the last
 * measured rate.
 */
#include "ui/debug/debug_overlays.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/gui/immediate_gui.h"
#include "engine/input/input.h"

namespace vantor {

// The result points into entries, so it must be used up before entries grows or is cleared.
std::vector<ShownEntry> VisibleEntries(const std::vector<ConsoleMessage>& entries, const ConsoleFilter& f) {
    std::vector<ShownEntry> out;
    const engine::Color red{1, 0, 0, 1}, yellow{1, 0.92f, 0.016f, 1}, white{1, 1, 1, 1};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // Compares with the direct neighbour in the full list, not with the last entry shown. With
        // collapse on, messages A, A, B, A give A, B, A.
        if (f.collapse && i > 0 && entries[i - 1].message == e.message) continue;
        using T = engine::LogType;
        if (e.type == T::Error && !f.showLogError) continue;
        if (e.type == T::Warning && !f.showLogWarn) continue;
        if (e.type == T::Log && !f.showLogInfo) continue;
        // Exceptions share the error red although the error filter does not hide them; types not
        // named here are drawn white.
        engine::Color c = (e.type == T::Error || e.type == T::Exception) ? red : e.type == T::Warning ? yellow : white;
        out.push_back({&e, c});
    }
    return out;
}

void ConsoleLog::Awake() {
    engine::ImmediateGui::Of(engine());
    const auto& d = engine().device();
    // With a margin of 20, a 1920 x 1080 screen gives a window at (20, 20) of 1880 x 1040.
    windowRect = {margin, margin, static_cast<float>(d.screenWidth - margin * 2),
                  static_cast<float>(d.screenHeight - margin * 2)};
}

// The callback captures this, so the subscription has to end before the component goes away;
// OnDisable does that with the id kept here.
void ConsoleLog::OnEnable() {
    // Entries have no limit here, as the console is a development aid that a session clears by hand.
    subscription_ = engine().logger().messageReceived.Add(
        [this](const std::string& text, const std::string& stack, engine::LogType type) {
            entries.push_back({text, stack, type});
        });
}

void ConsoleLog::OnDisable() {
    // Zero means not subscribed, so a repeated OnDisable removes nothing.
    if (subscription_) engine().logger().messageReceived.RemoveId(subscription_);
    subscription_ = 0;
}

void ConsoleLog::Update() {
    if (engine::Input::GetKeyDown(toggleKey)) show = !show;
}

void ConsoleLog::OnGUI() {
    const float half = static_cast<float>(engine().device().screenHeight / 2);
    // The buttons come before the early return, so the console can be opened and cleared while its
    // window is hidden.
    if (engine::Gui::Button({0, half, 80, 50}, show ? "CloseLog" : "OpenLog")) show = !show;
    if (engine::Gui::Button({0, half + 60, 80, 50}, "ClearLog")) entries.clear();
    if (!show) return;
    if (engine::Gui::BeginWindow("Console", windowRect)) {
        engine::Gui::BeginScrollView("console-entries", {0, windowRect.height - 120});
        engine::Gui::SetFontSize(kEntryFontSize);
        // The temporary list lives until the loop ends, and the Clear button below comes after it,
        // so no shown pointer outlives its entry.
        for (const auto& shown : VisibleEntries(entries, filter)) engine::Gui::Label(shown.entry->message, shown.color);
        engine::Gui::EndScrollView();
        if (engine::Gui::Button("Clear", {100, 50})) entries.clear();
        engine::Gui::SameLine();
        filter.collapse = engine::Gui::Toggle("Collapse", filter.collapse);
        engine::Gui::SameLine();
        filter.showLogInfo = engine::Gui::Toggle("---info---", filter.showLogInfo);
        engine::Gui::SameLine();
        filter.showLogWarn = engine::Gui::Toggle("---warn---", filter.showLogWarn);
        engine::Gui::SameLine();
        filter.showLogError = engine::Gui::Toggle("---error---", filter.showLogError);
    }
    // Sits outside the if on purpose: it runs whatever BeginWindow returned, and only the contents
    // are skipped.
    engine::Gui::EndWindow();
}

bool FrameRate::Frame(double now) {
    ++i_Frames;
    // The strict comparison keeps the divisor below above zero for any interval that is not
    // negative. With the last measurement at 10.0 s and an interval of 0.5, the 31st frame at
    // 10.51 s gives 31 / 0.51, about 60.8.
    if (now > f_LastInterval + f_UpdateInterval) {
        f_Fps = static_cast<float>(i_Frames / (now - f_LastInterval));
        i_Frames = 0;
        f_LastInterval = now;
        return true;
    }
    return false;
}

void ShowFPS::Start() {
    engine::ImmediateGui::Of(engine());
    // Starts the span at the present time. Left at 0, a counter started 20 s into the session
    // would first report 1 / 20, or 0.05.
    rate.f_LastInterval = engine().time().realtimeSinceStartup;
    rate.i_Frames = 0;
}

void ShowFPS::Update() {
    rate.Frame(engine().time().realtimeSinceStartup);
}

void ShowFPS::OnGUI() {
    const auto& d = engine().device();
    const auto w = static_cast<float>(d.screenWidth);
    const engine::Color red{1, 0, 0, 1};
    engine::Gui::Label({w - 100, 1, 200, 200}, fmt::format("{:.2f}", rate.f_Fps), red, kFontSize);
    engine::Gui::Label({w - 170, 30, 200, 200}, fmt::format("{} x {}", d.screenWidth, d.screenHeight), red, kFontSize);
}

}  // namespace vantor
