/*
 * Hands drags to the base scroll view unless several touches are down; touchNum carries that state
 * from one OnDrag call to the next.
 */
#include "ui/widgets/scroll_rect_ex.h"

#include "engine/input/input.h"

namespace vantor {

int ScrollRectEx::Touches() const {
    return touchCount ? touchCount() : engine::Input::touchCount();
}

void ScrollRectEx::OnBeginDrag(engine::PointerEventData& e) {
    if (!m_EnableDrag || Touches() > 1) return;
    ScrollRect::OnBeginDrag(e);
}

void ScrollRectEx::OnDrag(engine::PointerEventData& e) {
    if (!m_EnableDrag) return;
    const int n = Touches();
    if (n >= 2) {
        touchNum = n;
        return;
    }
    if (n == 1 && touchNum >= 2) {
        touchNum = 1;
        ScrollRect::OnBeginDrag(e);
        return;
    }
    // A count of 0, as in a mouse drag, also scrolls.
    ScrollRect::OnDrag(e);
}

}  // namespace vantor
