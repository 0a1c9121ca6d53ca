/*
 * Spreads a text's letters by changing its generated mesh; a disabled effect, an empty mesh or a
 * missing Text leaves it untouched.
 */
#include "ui/text/text_spacing.h"

#include "engine/canvas/text.h"
#include "engine/scene/scene_object.h"
#include "ui/text/text_effects.h"

namespace vantor {

void TextSpacing::ModifyMesh(engine::VertexList& mesh) {
    if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
    auto* text = sceneObject()->GetComponent<engine::Text>();
    if (!text) return;
    SpaceLetters(mesh, text->text(), _textSpacing);
}

}  // namespace vantor
