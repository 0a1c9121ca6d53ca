// The interface's budgets, drawn headless: a form of 200 nodes made, added and first drawn against a form of one
// node; 1,000 followers and 500 count-downs a frame against an empty interface, in time and in allocations; and a
// form opened and closed 10,000 times by the sample's scripts, against the memory in use before.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench.h"
#include "common/facade.h"
#include "common/lua_host.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/engine.h"
#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/transform.h"
#include "script/lua.h"
#include "script/machine.h"
#include "script/register.h"
#include "ui/form/ui_form_logic.h"
#include "ui/form/ui_form_manager.h"
#include "ui/register.h"
#include "ui/text/time_tick.h"
#include "ui/widgets/followers.h"

namespace {

using namespace engine;

/// Answers the forms' calls into the scripts with nothing, for budgets that measure the host alone.
class QuietLua : public Component, public vantor::ILuaHost {
    VANTOR_CLASS(QuietLua, Component, "Bench.QuietLua")

  public:
    std::optional<std::vector<script::Value>> CallFunction(const std::string&,
                                                           std::span<const script::Value>) override {
        return std::vector<script::Value>{};
    }
    void LuaGC() override {}
};
template <class C>
void QuietLua::Describe(C&) {}

/// Passes the forms' calls to a Lua machine.
class MachineLua : public Component, public vantor::ILuaHost {
    VANTOR_CLASS(MachineLua, Component, "Bench.MachineLua")

