/*
 * Turns laid-out quads into vertices with packed colours and into triangle indices, appended to
 * the caller's list. The builder first counts the quads to reserve room, then walks them in
 * drawing order and hands each to one emit step. Outline copies go in before their glyph, so the
 * glyph is drawn over them.
 */
#include "ui/rich_text/rich_text_mesh.h"

namespace vantor {
namespace {

// Red lands in the lowest byte: opaque red (255, 0, 0, 255) becomes 0xFF0000FF.
std::uint32_t Pack(glm::u8vec4 c) {
    return std::uint32_t{c.r} | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.a} << 24);
}

// Vertices top left, top right, bottom right, bottom left; triangles (0, 1, 2) and (0, 2, 3).
void Emit(const RichTextQuad& q, glm::vec2 shift, const std::uint32_t* color, engine::VertexList& out) {
    // Read before the vertices are added, so indices stay right when `out` already holds some:
    // with 8 present, the quad uses 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (const auto& v : q.vertices)
        out.vertices.push_back({v.position + glm::vec3(shift, 0.0f), color ? *color : Pack(v.color), v.uv});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

constexpr glm::vec2 kOutlineShifts[] = {{1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}, {-1.0f, 1.0f}};

}  // namespace

void BuildRichTextMesh(std::span<const RichTextLine> lines, bool outlineAll, glm::u8vec4 outlineColor,
                       engine::VertexList& out) {
    std::size_t quads = 0;
    for (const auto& line : lines) quads += line.quads.size();
    // Counts one copy per quad; outline copies grow the lists beyond this.
    out.vertices.reserve(out.vertices.size() + quads * 4);
    out.indices.reserve(out.indices.size() + quads * 6);
    for (const auto& line : lines) {
        for (const auto& q : line.quads) {
            if (q.type == RichTextQuadType::Normal && (outlineAll || q.outline)) {
                const std::uint32_t color = Pack(q.outline ? q.outlineColor : outlineColor);
                for (glm::vec2 shift : kOutlineShifts) Emit(q, shift, &color, out);
            }
            Emit(q, {0.0f, 0.0f}, nullptr, out);
        }
    }
}

}  // namespace vantor
