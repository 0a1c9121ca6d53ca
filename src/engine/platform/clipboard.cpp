/*
 * Reads and writes clipboard text through SDL when the video driver has a clipboard, and otherwise
 * in one mutex-guarded string of this process.
 */
#include "engine/platform/clipboard.h"

#include <SDL2/SDL.h>

#include <mutex>

#include "engine/core/log.h"

namespace engine {

namespace {

std::mutex& LocalMutex() {
    static std::mutex m;
    return m;
}
std::string& Local() {
    static std::string text;
    return text;
}

// The system clipboard needs a video driver that has one (the offscreen driver has not).
bool SystemClipboard() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
}

}  // namespace

std::string Clipboard::GetText() {
    if (SystemClipboard()) {
        // SDL hands over memory that the caller frees with SDL_free, so the text is copied out
        // first.
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
    // The returned copy is made while the lock is held, so a SetText on another thread cannot
    // change it midway.
    std::lock_guard lock(LocalMutex());
    return Local();
}

void Clipboard::SetText(const std::string& text) {
    if (SystemClipboard() && SDL_SetClipboardText(text.c_str()) == 0) return;
    std::lock_guard lock(LocalMutex());
    Local() = text;
}

}  // namespace engine
