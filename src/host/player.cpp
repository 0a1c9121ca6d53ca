/*
 * Turns an application folder and command-line options into one run of the game and an exit
 * status. LoadAppConfig checks app.json; RunPlayer merges it with the options into the engine's
 * device, registers the classes, applies the settings, opens the display, loads the start scene
 * and then steps frames until something asks to stop. That can be the display, the frame limit, a
 * script through the engine, or RequestPlayerQuit, which shares the quitRequested flag with the
 * loop.
 */
#include "host/player.h"

#include "host/game_manager.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/app_const.h"
#include "common/encryption_and_decryption_util.h"
#include "common/settings.h"
#include "engine/core/engine.h"
#include "engine/input/event_system.h"
#include "engine/platform/display.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "host/register.h"

namespace vantor {

namespace fs = std::filesystem;

namespace {
// Atomic because it is set from outside the loop that reads it, such as from a signal handler.
std::atomic<bool> quitRequested{false};

// An unset or empty XDG_DATA_HOME falls back to HOME: with HOME=/home/u and the name demo the
// result is /home/u/.local/share/vantor/demo. Without HOME the path is relative, and RunPlayer
// makes it absolute.
std::string DefaultDataFolder(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : ".") + "/.local/share";
    }
    return base + "/vantor/" + appName;
}

void ApplySettings(engine::Engine& e, const AppConfig& config) {
    auto& settings = e.Get<Settings>();
    settings.Load(config.settings);
    // An absent setting leaves the constant at its current value.
    if (auto k = settings.Text("PakEncryptKey")) AppConst::PakEncryptKey = *k;
    if (auto k = settings.Text("AesCommonKey")) AppConst::AesCommonKey = *k;
    // Whether resources come from packs is a choice of the build: loose-file builds set it off.
    if (auto packs = settings.Flag("EnablePakFile")) AppConst::EnablePakFile = *packs;
    if (auto keys = settings.Numbers("HttpCipherKeys")) {
        // The count is checked before the loop indexes the list, and SetKeys gets the table only
        // after every number has passed.
        if (keys->size() != EncryptionAndDecryptionUtil::kKeyCount)
            throw PlayerSetupError("app.json: settings.HttpCipherKeys: eight numbers expected");
        std::array<std::int32_t, EncryptionAndDecryptionUtil::kKeyCount> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            if ((*keys)[i] < 0 || (*keys)[i] > 255)
                throw PlayerSetupError("app.json: settings.HttpCipherKeys: each is 0 to 255");
            table[i] = static_cast<std::int32_t>((*keys)[i]);
        }
        EncryptionAndDecryptionUtil::SetKeys(table);
    }
}
}  // namespace

void RequestPlayerQuit() {
    quitRequested = true;
}

engine::Platform ParsePlatform(const std::string& name) {
    if (name == "android") return engine::Platform::Android;
    if (name == "ios") return engine::Platform::IOS;
    if (name == "desktop") return engine::Platform::Desktop;
    if (name == "editor") return engine::Platform::Editor;
    throw PlayerSetupError("--platform: one of android, ios, desktop, editor expected, got \"" + name + "\"");
}

AppConfig LoadAppConfig(const std::string& appFolder) {
    std::string path = appFolder + "/app.json";
    if (!fs::is_directory(appFolder)) throw PlayerSetupError(appFolder + ": not an application folder");
    std::ifstream in(path);
    if (!in) throw PlayerSetupError(path + ": missing");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw PlayerSetupError(fmt::format("{}: not JSON: {}", path, e.what()));
    }
    // Always throws, so the code after a failed check can rely on the type it tested.
    auto fail = [&](const std::string& what) { throw PlayerSetupError(path + ": " + what); };
    if (!j.is_object()) fail("an object expected");
    AppConfig c;
    for (auto& [key, value] : j.items()) {
        if (key == "version") {
            if (!value.is_string()) fail("version: a text expected");
            c.version = value.get<std::string>();
        } else if (key == "startScene") {
            if (!value.is_string()) fail("startScene: a text expected");
            c.startScene = value.get<std::string>();
        } else if (key == "screen") {
            // The order matters: the size is tested before the elements are touched, and their
            // type before get<int>.
            if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
                !value[1].is_number_integer() || value[0].get<int>() <= 0 || value[1].get<int>() <= 0)
                fail("screen: two positive whole numbers expected");
            c.screenWidth = value[0].get<int>();
            c.screenHeight = value[1].get<int>();
        } else if (key == "startupPanel") {
            if (!value.is_string()) fail("startupPanel: a text expected");
            c.startupPanel = value.get<std::string>();
        } else if (key == "device") {
            if (!value.is_object()) fail("device: an object expected");
        } else if (key == "sdk") {
            if (!value.is_object()) fail("sdk: an object expected");
            // Text is kept without quotes, while other values become their JSON text: 5 gives "5"
            // and true gives "true".
            for (auto& [k, v] : value.items()) c.sdk[k] = v.is_string() ? v.get<std::string>() : v.dump();
        } else if (key == "settings") {
            if (!value.is_object()) fail("settings: an object expected");
            c.settings = value.dump();
        } else {
            fail("unknown member \"" + key + "\"");
        }
    }
    // Checked after the loop, so a missing member and an empty text fail alike.
    if (c.version.empty()) fail("version is required");
    if (c.startScene.empty()) fail("startScene is required");
    return c;
}

