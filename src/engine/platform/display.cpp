/*
 * Opens an SDL window with an OpenGL ES 3 context, an offscreen one, or just the event queue, and
 * ties it to the engine's graphics device, input and render systems. After Open, each frame goes
 * through PumpEvents, which turns SDL events into injected input, FrameDelta, which measures the
 * step, and Present, which swaps and sleeps. Positions are converted to drawable pixels counted
 * from the bottom left before they reach InputState. SIGINT and SIGTERM only set a flag shared by
 * the whole process, which PumpEvents reads to end the loop.
 */
#include "engine/platform/display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/gui/immediate_gui.h"
#include "engine/input/input.h"
#include "engine/render/gl.h"
#include "engine/render/graphics_device.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
/// Keeps the graphics driver's modules loaded for the life of the process: a display opened again does not load
/// them again, and what they keep until exit is reported under their names.
void PinGraphicsDriver() {
    // The callback visits each loaded module and returns 0 to go on to the next. RTLD_NOLOAD makes
    // dlopen act only on a module that is already resident, and RTLD_NODELETE then keeps it mapped
    // whatever is closed later. The handle is dropped on purpose, as there is nothing to close.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
}  // namespace
namespace {

// Shared by all displays of the process and not reset when one closes, so Open clears it.
// Otherwise a stop meant for an earlier display would end the new loop at once.
std::atomic<bool> stopSignal{false};
// Runs in signal context, where little is allowed, so it sets the flag and leaves the shutdown to
// the main loop.
extern "C" void OnStopSignal(int) {
    stopSignal = true;
}

// Turns an SDL key code into the engine's key number, or -1 for a key it has no number for, which
// PumpEvents drops.
int MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP:
            return keys::UpArrow;
        case SDLK_DOWN:
            return keys::DownArrow;
        case SDLK_RIGHT:
            return keys::RightArrow;
        case SDLK_LEFT:
            return keys::LeftArrow;
        case SDLK_LSHIFT:
            return keys::LeftShift;
        case SDLK_RSHIFT:
            return keys::RightShift;
        case SDLK_LCTRL:
            return keys::LeftControl;
        case SDLK_RCTRL:
            return keys::RightControl;
        case SDLK_LALT:
            return keys::LeftAlt;
        case SDLK_RALT:
            return keys::RightAlt;
        default:
            break;
    }
    // The offset carries over, so F5 becomes keys::F1 + 4. This needs the engine's function keys
    // to be numbered consecutively, as SDL's are.
    if (k >= SDLK_F1 && k <= SDLK_F12) return keys::F1 + (k - SDLK_F1);
    // Codes below 128 are ASCII in SDL and pass through unchanged: the A key arrives as lowercase
    // 'a', 97.
    if (k >= 0 && k < 128) return static_cast<int>(k);
    return -1;
}

