/*
 * Checks an address by its scheme and characters, then passes it to the engine's UrlHandler
 * callback if one is set, or else to SDL.
 */
#include "engine/platform/open_url.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace engine {

bool IsOpenableUrl(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    // The scheme is what precedes the first colon, compared in lower case, so "HTTPS" is accepted.
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // Two slashes and at least one more character have to follow; a bare "//" is refused.
        if (rest.size() < 3 || rest.substr(0, 2) != "//") return false;
    } else if (scheme != "mailto" || rest.empty()) {
        return false;
    }
    // A blank or a control character could make the handler read more than one argument or a flag.
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // As unsigned, bytes from 0x80 up, such as UTF-8 text, do not count as control characters.
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        LogWarning("Not opened (only http, https and mailto addresses are): {}", url);
        return false;
    }
    // The callback's own result is returned and SDL is not tried after it.
    if (auto* e = Engine::Current())
        if (auto* handler = e->Find<UrlHandler>(); handler && handler->open) return handler->open(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogWarning("Could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
