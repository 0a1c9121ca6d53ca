// vantor APP [--scene FILE] [--data DIR] [--platform android|ios|desktop|editor] [--screen WxH] [--sdk KEY=VALUE]...
//            [--headless] [--frames N] [--fixed-step] [--screenshot FILE]
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/player.h"

namespace {
// A signal can land in the middle of any code, so the handler passes on a quit request and does
// nothing else; whatever is added here must be async-signal-safe.
void OnSignal(int) {
    vantor::RequestPlayerQuit();
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"vantor: plays a Vantor application folder"};
    vantor::PlayerOptions o;
    // An empty string stands for an option that was not given, and then the matching field of `o`
    // keeps its own default. Only the platform starts with a value, which goes through
    // ParsePlatform like typed text.
    std::string data, platform = "android", screen, screenshot, scene;
    std::vector<std::string> sdk;
    // Any negative count leaves o.frames as it was, while `--frames 0` is handed on as a real
    // limit.
    long long frames = -1;
    cli.add_option("APP", o.app, "the application folder")->required();
    cli.add_option("--scene", scene, "the start scene, in place of app.json's startScene");
    cli.add_option("--data", data, "the persistent data path");
    cli.add_option("--platform", platform, "android, ios, desktop or editor");
    cli.add_option("--screen", screen, "the screen size, WxH");
    cli.add_option("--sdk", sdk, "a platform SDK parameter, KEY=VALUE");
    cli.add_flag("--headless", o.headless, "no window and no sound device");
    cli.add_option("--frames", frames, "run this many frames, then quit");
    cli.add_flag("--fixed-step", o.fixedStep, "every frame is 1/30 s of game time; none waits for the clock");
    cli.add_option("--screenshot", screenshot, "write the last frame as a PNG");
    try {
        // CallForHelp derives from ParseError, so its handler has to stand first; otherwise
        // `--help` would be reported as a bad command line with status 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "vantor: %s\n", e.what());
        return 2;
    }
    try {
        o.platform = vantor::ParsePlatform(platform);
        if (!data.empty()) o.data = data;
        if (!scene.empty()) o.scene = scene;
        if (!screenshot.empty()) o.screenshot = screenshot;
        if (frames >= 0) o.frames = frames;
        if (!screen.empty()) {
            int w = 0, h = 0;
            char x = 0;
            // All three conversions must succeed: "750x1334" gives 750, 'x' and 1334, "750" stops
            // after one, and "750 x 1334" fails because %c takes the space.
            if (std::sscanf(screen.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w <= 0 || h <= 0)
                throw vantor::PlayerSetupError("--screen: WxH expected, got \"" + screen + "\"");
            o.screen = {w, h};
        }
        for (auto& kv : sdk) {
            // The split is at the first '=', so "url=a=b" gives the key "url" and the value "a=b".
            // "K=" gives an empty value, an empty key is refused, and a repeated key keeps its
            // last value.
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0)
                throw vantor::PlayerSetupError("--sdk: KEY=VALUE expected, got \"" + kv + "\"");
            o.sdk[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        // The handlers go in only after every argument has been accepted; until then the signals
        // keep their default action.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        return vantor::RunPlayer(o);
    } catch (const vantor::PlayerSetupError& e) {
        std::fprintf(stderr, "vantor: %s\n", e.what());
        return 2;
    }
}