// SDL counts left, middle, right as 1, 2, 3, while the engine uses 0 for left, 1 for right and 2
// for middle. Extra buttons give -1 and are ignored.
int MapButton(std::uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// The hints come before the SDL_InitSubSystem calls because SDL reads the driver and signal hints
// while starting up. Three modes leave here: events only, headless drawing and a window.
std::unique_ptr<Display> Display::Open(Engine& engine, const DisplayOptions& options) {
    std::unique_ptr<Display> d(new Display(engine, options));
    if (options.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A run without a window is silent too, unless an output was named (the disk output records a run).
    if (options.headless && !SDL_getenv("SDL_AUDIODRIVER")) engine.Get<AudioSystem>().SetSilent(true);
    // Without this SDL installs its own SIGINT and SIGTERM handlers and turns the signals into
    // quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Keeps SDL from making mouse events out of touches, which would report one finger twice, as a
    // touch and as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (options.headless && !options.draws) {
        // Nothing is drawn unless a picture is read back: no window, no context, only the frame's other work.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            LogError("cannot start the event loop: {}", SDL_GetError());
            return nullptr;
        }
        // Tells the destructor which subsystems to release, as video was not started in this mode.
        d->eventsOnly_ = true;
        stopSignal = false;
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        // With no drawable to measure, the requested size is taken as the screen size, at least 1
        // by 1.
        engine.Get<GraphicsDevice>().SetSize(std::max(options.width, 1), std::max(options.height, 1));
        InputSystem::Install(engine);
        RenderSystem::Install(engine);
        return d;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (options.headless) {
            LogError("cannot draw without a display: {}", SDL_GetError());
        } else {
            LogError("no display could be opened ({}); run with --headless to play without a window", SDL_GetError());
        }
        return nullptr;
    }
    // GL attributes apply to windows and contexts created afterwards, so they have to be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | (options.headless ? 0u : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    d->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!d->window_) {
        LogError("cannot open a window: {}{}", SDL_GetError(), options.headless ? "" : "; try --headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    d->context_ = SDL_GL_CreateContext(d->window_);
    // Has to follow the context's creation, which is what loads the driver's modules. It runs
    // before the null check, so modules loaded by a failed attempt are pinned too.
    PinGraphicsDriver();
    if (!d->context_) {
        LogError("cannot make an OpenGL ES 3 context: {}", SDL_GetError());
        SDL_DestroyWindow(d->window_);
        // Cleared because the destructor still runs when d goes out of scope, and it would destroy
        // the window a second time.
        d->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // pacing is ours: vsync would block a hidden or offscreen window unpredictably
    stopSignal = false;
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    int w = 0, h = 0;
    // On a high-density screen the drawable has more pixels than the window has units: a 750x1334
    // window may have a 1500x2668 drawable. The device works in drawable pixels.
    SDL_GL_GetDrawableSize(d->window_, &w, &h);
    engine.Get<GraphicsDevice>().AttachContext(w, h);
    ImmediateGui::Of(engine);
    InputSystem::Install(engine);
    RenderSystem::Install(engine);
    LogInfo("display: {}x{} {} ({})", w, h, options.headless ? "headless" : "window",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return d;
}

// Takes down in reverse: the device lets go of the context while it still exists, then context,
// window and subsystems go. The engine is held by reference, so it must outlive the display.
Display::~Display() {
    if (auto* g = engine_.Find<GraphicsDevice>()) g->DetachContext();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(eventsOnly_ ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Back to the default action, so that a signal ends the process again once no loop polls the
    // flag.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

int Display::width() const {
    return engine_.Get<GraphicsDevice>().width();
}
int Display::height() const {
    return engine_.Get<GraphicsDevice>().height();
}

// The event comes as a void pointer so that the header needs no SDL include; it must point to an
// SDL_WindowEvent.
void Display::HandleWindowEvent(const void* raw) {
    const auto& ev = *static_cast<const SDL_WindowEvent*>(raw);
    switch (ev.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            engine_.Get<GraphicsDevice>().SetSize(w, h);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The key and button releases will go to another window, so what is held now would
            // otherwise stay down.
            engine_.Get<InputState>().ReleaseAll();
            engine_.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            engine_.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // SDL also sends this when a maximised window returns to its normal size. The flag
            // makes sure that only a pause begun by minimising is lifted.
            if (minimised_) engine_.SetPaused(false);
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
        default:
            break;
    }
}

// On a 750x1334 screen a first finger at (100, 200) puts the second at (650, 1134). The second is
// sent only while fingers_ is 2, so the caller sets fingers_ before Began and clears it after
// Ended.
void Display::Fingers(TouchPhase phase, Vector2 p) {
    auto& dev = engine_.Get<GraphicsDevice>();
    auto& input = engine_.Get<InputState>();
    input.InjectTouch(0, phase, p);
    if (fingers_ > 1)
        input.InjectTouch(1, phase, {static_cast<float>(dev.width()) - p.x, static_cast<float>(dev.height()) - p.y});
}

bool Display::PumpEvents() {
    auto& input = engine_.Get<InputState>();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    auto& dev = engine_.Get<GraphicsDevice>();
    // Pointer positions start bottom left, in drawable pixels.
    auto toScreen = [&](int x, int y) {
        float sx = static_cast<float>(dev.width()) / static_cast<float>(std::max(winW, 1));
        float sy = static_cast<float>(dev.height()) / static_cast<float>(std::max(winH, 1));
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(winH - y) * sy);
    };
    const auto platform = engine_.device().platform;
    const bool touchScreen = platform == Platform::Android || platform == Platform::IOS;
    SDL_Event ev;
    bool waited = false;
    while (true) {
        int got = 0;
        // Waits at most once per call and for up to 100 ms, then drains the queue by polling. The
        // time limit lets a minimised game still notice a stop signal.
        if (minimised_ && !waited && !closed_ && !stopSignal) {
            got = SDL_WaitEventTimeout(&ev, 100);
            waited = true;
        } else {
            got = SDL_PollEvent(&ev);
        }
        if (!got) break;
        switch (ev.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(&ev.window);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key counts as one press. Repeated characters
                // still arrive as text input.
                if (!ev.key.repeat) {
                    int k = MapKey(ev.key.keysym.sym);
                    if (k >= 0) input.InjectKey(k, ev.type == SDL_KEYDOWN);
                }
                break;
            case SDL_TEXTINPUT:
                input.InjectText(ev.text.text);
                break;
            case SDL_MOUSEMOTION: {
                auto p = toScreen(ev.motion.x, ev.motion.y);
                input.InjectMouseMove(p);
                if (fingers_ > 0) Fingers(TouchPhase::Moved, p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int b = MapButton(ev.button.button);
                auto p = toScreen(ev.button.x, ev.button.y);
                const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                if (b == 0 && touchScreen) {
                    // A phone has no mouse: the left button is the first finger, and with Ctrl a second one
                    // follows it mirrored about the centre, for pinches.
                    if (down && fingers_ == 0) {
                        // The finger count is fixed at the press: pressing or releasing Ctrl
                        // during the drag changes nothing.
                        fingers_ = (SDL_GetModState() & KMOD_CTRL) ? 2 : 1;
                        Fingers(TouchPhase::Began, p);
                    } else if (!down && fingers_ > 0) {
                        // Sent while fingers_ still holds its count, so that a second finger is
                        // lifted as well.
                        Fingers(TouchPhase::Ended, p);
                        fingers_ = 0;
                    }
                } else if (b >= 0) {
                    input.InjectMouseButton(b, down, p);
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                input.InjectWheel({static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions from the top left. On an 800x600
                // drawable, (0.25, 0.1) becomes (200, 540).
                Vector2 p{ev.tfinger.x * static_cast<float>(dev.width()),
                          (1.f - ev.tfinger.y) * static_cast<float>(dev.height())};
                auto phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                       : TouchPhase::Moved;
                input.InjectTouch(static_cast<int>(ev.tfinger.fingerId), phase, p);
                break;
            }
            default:
                break;
        }
    }
    // Tested after the queue is drained, so input that arrived along with the close is still
    // delivered. closed_ is never reset.
    return !closed_ && !stopSignal;
}

void Display::Present() {
    if (window_) {
        SDL_GL_SwapWindow(window_);
        // Swapping an offscreen surface hands the driver nothing, so a headless run that draws would queue every
        // frame's commands, and the buffers they use, until a picture is read back. Flush, as a window's swap does.
        if (options_.headless) glFlush();
    }
    if (options_.fixedStep > 0) return;  // a fixed step waits for no clock
    int fps = engine_.time().targetFrameRate;
    if (fps <= 0) fps = 60;
    auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = std::chrono::steady_clock::now();
    // Starts the schedule on the first frame and restarts it after falling more than four periods
    // behind. At 50 frames a second that is 80 ms; a smaller delay is made up by the next frames
    // sleeping less or not at all.
    if (nextFrame_.time_since_epoch().count() == 0 || now - nextFrame_ > period * 4) nextFrame_ = now;
    // Stepping from the previous deadline, not from now, keeps small oversleeps from adding up.
    nextFrame_ += period;
    if (nextFrame_ > now) {
        std::this_thread::sleep_until(nextFrame_);
        slept_ += std::chrono::duration<double>(nextFrame_ - now).count();
    }
}

// Each call restarts the measurement, so call it once per frame. In real time the first call gives
// 0, as there is no earlier frame, and a gap of 3 s is passed on as 0.25.
double Display::FrameDelta() {
    auto now = std::chrono::steady_clock::now();
    double dt = firstDelta_ ? 0.0 : std::chrono::duration<double>(now - last_).count();
    last_ = now;
    firstDelta_ = false;
    if (options_.fixedStep > 0) return options_.fixedStep;
    return std::min(dt, 0.25);  // a stall (a debugger, a dragged window) is not a quarter-second leap
}

bool Display::SaveScreenshot(const std::string& png) {
    auto& dev = engine_.Get<GraphicsDevice>();
    int w = dev.width(), h = dev.height();
    // The target is set to null for the read and then put back, so a caller that was drawing into
    // a texture goes on doing so.
    auto* previous = dev.target();
    dev.SetTarget(nullptr);
    auto px = dev.ReadPixels(0, 0, w, h);
    dev.SetTarget(previous);
    // The format names the packed 32-bit value; on a little-endian machine its bytes lie in the
    // order R, G, B, A.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    SDL_LockSurface(s);
    // GL rows start at the bottom and PNG rows at the top, so they are copied in reverse: with h =
    // 3, row 0 takes source row 2. The surface's pitch may exceed w * 4, hence the row-by-row
    // copy.
    for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                    &px[static_cast<std::size_t>(h - 1 - y) * w * 4], static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, png.c_str()) == 0;
    if (!ok) LogError("cannot write the screenshot {}: {}", png, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
