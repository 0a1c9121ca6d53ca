/*
 * Supplies two shaders that draw a cover with a clear hole, one rectangular and one round, and CPU
 * functions that compute the same coverage for a point. The shared vertex stage turns positions
 * into canvas-local ones, and the fragment stage scales the alpha by the coverage: 0 in the hole,
 * 1 outside. The formulas stand in both GLSL and C++, so a change to one must be made in the
 * other.
 */
#include "ui/guide_cover_shaders.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"

namespace vantor {
namespace {

// The shared vertex stage: passes the vertex's canvas-local position on.
constexpr const char* kVertex = R"(#pragma vertex
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_MVP;
uniform vec4 _CanvasFrame;
out vec4 v_color;
out vec2 v_uv;
out vec2 v_local;
void main() {
    gl_Position = u_MVP * vec4(a_position, 1.0);
    v_color = a_color;
    v_uv = a_uv;
    vec2 inv = _CanvasFrame.zw;
    if (inv.x == 0.0) inv.x = 1.0;
    if (inv.y == 0.0) inv.y = 1.0;
    v_local = (a_position.xy - _CanvasFrame.xy) * inv;
}
)";

// The larger of the two edge distances decides, which gives the hole square corners; _SliderX and
// _SliderY are half sizes. Coverage rises over one unit across the edge: on the horizontal centre
// line with _SliderX 100, offsets 99.5, 100 and 100.5 give 0, 0.5 and 1.
constexpr const char* kRectFragment = R"(#pragma fragment
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_local;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Center;
uniform float _SliderX;
uniform float _SliderY;
out vec4 fragColor;
void main() {
    vec2 d = abs(v_local - _Center.xy) - vec2(_SliderX, _SliderY);
    float cover = clamp(max(d.x, d.y) + 0.5, 0.0, 1.0);
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    fragColor = vec4(c.rgb, c.a * cover);
}
)";

constexpr const char* kCircleFragment = R"(#pragma fragment
precision mediump float;
in vec4 v_color;
in vec2 v_uv;
in vec2 v_local;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Center;
uniform float _Slider;
out vec4 fragColor;
void main() {
    float d = length(v_local - _Center.xy) - _Slider;
    float cover = clamp(d + 0.5, 0.0, 1.0);
    vec4 c = texture(_MainTex, v_uv) * v_color * _Color;
    fragColor = vec4(c.rgb, c.a * cover);
}
)";

}  // namespace

namespace {

std::shared_ptr<engine::Shader> MakeRect() {
    return engine::Shader::Make(kGuideRectCoverShader, std::string(kVertex) + kRectFragment);
}
std::shared_ptr<engine::Shader> MakeCircle() {
    return engine::Shader::Make(kGuideCircleCoverShader, std::string(kVertex) + kCircleFragment);
}

/// The running engine's covers, made together so that Shader.Find knows both.
struct CoverShaders : engine::Service {
    std::shared_ptr<engine::Shader> rect = MakeRect();
    std::shared_ptr<engine::Shader> circle = MakeCircle();
};

}  // namespace

std::shared_ptr<engine::Shader> GuideRectCoverShader() {
    auto* covers = engine::CurrentService<CoverShaders>();
    // Without the service each call makes a new shader, so callers then share none.
    return covers ? covers->rect : MakeRect();
}

std::shared_ptr<engine::Shader> GuideCircleCoverShader() {
    auto* covers = engine::CurrentService<CoverShaders>();
    return covers ? covers->circle : MakeCircle();
}

float GuideRectCoverAt(float x, float y, float cx, float cy, float halfW, float halfH) {
    float dx = std::abs(x - cx) - halfW, dy = std::abs(y - cy) - halfH;
    return std::clamp(std::max(dx, dy) + 0.5f, 0.f, 1.f);
}

// An offset of (3, 4) with radius 5 lies on the edge: d is 0 and the coverage 0.5.
float GuideCircleCoverAt(float x, float y, float cx, float cy, float radius) {
    float d = std::hypot(x - cx, y - cy) - radius;
    return std::clamp(d + 0.5f, 0.f, 1.f);
}

}  // namespace vantor
