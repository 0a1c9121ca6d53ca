#pragma once
// A scroll view that ignores pinches: with two fingers down it stops scrolling, and when one lifts the drag starts
// again from the remaining finger instead of jumping.
#include <functional>

#include "engine/canvas/scroll_rect.h"

namespace vantor {

class ScrollRectEx : public engine::ScrollRect {
    VANTOR_CLASS(ScrollRectEx, engine::ScrollRect, "ScrollRectEx")

  public:
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    bool EnableDrag() const { return m_EnableDrag; }
    void SetEnableDrag(bool on) { m_EnableDrag = on; }
    bool m_EnableDrag = true;
    /// Touches down now (the input's count unless a test sets it).
    std::function<int()> touchCount;

  private:
    int Touches() const;
    int touchNum = 0;
};

template <class C>
void ScrollRectEx::Describe(C& c) {
    c.Method("OnBeginDrag", &ScrollRectEx::OnBeginDrag);
    c.Method("OnDrag", &ScrollRectEx::OnDrag);
    c.Field("m_EnableDrag", &ScrollRectEx::m_EnableDrag);
    c.Property("EnableDrag", &ScrollRectEx::EnableDrag, &ScrollRectEx::SetEnableDrag);
}

}  // namespace vantor
