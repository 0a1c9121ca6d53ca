#pragma once
// The player: an application folder and the command line's options in, a running game, an exit status out.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/device.h"

namespace engine {
class Engine;
}

namespace vantor {

/// A fault of the command line or of the application folder: exit status 2, one line naming the file and fault.
struct PlayerSetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PlayerOptions {
    std::string app;
    /// The start scene (a path in the application folder) in place of app.json's "startScene".
    std::optional<std::string> scene;
    std::optional<std::string> data;
    engine::Platform platform = engine::Platform::Android;
    std::optional<std::pair<int, int>> screen;
    std::map<std::string, std::string> sdk;
    bool headless = false;
    std::optional<long long> frames;
    bool fixedStep = false;
    std::optional<std::string> screenshot;
    /// Called before each frame with the frame's number from 0: what tests use to press, drag and pinch.
    std::function<void(engine::Engine&, long long)> beforeFrame;
};

/// What app.json holds.
struct AppConfig {
    std::string version;
    std::string startScene;
    int screenWidth = 750;
    int screenHeight = 1334;
    std::string startupPanel;
    std::map<std::string, std::string> sdk;
    std::string settings = "{}";
};

/// Reads APP/app.json; throws PlayerSetupError naming the file and the fault.
AppConfig LoadAppConfig(const std::string& appFolder);
engine::Platform ParsePlatform(const std::string& name);

/// Runs the application until it quits (or for the given number of frames). Returns the exit status: the code
/// given to Engine.Quit; else 1 if an error went uncaught; else 0. Throws PlayerSetupError for status 2.
int RunPlayer(const PlayerOptions& options);

/// Asks a running player to quit in order (from a signal handler).
void RequestPlayerQuit();

}  // namespace vantor
