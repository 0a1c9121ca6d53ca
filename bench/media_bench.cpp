// What the interface and the world cost a frame, drawn headless: meshes rebuilt, uploads and draw calls against the
// same scene with one element, the host's own time of a busy screen against an empty one, and an idle window's sleep.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/engine.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/render/renderers.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace {

using namespace engine;

/// A headless engine with a canvas, filled with images and texts of one texture each.
struct Screen {
    // Members are destroyed in reverse order, so the display goes before the engine it was opened
    // on. Keep the engine first.
    Engine engine;
    std::unique_ptr<Display> display;
    Canvas* canvas = nullptr;
    // All images and world sprites share this one sprite, and so one texture, which is what lets
    // the draw call benches expect them to be drawn together.
    std::shared_ptr<Sprite> white = Sprite::FromTexture(Texture2D::Solid({1, 1, 1, 1}));
    std::vector<Image*> images;
    std::vector<Text*> texts;

    // The default options step time by a fixed 1/30 s. IdleAwake passes options without fixedStep,
    // because it measures sleeping between frames.
    explicit Screen(DisplayOptions o = {.headless = true, .width = 750, .height = 1334, .fixedStep = 1.0 / 30}) {
        display = Display::Open(engine, o);
        if (!display) throw std::runtime_error("no headless display");
        canvas = engine.scene().Create("Canvas")->AddComponent<Canvas>();
    }
    // Places element i in a grid of 25 columns, 30 apart, and 40 rows, 33 apart, which fits the
    // 750 x 1334 screen. Element 27 lands in column 2 of row 1, at (60, 33); element 1000 wraps
    // round to the place of element 0.
    static RectData Cell(int i, float w, float h) {
        return {
            {0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i % 25) * 30, static_cast<float>(i / 25 % 40) * 33}, {w, h}};
    }
    Image* AddImage(int i) {
        auto* o = engine.scene().Create("Image", canvas->transform());
        auto* img = o->AddComponent<Image>();
        img->SetSprite(white);
        ApplyRect(*o, Cell(i, 28, 28));
        images.push_back(img);
        return img;
    }
    Text* AddText(int i) {
        auto* o = engine.scene().Create("Text", canvas->transform());
        auto* t = o->AddComponent<Text>();
        t->SetText("Gold " + std::to_string(i));
        ApplyRect(*o, Cell(i, 30, 33));
        texts.push_back(t);
        return t;
    }
    // Runs one whole frame and returns the device's figures for it. They are read after Present,
    // and the reference should be copied before the next frame, which can overwrite what it refers
    // to.
    const RenderStats& Frame() {
        engine.Frame(1.0 / 30);
        display->Present();
        return engine.Get<GraphicsDevice>().lastFrame();
    }
};

/// Mesh builds and uploads of an unchanged frame, and mesh builds after one text changed.
struct Rebuilds {
    int idleBuilds, idleUploads, oneChanged;
};

Rebuilds TextRebuilds(int texts) {
    Screen s;
    for (int i = 0; i < texts; ++i) s.AddText(i);
    s.Frame();
    s.Frame();  // the glyph atlas settles
    // `auto` makes a copy here, so these figures survive the next call of Frame.
    auto idle = s.Frame();
    // Picks the middle text: index 500 of 1,000, or index 0 when there is only one. At least one
    // text must exist.
    s.texts[static_cast<std::size_t>(texts / 2)]->SetText("Gold 9");  // glyphs already in the atlas
    auto changed = s.Frame();
    return {idle.meshBuilds, idle.uploads, changed.meshBuilds};
}

int ImageDrawCalls(int images) {
    Screen s;
    for (int i = 0; i < images; ++i) s.AddImage(i);
    // No frame is run beforehand, so this is the count for the very first frame.
    return s.Frame().drawCalls;
}

int SpriteDrawCalls(int sprites) {
    Screen s;
    auto* cam = s.engine.scene().Create("Camera")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->transform()->SetLocalPosition({0, 0, -10});
    for (int i = 0; i < sprites; ++i) {
        auto* o = s.engine.scene().Create("Sprite");
        o->AddComponent<SpriteRenderer>()->SetSprite(s.white);
        // Forty sprites a row, 0.2 apart, put 1,000 of them in 25 rows around the origin: x runs
        // from -4 to 3.8 and y from -2.5 to 2.3. The camera stands ten units away along z.
        o->transform()->SetLocalPosition(
            {static_cast<float>(i % 40) * 0.2f - 4, static_cast<float>(i / 40) * 0.2f - 2.5f, 0});
    }
    return s.Frame().drawCalls;
}

/// Milliseconds a frame: the whole of engine.Frame, and the part inside the drawing device.
struct FrameCost {
    double total, submit;
    int meshBuilds, drawCalls;
    // What is left once the device's share is taken out: the engine's own work, which the budget
    // is about.
    double host() const { return total - submit; }
};

