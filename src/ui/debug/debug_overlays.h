#pragma once
// Development aids a scene may carry: an on-screen console of the engine's log with level filters and collapsing,
// and a frame-rate counter. Both draw with the immediate-mode interface.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace vantor {

struct ConsoleMessage {
    std::string message;
    std::string stackTrace;
    engine::LogType type;
};

/// Which entries the console shows and in which colour.
struct ConsoleFilter {
    bool collapse = false;
    bool showLogInfo = true, showLogWarn = true, showLogError = true;
};
struct ShownEntry {
    const ConsoleMessage* entry;
    engine::Color color;
};
/// The entries shown: repeats hidden when collapsing, levels by their filters (asserts and exceptions always).
std::vector<ShownEntry> VisibleEntries(const std::vector<ConsoleMessage>& entries, const ConsoleFilter& f);

class ConsoleLog : public engine::Component {
    VANTOR_CLASS(ConsoleLog, engine::Component, "ConsoleLog")

  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGUI() override;

    int toggleKey = '`';
    std::vector<ConsoleMessage> entries;
    bool show = false;
    ConsoleFilter filter;
    static constexpr int margin = 20;
    /// Pixel size of the entries' text.
    static constexpr float kEntryFontSize = 20;
    engine::Rect windowRect{};

  private:
    std::uint64_t subscription_ = 0;
};

template <class C>
void ConsoleLog::Describe(C& c) {
    c.Field("show", &ConsoleLog::show);
    c.NotScripted();
}

/// Frames over the measured span, as the counter reports it.
struct FrameRate {
    float f_UpdateInterval = 0.5f;
    double f_LastInterval = 0;
    int i_Frames = 0;
    float f_Fps = 0;
    /// One frame at real time `now`; true when a new rate was measured.
    bool Frame(double now);
};

class ShowFPS : public engine::Component {
    VANTOR_CLASS(ShowFPS, engine::Component, "ShowFPS")

  public:
    void Start() override;
    void Update() override;
    void OnGUI() override;
    FrameRate rate;
    /// Pixel size of the counter's red text.
    static constexpr float kFontSize = 30;
};

template <class C>
void ShowFPS::Describe(C& c) {
    c.NotScripted();
}

}  // namespace vantor
