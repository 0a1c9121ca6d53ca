#pragma once
// The two cover shaders of the guide overlay. Both darken an image everywhere except a hole: a rectangle of
// half-size "_SliderX" × "_SliderY", or a circle of radius "_Slider", centred at "_Center". The hole is given in
// the guide canvas's local units; "_CanvasFrame" (x, y: the canvas's world origin; z, w: one over its world scale)
// carries the drawn vertices, which arrive in world units, into that space. The edge is softened over one unit.
#include <memory>

#include "engine/render/shader.h"

namespace vantor {

/// Shader names for scripts' Shader.Find.
inline constexpr const char* kGuideRectCoverShader = "UI/GuideRectCover";
inline constexpr const char* kGuideCircleCoverShader = "UI/GuideCircleCover";

/// The rectangle cover (made once for the running engine).
std::shared_ptr<engine::Shader> GuideRectCoverShader();
/// The circle cover (made once for the running engine).
std::shared_ptr<engine::Shader> GuideCircleCoverShader();

/// The cover's opacity factor at a canvas-local point, as the shaders compute it (1: covered, 0: in the hole).
float GuideRectCoverAt(float x, float y, float cx, float cy, float halfW, float halfH);
float GuideCircleCoverAt(float x, float y, float cx, float cy, float radius);

}  // namespace vantor
