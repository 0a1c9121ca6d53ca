/*
 * Wraps Dear ImGui as an engine system whose frame opens at the BeginGui stage and is drawn at
 * EndGui. Between the two, the static Gui calls find the running engine's interface through
 * Running() and add to the current ImGui context; outside that span they do nothing or return a
 * neutral value. End() turns ImGui's draw lists into immediate draws on the graphics device. ImGui
 * places things from the top left, while the mouse position and the scissor count from the bottom
 * left, so y is flipped where they meet.
 */
#include "engine/gui/immediate_gui.h"

#include <imgui.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/input.h"
#include "engine/render/graphics_device.h"
#include "engine/render/texture.h"

namespace engine {

// Keeps ImGui types out of the header. The font texture is held here because ImGui stores only a
// raw pointer to it.
struct ImmediateGui::Impl {
    ImGuiContext* context = nullptr;
    std::shared_ptr<Texture2D> fontTexture;
};

namespace {

// The gate for the Gui calls: returns null without a current engine, without an interface system,
// or outside Begin and End. ImGui's widget calls need an open frame, so each Gui call that reaches
// them checks this first.
ImmediateGui* Running() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto* g = e->FindSystem<ImmediateGui>();
    return g && g->active() ? g : nullptr;
}

}  // namespace

ImmediateGui::ImmediateGui(Engine& e) : engine_(e), impl_(std::make_unique<Impl>()) {
    IMGUI_CHECKVERSION();
    // The caller's context is put back at the end, so making an interface does not redirect ImGui
    // calls meant for another one.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window places are not kept between runs
    io.LogFilename = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // The rows go in as they are: texture row 0 is then at v = 0, which is where the interface's coordinates put it.
    impl_->fontTexture = std::make_shared<Texture2D>(w, h);
    impl_->fontTexture->SetBlock(0, 0, w, h, {pixels, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4});
    io.Fonts->SetTexID(static_cast<ImTextureID>(impl_->fontTexture.get()));
    ImGui::StyleColorsDark();
    ImGui::SetCurrentContext(previous);
}

ImmediateGui::~ImmediateGui() {
    // Leaves no current context pointing at the one about to be destroyed.
    if (ImGui::GetCurrentContext() == impl_->context) ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(impl_->context);
}

// Looks for an existing system first, so repeated calls for one engine share a single interface
// and context.
ImmediateGui& ImmediateGui::Of(Engine& e) {
    if (auto* g = e.FindSystem<ImmediateGui>()) return *g;
    auto g = std::make_shared<ImmediateGui>(e);
    auto* raw = g.get();
    e.AddSystem(g);
    return *raw;
}

void ImmediateGui::OnFrame(FrameStage s) {
    if (s == FrameStage::BeginGui) Begin();
    if (s == FrameStage::EndGui) End();
}

void ImmediateGui::Begin() {
    auto& dev = engine_.Get<GraphicsDevice>();
    // With no display or an empty one, no frame opens: active_ stays false, so the Gui calls and
    // End() do nothing.
    if (!dev.hasContext() || dev.width() <= 0 || dev.height() <= 0) return;
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(dev.width()), static_cast<float>(dev.height())};
    // ImGui requires a positive time step, and the first or a stalled frame may report 0. Unscaled
    // time keeps the interface responsive when game time is slowed.
    io.DeltaTime = std::max(engine_.time().unscaledDeltaTime, 1e-4f);
    auto& in = engine_.Get<InputState>();
    Vector3 m = in.mousePosition();
    // Flips the mouse to top-left coordinates: at height 600, y = 100 becomes 500.
    io.MousePos = {m.x, static_cast<float>(dev.height()) - m.y};
    // Held state, read once a frame: a press and release within one frame count as neither.
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = in.GetMouseButton(b) || in.GetMouseButtonDown(b);
    Vector2 wheel = in.mouseScrollDelta();
    io.MouseWheel = wheel.y;
    io.MouseWheelH = wheel.x;
    if (!in.inputString().empty()) io.AddInputCharactersUTF8(in.inputString().c_str());
    ImGui::NewFrame();
    active_ = true;
}

void ImmediateGui::End() {
    if (!active_) return;
    // Cleared before drawing, so Gui calls stop being accepted once the frame is closed by
    // Render().
    active_ = false;
    ImGui::SetCurrentContext(impl_->context);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    auto& dev = engine_.Get<GraphicsDevice>();
    float h = static_cast<float>(dev.height());
    // Bottom is h and top is 0, so y grows downward as in ImGui's vertices.
    glm::mat4 proj = glm::orthoLH_NO(0.f, static_cast<float>(dev.width()), h, 0.f, -1.f, 1.f);
    int before = dev.stats().drawCalls;
    dev.SetDepthTest(false);
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // Indices are relative to the command's VtxOffset. Copying the vertices from that
            // offset onward makes the offset vertex number 0, so the indices can be used
            // unchanged.
            VertexList v;
            v.vertices.reserve(static_cast<std::size_t>(list->VtxBuffer.Size) - cmd.VtxOffset);
            for (int i = static_cast<int>(cmd.VtxOffset); i < list->VtxBuffer.Size; ++i) {
                const ImDrawVert& d = list->VtxBuffer[i];
                v.vertices.push_back({{d.pos.x, d.pos.y, 0}, d.col, {d.uv.x, d.uv.y}});
            }
            v.indices.reserve(cmd.ElemCount);
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                v.indices.push_back(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
            ImVec4 c = cmd.ClipRect;
            // ClipRect holds left, top, right and bottom from the top left; the scissor wants a
            // bottom-left corner and a size. At h = 600, (10, 20, 110, 70) becomes x 10, y 530,
            // width 100, height 50.
            dev.SetScissor(Rect{c.x, h - c.w, c.z - c.x, c.w - c.y});
            dev.DrawImmediate(v, nullptr, static_cast<Texture*>(cmd.GetTexID()), proj);
        }
    }
    // Lifts the last command's clip so it does not cut later drawing.
    dev.SetScissor(std::nullopt);
    drawCalls_ = dev.stats().drawCalls - before;
}