int RunPlayer(const PlayerOptions& o) {
    std::error_code ec;
    // The trailing slash is removed below because filename() of "/games/demo/" is empty, and the
    // application name may come from it.
    std::string app = fs::absolute(o.app, ec).lexically_normal().string();
    while (app.size() > 1 && app.back() == '/') app.pop_back();
    AppConfig config = LoadAppConfig(app);

    engine::Device device;
    device.platform = o.platform;
    device.screenWidth = o.screen ? o.screen->first : config.screenWidth;
    device.screenHeight = o.screen ? o.screen->second : config.screenHeight;
    device.dataPath = app;
    device.appVersion = config.version;
    device.sdk = config.sdk;
    // Comes after the copy of config.sdk so that the command line overrides app.json, packageName
    // included.
    for (auto& [k, v] : o.sdk) device.sdk[k] = v;
    std::string appName =
        device.sdk.count("packageName") ? device.sdk["packageName"] : fs::path(app).filename().string();
    device.appIdentifier = appName;
    device.persistentDataPath = fs::absolute(o.data ? *o.data : DefaultDataFolder(appName), ec).string();
    fs::create_directories(device.persistentDataPath, ec);
    device.temporaryCachePath = device.persistentDataPath + "/cache";

    // A request left by an earlier run in this process would stop the loop at once.
    quitRequested = false;
    // The local device is moved from here on; its values are read through e.device().
    engine::Engine e(std::move(device));
    RegisterAllClasses(e.classes());
    ApplySettings(e, config);

    engine::DisplayOptions shown;
    shown.headless = o.headless;
    shown.width = e.device().screenWidth;
    shown.height = e.device().screenHeight;
    shown.title = appName;
    shown.fixedStep = o.fixedStep ? 1.0 / 30.0 : 0;
    // A headless run still draws when a screenshot is wanted.
    shown.draws = !o.headless || o.screenshot.has_value();
    auto display = engine::Display::Open(e, shown);
    if (!display) return 1;  // the reason is logged
    engine::EventSystem::Install(e);
    e.Get<StartupPanelSetting>().path = config.startupPanel;
    try {
        engine::LoadScene(e, o.scene.value_or(config.startScene));
    } catch (const engine::SceneFileError& err) {
        // Rethrown as a setup fault, which stands for exit status 2.
        throw PlayerSetupError(err.what());
    }

    // A limit of 3 runs frames 0, 1 and 2, and a limit of 0 runs none; without a limit only a quit
    // ends the loop.
    for (long long frame = 0; !o.frames || frame < *o.frames; ++frame) {
        if (!display->PumpEvents() || quitRequested) break;
        if (o.beforeFrame) o.beforeFrame(e, frame);
        e.Frame(display->FrameDelta());
        // Worked out after Frame, since a script may quit during it; the screenshot is taken on
        // that last frame, before Present.
        bool last = (o.frames && frame + 1 == *o.frames) || e.quitRequested();
        if (last && o.screenshot && !display->SaveScreenshot(*o.screenshot))
            engine::LogError("the screenshot could not be written to {}", *o.screenshot);
        display->Present();
        if (e.quitRequested()) break;
    }
    // RequestPlayerQuit outranks a script's quit: code 3 from a script alone returns 3, but with
    // both the status depends on uncaught errors.
    bool quitByScript = e.quitRequested() && !quitRequested;
    e.Shutdown();
    if (quitByScript) return e.exitCode();
    return e.uncaughtCount() > 0 ? 1 : 0;
}

}  // namespace vantor
