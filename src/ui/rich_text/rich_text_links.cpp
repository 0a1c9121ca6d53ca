// Taps on the links of a rich text.
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "ui/rich_text/rich_text.h"

namespace vantor {

const RichTextLinkRect* RichText::LinkAt(engine::Vector2 local) const {
    for (const auto& line : m_Lines) {
        for (const auto& link : line.links)
            if (link.Contains(local)) return &link;
    }
    return nullptr;
}

void RichText::OnPointerClick(engine::PointerEventData& e) {
    if (!onLinkClick || m_IsDrag) return;
    // The interface camera sees the text; without it a tap cannot be placed.
    auto* camObject = engine::SceneObject::FindWithTag("GuiCamera");
    auto* cam = camObject ? camObject->GetComponent<engine::Camera>() : nullptr;
    auto* rt = rectTransform();
    if (!cam || !rt) return;
    auto local = rt->ScreenPointToLocal(e.position, cam);
    if (!local) return;
    const RichTextLinkRect* link = LinkAt(*local);
    if (!link) return;
    // The callback may set a new text, which replaces the lines.
    const std::string arg = link->arg;
    engine::LogInfo("{}", arg);
    auto callback = onLinkClick;
    callback(arg);
}

}  // namespace vantor