bool Gui::BeginWindow(const std::string& title, Rect rect) {
    if (!Running()) return false;
    // Applies only the first time ImGui sees this window, so a window the user has moved or
    // resized stays as they left it.
    ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({rect.width, rect.height}, ImGuiCond_FirstUseEver);
    return ImGui::Begin(title.c_str());
}

void Gui::EndWindow() {
    if (Running()) ImGui::End();
}

void Gui::Label(const std::string& text) {
    // Unformatted text with an explicit end: a percent sign in the label is printed as it is.
    if (Running()) ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
}

void Gui::Label(const std::string& text, Color color) {
    if (!Running()) return;
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{color.r, color.g, color.b, color.a});
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopStyleColor();
}

void Gui::Label(Rect rect, const std::string& text, Color color, float size) {
    if (!Running()) return;
    ImVec4 clip{rect.x, rect.y, rect.xMax(), rect.yMax()};
    // The foreground list lies above all windows. A null font means the current one and size 0 its
    // current size; negative sizes are raised to 0. The width also serves as the wrap width, so
    // long lines break before the clip cuts what is left over.
    ImGui::GetForegroundDrawList()->AddText(nullptr, std::max(size, 0.f), {rect.x, rect.y},
                                            ImGui::GetColorU32(ImVec4{color.r, color.g, color.b, color.a}),
                                            text.c_str(), text.c_str() + text.size(), rect.width, &clip);
}

void Gui::SetFontSize(float size) {
    // ImGui takes a factor, not a size: 26 pixels with a 13-pixel font gives 2. Sizes of 0 or less
    // change nothing.
    if (Running() && size > 0) ImGui::SetWindowFontScale(size / ImGui::GetFont()->FontSize);
}

bool Gui::Button(const std::string& text, Vector2 size) {
    return Running() && ImGui::Button(text.c_str(), {size.x, size.y});
}

bool Gui::Button(Rect rect, const std::string& text) {
    if (!Running()) return false;
    // A bare window of the button's size holds it; the window is named by its place, the button by nothing, so a
    // changing label keeps the button's state.
    const std::string window = "##button-at-" + std::to_string(rect.x) + "," + std::to_string(rect.y);
    ImGui::SetNextWindowPos({rect.x, rect.y});
    ImGui::SetNextWindowSize({rect.width, rect.height});
    // Without these three, padding, border and the default minimum size would keep a small button
    // from filling its rectangle exactly.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, {1, 1});
    bool pressed = false;
    if (ImGui::Begin(window.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse))
        pressed = ImGui::Button((text + "###button").c_str(), {rect.width, rect.height});
    // ImGui needs End() even when Begin() returned false, and the three style values must be
    // popped on both paths.
    ImGui::End();
    ImGui::PopStyleVar(3);
    return pressed;
}

bool Gui::Toggle(const std::string& text, bool value) {
    if (!Running()) return value;
    // Changes only the local copy, so the caller has to store the returned value for the toggle to
    // stick.
    ImGui::Checkbox(text.c_str(), &value);
    return value;
}

void Gui::BeginScrollView(const std::string& id, Vector2 size) {
    // The result is not needed: EndChild() must follow whether or not the region is visible. The
    // last argument draws a border.
    if (Running()) ImGui::BeginChild(id.c_str(), {size.x, size.y}, true);
}

void Gui::EndScrollView() {
    if (Running()) ImGui::EndChild();
}

void Gui::SameLine() {
    if (Running()) ImGui::SameLine();
}

void Gui::DrawTexture(Rect rect, Texture* texture) {
    if (!Running() || !texture) return;
    // The v coordinates are swapped, so the top edge reads v = 1 and the bottom edge v = 0, the
    // reverse of the font texture, whose row 0 is its top.
    ImGui::GetBackgroundDrawList()->AddImage(static_cast<ImTextureID>(texture), {rect.x, rect.y},
                                             {rect.xMax(), rect.yMax()}, {0, 1}, {1, 0});
}

glm::mat4 Gui::Matrix() {
    Engine* e = Engine::Current();
    float h = e ? static_cast<float>(e->Get<GraphicsDevice>().height()) : 0.f;
    // Top-left coordinates to bottom-left pixels: y' = h - y.
    return glm::translate(glm::mat4(1), glm::vec3(0, h, 0)) * glm::scale(glm::mat4(1), glm::vec3(1, -1, 1));
}

}  // namespace engine
