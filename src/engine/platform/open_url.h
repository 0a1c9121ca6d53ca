#pragma once
// Opening an address in the platform's handler for it (the browser, the mail program).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/describe.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

/// Where OpenUrl hands the addresses it accepts: the platform's handler unless `open` is set (a test sets it to see
/// what would be opened).
struct UrlHandler : Service {
    explicit UrlHandler(Engine&) {}
    std::function<bool(const std::string&)> open;
};

/// Whether `url` may be opened: http, https or mailto, with no blanks or control characters.
bool IsOpenableUrl(std::string_view url);

/// Hands an address to the platform's handler, started directly (never through a shell). Refuses, with a warning,
/// anything IsOpenableUrl rejects; returns whether the handler was started.
bool OpenUrl(const std::string& url);

class Application {
    VANTOR_STATIC_CLASS(Application, "Engine.Application")

  public:
    static bool OpenURL(const std::string& url) { return OpenUrl(url); }
};

template <class C>
void Application::Describe(C& c) {
    c.Static("OpenURL", &Application::OpenURL);
}

}  // namespace engine
