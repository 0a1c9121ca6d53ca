#pragma once
// The device the engine reports: injected by the player (from its arguments) or by a test.
#include <map>
#include <string>

namespace engine {

enum class Platform { Android, IOS, Desktop, Editor };

/// Kinds of network reachability, as the platform reports them.
enum class Reachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

struct Device {
    Platform platform = Platform::Android;
    int screenWidth = 750;
    int screenHeight = 1334;
    float dpi = 320;
    /// Safe area in pixels, from the bottom left; an empty one means the whole screen.
    float safeX = 0, safeY = 0, safeWidth = 0, safeHeight = 0;
    std::string model = "Vantor Player";
    std::string name = "vantor";
    /// Writable storage of the application.
    std::string persistentDataPath;
    /// The application folder.
    std::string dataPath;
    std::string temporaryCachePath;
    std::string appVersion = "1.0.0";
    std::string appIdentifier;
    Reachability reachability = Reachability::ViaLocalAreaNetwork;
    /// Parameters of the platform SDK, as the stand-in activity answers them (app.json "sdk" and --sdk).
    std::map<std::string, std::string> sdk;
    /// The screen never dims while the game runs.
    bool neverSleep = false;
    /// False while the engine runs outside play (tools).
    bool playing = true;

    bool IsMobile() const { return platform == Platform::Android || platform == Platform::IOS; }
    bool IsEditor() const { return platform == Platform::Editor; }
};

}  // namespace engine
