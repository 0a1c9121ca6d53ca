/*
 * Builds the sources of the grey and blur shaders from string literals and registers them with the
 * running engine. The vertex stage is a macro shared by all passes, and the blur's fragment stage
 * is a macro taking its axis. InstallUiShaders asks for the Installed service, whose member
 * initializers make both shaders.
 */
#include "ui/shaders/ui_shaders.h"

#include "engine/core/engine.h"

namespace vantor {

namespace {

#define VANTOR_UI_VERTEX                                 \
    "#pragma vertex\n"                                   \
    "layout(location = 0) in vec3 a_position;\n"         \
    "layout(location = 1) in vec4 a_color;\n"            \
    "layout(location = 2) in vec2 a_uv;\n"               \
    "uniform mat4 u_MVP;\n"                              \
    "out vec4 v_color;\n"                                \
    "out vec2 v_uv;\n"                                   \
    "void main() {\n"                                    \
    "    gl_Position = u_MVP * vec4(a_position, 1.0);\n" \
    "    v_color = a_color;\n"                           \
    "    v_uv = a_uv;\n"                                 \
    "}\n"

// Texture, vertex colour and tint are multiplied before the grey is taken, so a tint changes the
// brightness but leaves no hue. The weights add up to 1: white stays 1.0, and pure red gives
// 0.299. Alpha passes through unchanged.
constexpr const char* kGray = VANTOR_UI_VERTEX R"(#pragma fragment
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(grey, grey, grey, c.a);
}
)";

// Five taps with binomial weights, along one axis per pass.
#define VANTOR_UI_BLUR(AXIS)                                                                             \
    "#pragma fragment\n"                                                                                 \
    "precision mediump float;\n"                                                                         \
    "in vec4 v_color;\n"                                                                                 \
    "in vec2 v_uv;\n"                                                                                    \
    "uniform sampler2D _MainTex;\n"                                                                      \
    "uniform vec4 _MainTex_TexelSize;\n"                                                                 \
    "uniform float _BlurSize;\n"                                                                         \
    "out vec4 fragColor;\n"                                                                              \
    "void main() {\n"                                                                                    \
    "    vec2 step = " AXIS                                                                              \
    " * _MainTex_TexelSize.xy * _BlurSize;\n"                                                            \
    "    vec4 c = texture(_MainTex, v_uv) * 0.375;\n"                                                    \
    "    c += (texture(_MainTex, v_uv + step) + texture(_MainTex, v_uv - step)) * 0.25;\n"               \
    "    c += (texture(_MainTex, v_uv + 2.0 * step) + texture(_MainTex, v_uv - 2.0 * step)) * 0.0625;\n" \
    "    fragColor = c;\n"                                                                               \
    "}\n"

constexpr const char* kBlur = VANTOR_UI_VERTEX VANTOR_UI_BLUR(
    "vec2(1.0, 0.0)") "#pragma pass\n" VANTOR_UI_VERTEX VANTOR_UI_BLUR("vec2(0.0, 1.0)");

#undef VANTOR_UI_BLUR
#undef VANTOR_UI_VERTEX

/// The running engine's interface shaders.
struct Installed : engine::Service {
    // The service holds these references, so both shaders stay alive at least as long as it does.
    std::shared_ptr<engine::Shader> gray = engine::Shader::Make("Custom/UIGray", kGray);
    std::shared_ptr<engine::Shader> blur = engine::Shader::Make("Custom/UIBlur", kBlur);
};

}  // namespace

void InstallUiShaders() {
    // The returned service is not needed; creating it does the work.
    engine::CurrentService<Installed>();
}

}  // namespace vantor
