#pragma once
// The mesh of laid-out rich text: every glyph and decoration quad in order, each outlined glyph preceded by four
// copies shifted by (1, 1), (1, -1), (-1, -1), (-1, 1) in its outline colour. Everything is one mesh, drawn with the
// font's texture (decorations sample the block glyph).
#include <span>

#include "engine/render/vertex.h"
#include "ui/rich_text/rich_text_layout.h"

namespace vantor {

/// Appends the quads of `lines` to `out`. With `outlineAll` every glyph is outlined, in its own outline colour when
/// an outline tag gave one and in `outlineColor` otherwise; decorations are never outlined.
void BuildRichTextMesh(std::span<const RichTextLine> lines, bool outlineAll, glm::u8vec4 outlineColor,
                       engine::VertexList& out);

}  // namespace vantor