/// A screen of `graphics` graphics (a fifth of them texts), `changing` of which change every frame.
FrameCost BusyFrame(int graphics, int changing) {
    Screen s;
    // Indices 4, 9, 14 and so on become texts, so 1,000 graphics are 800 images and 200 texts. The
    // casts to void give both branches one type, as the two functions return different pointers.
    for (int i = 0; i < graphics; ++i) i % 5 == 4 ? static_cast<void>(s.AddText(i)) : static_cast<void>(s.AddImage(i));
    // The first builds and uploads happen in these untimed frames and stay out of the figures.
    for (int i = 0; i < 3; ++i) s.Frame();
    const int frames = 60;
    // Counts on across rounds and never restarts, so each frame sets values that differ from those
    // of the frame before.
    int tick = 0;
    // The huge total makes host() huge as well, so the first round always replaces this entry.
    FrameCost best{1e300, 0, 0, 0};
    for (int round = 0; round < 5; ++round) {
        double total = 0, submit = 0;
        int builds = 0, draws = 0;
        for (int f = 0; f < frames; ++f) {
            ++tick;
            // Half the changes recolour images, half change a text's figure: what a ticking resource bar does.
            for (int c = 0; c < changing; ++c) {
                if (c % 2 == 0 && !s.images.empty()) {
                    // Flips between 0 and 1 from frame to frame, turning the image red and white
                    // by turns, so the colour set is always a new one.
                    float v = static_cast<float>((tick + c) % 2);
                    // The stride spreads the changes out. With 50 changes, the even c reach images
                    // 0, 14, up to 336, and the odd c reach texts 3, 9, up to 147: 25 different
                    // ones of each.
                    s.images[static_cast<std::size_t>(c * 7) % s.images.size()]->SetColor({1, v, v, 1});
                } else if (!s.texts.empty()) {
                    s.texts[static_cast<std::size_t>(c * 3) % s.texts.size()]->SetText("Gold " +
                                                                                       std::to_string(tick % 100));
                }
            }
            // The clock starts after the setters have run, so their direct cost is left out; the
            // work they cause inside engine.Frame is counted.
            auto t0 = std::chrono::steady_clock::now();
            s.engine.Frame(1.0 / 30);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            submit += s.engine.Get<GraphicsDevice>().lastFrame().submitSeconds;
            // Overwritten every frame: the counts describe the round's last frame, while the times
            // are averaged over all 60.
            builds = s.engine.Get<GraphicsDevice>().lastFrame().meshBuilds;
            draws = s.engine.Get<GraphicsDevice>().lastFrame().drawCalls;
            s.display->Present();
        }
        FrameCost r{total / frames * 1e3, submit / frames * 1e3, builds, draws};
        // Rounds are compared by host time and kept whole, so total and submit in the result
        // belong to the same round.
        if (r.host() < best.host()) best = r;
    }
    return best;
}

/// Milliseconds awake a frame, of a window at 30 frames a second showing an unchanged interface.
double IdleAwake() {
    Screen s({.headless = true, .width = 750, .height = 1334});
    for (int i = 0; i < 100; ++i) i % 5 == 4 ? static_cast<void>(s.AddText(i)) : static_cast<void>(s.AddImage(i));
    s.engine.time().targetFrameRate = 30;
    for (int i = 0; i < 3; ++i) s.Frame();
    const int frames = 15;
    double slept0 = s.display->sleptSeconds();
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        s.display->PumpEvents();
        // The step comes from the display's clock, as in a real window, and not from the constant
        // that Screen::Frame uses.
        s.engine.Frame(s.display->FrameDelta());
        s.display->Present();
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // sleptSeconds keeps a running total, so only its growth counts. If 15 frames take 500 ms and
    // 440 ms of that were slept, the window was awake for 60 / 15 = 4 ms a frame.
    return (elapsed - (s.display->sleptSeconds() - slept0)) / frames * 1e3;
}

std::vector<bench::Result> Media() {
    std::vector<bench::Result> out;
    auto one = TextRebuilds(1);
    auto many = TextRebuilds(1000);
    // An absolute budget of 0 means that 1,000 texts may cause no more rebuilds than a single one
    // does. The next four results use the same rule for uploads, one changed text and draw calls.
    out.push_back({"unchanged interface of 1,000 texts: meshes rebuilt", static_cast<double>(many.idleBuilds),
                   static_cast<double>(one.idleBuilds), 0, "", true});
    out.push_back({"unchanged interface of 1,000 texts: uploads", static_cast<double>(many.idleUploads),
                   static_cast<double>(one.idleUploads), 0, "", true});
    out.push_back({"one text of 1,000 changed: meshes rebuilt (floor: of 1)", static_cast<double>(many.oneChanged),
                   static_cast<double>(one.oneChanged), 0, "", true});
    out.push_back({"1,000 images of one texture: draw calls (floor: 1 image)",
                   static_cast<double>(ImageDrawCalls(1000)), static_cast<double>(ImageDrawCalls(1)), 0, "", true});
    out.push_back({"1,000 world sprites of one texture: draw calls (floor: 1)",
                   static_cast<double>(SpriteDrawCalls(1000)), static_cast<double>(SpriteDrawCalls(1)), 0, "", true});
    auto empty = BusyFrame(0, 0);
    auto busy = BusyFrame(1000, 50);
    // The busy screen may take up to 2 ms more than the empty one; being absolute, the limit does
    // not shrink when the empty frame takes almost no time.
    out.push_back(
        {"1,000 graphics, 50 changing: host ms a frame (floor: empty)", busy.host(), empty.host(), 2.0, "ms", true});
    // Printed while the bench is still running, so this line appears above the group's rows, which
    // RunAll prints once the results are returned.
    std::printf(
        "  (that frame in all: %.3f ms, of which %.3f ms inside the drawing device, %d meshes rebuilt, %d draw calls;"
        " empty: %.3f, %.3f)\n",
        busy.total, busy.submit, busy.meshBuilds, busy.drawCalls, empty.total, empty.submit);
    // Here the budget is a ratio: a quarter of the 33.3 ms period, so about 8.3 ms awake per frame
    // is allowed.
    out.push_back({"idle window at 30 fps: ms awake a frame (floor: period)", IdleAwake(), 1000.0 / 30, 0.25, "ms"});
    return out;
}

bench::Registrar reg("media", Media);

}  // namespace