  public:
    script::Machine* machine = nullptr;
    std::optional<std::vector<script::Value>> CallFunction(const std::string& name,
                                                           std::span<const script::Value> args) override {
        return machine->CallFunction(name, args);
    }
    void LuaGC() override { machine->FullGC(); }
};
template <class C>
void MachineLua::Describe(C&) {}

RectData Cell(int i, float w, float h) {
    return {{0, 0}, {0, 0}, {0, 0}, {static_cast<float>(i % 10) * 70, static_cast<float>(i / 10 % 30) * 40}, {w, h}};
}

/// A form template of `nodes` objects (the form, then panels of six images and four texts), inactive under `parent`
/// (which scripts find by name, so it stays active).
SceneObject* MakeForm(Scene& scene, Transform* parent, const std::string& name, int nodes,
                      const std::shared_ptr<Sprite>& sprite) {
    auto* form = scene.Create(name, parent);
    ApplyRect(*form, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    form->AddComponent<Canvas>();
    form->AddComponent<vantor::UIFormLogic>();
    Transform* panel = form->transform();
    for (int i = 1; i < nodes; ++i) {
        int k = (i - 1) % 11;
        if (k == 0) {
            auto* p = scene.Create("Panel", form->transform());
            ApplyRect(*p, Cell(i, 680, 38));
            p->AddComponent<Image>()->SetSprite(sprite);
            panel = p->transform();
            continue;
        }
        auto* o = scene.Create(k < 7 ? "Icon" : "Label", panel);
        ApplyRect(*o, Cell(k, 60, 36));
        if (k < 7) {
            o->AddComponent<Image>()->SetSprite(sprite);
        } else {
            auto* t = o->AddComponent<Text>();
            t->SetText("Gold " + std::to_string(i));
            t->SetFontSize(20);
        }
    }
    form->SetActive(false);
    return form;
}

/// An engine drawing headless, with a form manager of one group, its instance root and a templates folder.
struct FormWorld {
    Engine engine;
    std::unique_ptr<Display> display;
    vantor::UIFormManager* manager = nullptr;
    SceneObject* templates = nullptr;
    std::shared_ptr<Sprite> white = Sprite::FromTexture(Texture2D::Solid({1, 1, 1, 1}));

    template <class Lua>
    Lua* Open() {
        engine.logger().SetEcho(false);
        display = Display::Open(engine, {.headless = true, .width = 750, .height = 1334, .fixedStep = 1.0 / 30});
        if (!display) throw std::runtime_error("no headless display");
        auto& f = vantor::Facade::Install(
            []() -> std::unique_ptr<vantor::Facade> { return std::make_unique<vantor::Facade>(); });
        auto* lua = engine.scene().Create("GameManager")->AddComponent<Lua>();
        f.AddManager("LuaManager", lua);
        auto* ui = engine.scene().Create("UI");
        ui->AddComponent<Camera>()->orthographic = true;
        auto* root = engine.scene().Create("UIForm", ui->transform());
        ApplyRect(*root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {750, 1334}});
        root->AddComponent<Canvas>();
        manager = ui->AddComponent<vantor::UIFormManager>();
        manager->m_InstanceRoot = root->transform();
        manager->m_UIGroups = {{"First", 1}};
        templates = engine.scene().Create("Templates");
        Frame();
        return lua;
    }
    void Frame() {
        engine.Frame(1.0 / 30);
        display->Present();
    }
    double SubmitSeconds() { return engine.Get<GraphicsDevice>().lastFrame().submitSeconds; }
};

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

/// Host milliseconds of instantiating a form, adding it to a group and drawing the frame that shows it (the best
/// of several rounds; the drawing device's own time taken out).
double OpenFormMs(int nodes) {
    FormWorld w;
    w.Open<QuietLua>();
    SceneObject* tpl = MakeForm(w.engine.scene(), w.templates->transform(), "Form", nodes, w.white);
    double best = 1e300;
    for (int round = 0; round < 25; ++round) {
        auto t0 = Clock::now();
        SceneObject* form = Instantiate(*tpl);
        form->SetActive(true);
        w.manager->AddUI("First", form);
        w.engine.Frame(1.0 / 30);
        double host = Since(t0) - w.SubmitSeconds();
        w.display->Present();
        if (round >= 3 && host < best) best = host;  // the first rounds fill the glyph atlas
        w.manager->RemoveUI(form);
        w.Frame();
    }
    return best * 1e3;
}

/// Host milliseconds and allocations a frame of `followers` name labels following moving world objects on one
/// canvas, and `ticks` count-downs on forms of 50 each (the best second of ten; the drawing device's own time
/// taken out). Allocations are counted in the frames in which no count-down changed its text.
struct TickCost {
    double ms;
    double quietAllocations;
    int changedFrames;
};

TickCost FollowAndCount(int followers, int ticks) {
    FormWorld w;
    w.Open<QuietLua>();
    auto& scene = w.engine.scene();
    auto* eye = scene.Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 0, -20});
    auto* cam = eye->AddComponent<Camera>();
    auto* hud = scene.Create("Names");
    auto* hudRect = hud->AddComponent<Canvas>()->rectTransform();
    for (int i = 0; i < followers; ++i) {
        auto* thing = scene.Create("Walker");
        thing->transform()->SetPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40) - 12, 0});
        auto* label = scene.Create("Name", hud->transform());
        ApplyRect(*label, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 12}});
        label->AddComponent<Image>()->SetSprite(w.white);
        auto* f = label->AddComponent<vantor::TDUIFollow>();
        f->Init(2, label->GetComponent<RectTransform>(), hudRect, cam, cam, thing, {0, 0, 0}, 0);
    }
    const Text* first = nullptr;
    for (int i = 0; i < ticks; i += 50) {
        SceneObject* form = MakeForm(scene, w.templates->transform(), "Timers", 1, w.white);
        form->transform()->SetParent(nullptr, false);
        form->SetActive(true);
        w.manager->AddUI("First", form);
        for (int k = i; k < std::min(ticks, i + 50); ++k) {
            auto* o = scene.Create("Clock", form->transform());
            ApplyRect(*o, Cell(k, 64, 20));
            auto* t = o->AddComponent<Text>();
            t->SetFontSize(16);
            o->AddComponent<vantor::TimeTick>()->TimerTick(0, 36000 + k, nullptr, nullptr, 1, 0, true);
            if (!first) first = t;
        }
    }
    for (int i = 0; i < 45; ++i) w.Frame();  // starts, glyphs and batches settle

    TickCost best{1e300, 0, 0};
    long quiet = 0;
    int quietFrames = 0, changed = 0, frame = 0;
    for (int round = 0; round < 10; ++round) {
        double total = 0;
        for (int f = 0; f < 30; ++f, ++frame) {
            // The camera pans, so every label moves every frame.
            eye->transform()->SetPosition({std::sin(static_cast<float>(frame) * 0.05f), 0, -20});
            std::string before = first ? first->text() : std::string();
            auto t0 = Clock::now();
            long made = bench::AllocationsDuring([&] { w.engine.Frame(1.0 / 30); });
            total += Since(t0) - w.SubmitSeconds();
            w.display->Present();
            if (first && first->text() != before) {
                ++changed;
            } else {
                quiet += made;
                ++quietFrames;
            }
        }
        best.ms = std::min(best.ms, total / 30 * 1e3);
    }
    best.quietAllocations = quietFrames ? static_cast<double>(quiet) / quietFrames : 0;
    best.changedFrames = changed;
    return best;
}

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(VANTOR_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Native bytes in use and Lua kilobytes, before and after a form is opened and closed `times` times by the
/// sample's UIManager.
struct Memory {
    double nativeBefore, nativeAfter, luaBefore, luaAfter;
};

Memory OpenAndClose(int times) {
    FormWorld w;
    auto* lua = w.Open<MachineLua>();
    script::RegisterScriptClasses(w.engine.classes());
    vantor::RegisterUiClasses(w.engine.classes());
    auto machine = std::make_unique<script::Machine>(w.engine);
    machine->InstallClasses(w.engine.classes());
    lua->machine = machine.get();
    MakeForm(w.engine.scene(), w.templates->transform(), "Shop", 24, w.white);
    if (!machine->DoString(ReadSource("sample/Vantor/Lua/Logic/UIManager.lua"), "=UIManager") ||
        !machine->DoString("function OpenShop() UIManager.Open('Shop', 'First') end "
                           "function CloseShop() UIManager.Close('Shop') end"))
        throw std::runtime_error("the sample's UIManager did not load");
    // Each form is laid out and drawn once before it closes, so what its meshes and buffers hold is counted too.
    auto cycles = [&](int n) {
        for (int i = 0; i < n; ++i) {
            machine->CallFunction("OpenShop", {});
            w.Frame();
            machine->CallFunction("CloseShop", {});
        }
    };
    auto luaInUse = [&] {
        lua_State* L = machine->state();
        return lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0;
    };
    auto measure = [&](double& native, double& luaKiB) {
        w.Frame();
        // A userdata's block is freed only by the collection after the one that ran its finaliser, so one full
        // collection still counts every object proxy that died since the collector's last cycle: up to a whole
        // cycle's garbage, however far the collector had got. Collect until a collection frees nothing more.
        machine->FullGC();
        luaKiB = luaInUse();
        for (int i = 0; i < 8; ++i) {
            machine->FullGC();
            double now = luaInUse();
            if (now >= luaKiB) break;
            luaKiB = now;
        }
        malloc_trim(0);
        native = static_cast<double>(mallinfo2().uordblks) / 1024.0;
    };
    // A form that never opened would leave memory where it began too: make sure the scripts really open it.
    auto opened = machine->CallFunction("UIManager.Open", std::vector<script::Value>{"Shop", "First"});
    if (!opened || opened->empty() || !std::holds_alternative<script::Value::ObjectValue>(opened->front().v))
        throw std::runtime_error("the sample's UIManager opened no form");
    machine->DoString("UIManager.Close('Shop')");
    cycles(200);  // pools, atlases and caches reach their size
    Memory m{};
    measure(m.nativeBefore, m.luaBefore);
    cycles(times);
    measure(m.nativeAfter, m.luaAfter);
    w.engine.Shutdown();
    return m;
}

std::vector<bench::Result> Forms() {
    double one = OpenFormMs(1), full = OpenFormMs(200);
    return {{"form of 200 nodes made, added, first drawn: host ms (floor: 1)", full, one, 3.0, "ms", true}};
}

std::vector<bench::Result> Followers() {
    auto empty = FollowAndCount(0, 0);
    auto busy = FollowAndCount(1000, 500);
    std::printf("  (%d of 300 frames changed the count-downs' texts)\n", busy.changedFrames);
    return {{"1,000 followers, 500 count-downs: host ms a frame (floor: none)", busy.ms, empty.ms, 1.0, "ms", true},
            {"  allocations a frame that changes no text (floor: none)", busy.quietAllocations, empty.quietAllocations,
             0, "", true}};
}

std::vector<bench::Result> Opens() {
    auto m = OpenAndClose(10000);
    return {{"10,000 form opens and closes: native KiB in use (floor: before)", m.nativeAfter, m.nativeBefore, 64,
             "KiB", true},
            {"10,000 form opens and closes: Lua KiB (floor: before)", m.luaAfter, m.luaBefore, 16, "KiB", true}};
}

bench::Registrar reg1("ui", Forms);
bench::Registrar reg2("ui", Followers);
bench::Registrar reg3("ui", Opens);

}  // namespace
