/*
 * Steers the hole in the two cover images and routes pointer events through it. A focus call
 * measures the target in canvas units, writes the hole's centre to the cover material and starts
 * the hole wide; Update then damps the current size towards the measured one and writes it to the
 * same material. The pointer handlers test each event against the target, and a hit goes to the
 * target or, failing that, to the next object beneath it. A focus call throws if the parent has no
 * canvas with a rectangle or the grandparent no rectangle.
 */
#include "ui/guide_helper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/canvas/canvas_system.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "ui/guide_cover_shaders.h"
#include "world/panel_local_point.h"
#include "world/tile_debug.h"
#include "world/tilemap_config.h"

namespace vantor {
namespace {

// The objects whose guide is handling a pointer event right now. An event passed on never goes back to one of
// them, so a guide among the hits under the pointer (or a target inside the guide) cannot recurse into itself.
struct Handling : engine::Service {
    // The pointers are only compared, never followed.
    std::vector<const engine::SceneObject*> objects;
};

bool IsHandling(engine::Engine& engine, const engine::SceneObject* o) {
    auto& h = engine.Get<Handling>().objects;
    return std::find(h.begin(), h.end(), o) != h.end();
}

// The destructor removes the last entry whatever it is, so scopes must end in the reverse order of
// their creation, as local variables do. The list is shared by all guides of one engine.
struct HandlingScope {
    explicit HandlingScope(const engine::SceneObject* o) : objects(o->engine().Get<Handling>().objects) {
        objects.push_back(o);
    }
    ~HandlingScope() { objects.pop_back(); }
    std::vector<const engine::SceneObject*>& objects;
    HandlingScope(const HandlingScope&) = delete;
    HandlingScope& operator=(const HandlingScope&) = delete;
};

engine::RectTransform* RectOf(engine::Transform* t) {
    return t ? t->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// Offers the event to the target first. If that is null, already handling or without a handler
// that takes the event, the hits under the pointer are tried in turn until one accepts it.
template <class H, class F>
void PassOn(engine::Engine& engine, engine::SceneObject* target, engine::PointerEventData& e, F&& fn) {
    if (target && !IsHandling(engine, target) && engine::Execute<H>(target, fn)) return;
    auto hits = engine::CanvasSystem::Of(engine).Raycast(e.position);
    engine::SceneObject* current = e.pointerCurrentRaycast.sceneObject.Get();
    if (!current) return;
    // Higher sorting orders come first, and the stable sort keeps the raycast's own order among
    // equals: 1, 5, 5 becomes 5, 5, 1 with the two fives unswapped.
    std::stable_sort(hits.begin(), hits.end(), [](const engine::RaycastResult& a, const engine::RaycastResult& b) {
        return a.sortingOrder > b.sortingOrder;
    });
    for (auto& hit : hits) {
        engine::SceneObject* o = hit.sceneObject.Get();
        if (!o || o == current || IsHandling(engine, o)) continue;
        if (engine::Execute<H>(o, fn)) return;
    }
}

}  // namespace

// The caller must keep one velocity per damped value between calls. From 10 to 0 with velocity 0,
// smoothTime 1 and deltaTime 0.5, omega is 2, x is 1, decay is 1 / 2.715 and the result is about
// 7.37, with velocity about -7.37.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0) return current;
    // The floor keeps the division below finite when the smoothing time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Comparing the two signs covers both directions: going from 10 down to 0, an out of -0.2
    // makes both sides false, hence equal, and gives 0. A value at rest on its target also lands
    // here.
    if ((target - current > 0) == (out > target)) {  // overshot: land on the target
        out = target;
        velocity = 0;
    }
    return out;
}

// The tolerance grows with the values: at 1000 it is 0.001. The tiny second bound lets 0 equal 0,
// which a strict comparison with a zero tolerance would deny.
bool Approximately(float a, float b) {
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

// A lookup that finds nothing leaves the reference empty, so the next call tries again.
engine::Canvas* UIGuideHelper::canvas() {
    if (!m_Canvas) {
        auto* parent = transform()->parent();
        m_Canvas = parent ? parent->sceneObject()->GetComponent<engine::Canvas>() : nullptr;
    }
    return m_Canvas.Get();
}

engine::Vector2 UIGuideHelper::CanvasPos(engine::Vector3 p) {
    auto* c = canvas();
    auto* rt = c ? c->sceneObject()->GetComponent<engine::RectTransform>() : nullptr;
    // FocusOn and FocusOnCircle use canvas() unchecked after their first CanvasPos call and rely
    // on this throw.
    if (!rt) throw std::runtime_error("UIGuideHelper: the parent has no canvas with a rectangle");
    return LocalPointOrZero(*rt, {p.x, p.y}, c->sceneObject()->GetComponent<engine::Camera>());
}

// Lowers the centre by half the part of the grandparent's height that lies above the parent's
// upper anchor. With the anchor at 0.5 and a height of 1000 the shift is 250; with the anchor at 1
// it is 0.
engine::Vector4 UIGuideHelper::Corrected(engine::Vector2 centre) const {
    auto* parent = transform()->parent();
    auto* parentRect = RectOf(parent);
    auto* grand = parentRect ? RectOf(parent->parent()) : nullptr;
    if (!grand) throw std::runtime_error("UIGuideHelper: the parent and its parent need rectangles");
    float a = parentRect->anchorMax().y;
    float h = grand->rect().height;
    return {centre.x, centre.y - (1 - a) * h * 0.5f, 0, 0};
}

// Never returns null, so callers may chain on the result. It also stores the material in the
// member that Update and ClearFocus write to.
engine::Material* UIGuideHelper::CoverMaterial(engine::Image* image, bool circle) {
    if (!image) {
        throw std::runtime_error(circle ? "UIGuideHelper: no circle cover image"
                                        : "UIGuideHelper: no rectangle cover image");
    }
    auto m = image->material();
    // A cover left with the plain interface material gets its hole-cutting shader here, so scenes need not
    // carry the material.
    if (!m || m->shader() == engine::Shader::Default()) {
        m = std::make_shared<engine::Material>(circle ? GuideCircleCoverShader() : GuideRectCoverShader());
        image->SetMaterial(m);
    }
    (circle ? m_CircleMaterial : m_RectMaterial) = m;
    WriteFrame(m.get());
    return m.get();
}

void UIGuideHelper::WriteFrame(engine::Material* m) {
    auto* c = canvas();
    if (!m || !c) return;
    auto* t = c->transform();
    engine::Vector3 pos = t->position(), scale = t->lossyScale();
    // At a canvas scale of 0.5 the frame holds 2, so 100 world units count as 200 local ones. A
    // zero scale falls back to 1 instead of dividing by zero.
    m->SetVector("_CanvasFrame", {pos.x, pos.y, scale.x != 0 ? 1 / scale.x : 1, scale.y != 0 ? 1 / scale.y : 1});
}

// A missing image is skipped here, whereas a focus call that needs it throws.
void UIGuideHelper::Start() {
    if (auto* i = m_RectCoverImage.Get()) {
        auto* m = CoverMaterial(i, false);
        m->SetFloat("_SliderX", 0);
        m->SetFloat("_SliderY", 0);
    }
    if (auto* i = m_CircleCoverImage.Get()) CoverMaterial(i, true)->SetFloat("_Slider", 0);
}

// FocusOn leaves isClickUI alone, so calling it directly keeps the flag of the previous focus.
void UIGuideHelper::FocusOnRect(engine::RectTransform* target, bool isUI) {
    m_needRefreshPos = kNoPosition;
    isClickUI = isUI;
    FocusOn(target);
}

void UIGuideHelper::FocusOn(engine::RectTransform* target) {
    if (!target) throw std::runtime_error("UIGuideHelper.FocusOn: no target");
    m_Target = target->sceneObject();
    m_targetRectTrans = target;
    m_Corners = target->GetWorldCorners();
    const auto& c = m_Corners;
    engine::Vector2 p0 = CanvasPos(c[0]), p1 = CanvasPos(c[1]), p3 = CanvasPos(c[3]);
    // Corners 0 and 3 span the width, 0 and 1 the height. The shader wants half-sizes, so a target
    // 200 wide gives 100.
    m_OffsetX = glm::distance(p0, p3) * 0.5f;
    m_OffsetY = glm::distance(p0, p1) * 0.5f;

    // The midpoint is taken per axis, which presumes a target that is not rotated.
    engine::Vector3 world{c[0].x + (c[3].x - c[0].x) * 0.5f, c[0].y + (c[1].y - c[0].y) * 0.5f, 0};
    auto* canvasRect = canvas()->sceneObject()->GetComponent<engine::RectTransform>();
    engine::Vector2 centre = LocalPointOrZero(*canvasRect, {world.x, world.y}, nullptr);
    m_TargetPos = {centre.x, centre.y, 0};

    auto* m = CoverMaterial(m_RectCoverImage.Get(), false);
    // The shader gets the corrected centre, while m_TargetPos keeps the uncorrected one for
    // scripts.
    engine::Vector4 hole = Corrected(centre);
    m->SetVector("_Center", hole);
    auto frame = canvasRect->GetWorldCorners();
    for (int j = 0; j < 4; ++j) {
        float d = glm::distance(CanvasPos(frame[static_cast<std::size_t>(j)]), engine::Vector2(hole.x, hole.y));
        // Opposite corners 0 and 2 touch both side edges, so the larger of their distances clears
        // the full width; 1 and 3 do the same for the height. A larger size left from before is
        // kept.
        if (j % 2 == 0) {
            m_CurrentX = std::max(d, m_CurrentX);
        } else {
            m_CurrentY = std::max(d, m_CurrentY);
        }
    }
    m->SetFloat("_SliderX", m_CurrentX);
    m->SetFloat("_SliderY", m_CurrentY);
}

void UIGuideHelper::FocusOnCircle(engine::RectTransform* target, bool isUI) {
    if (!target) throw std::runtime_error("UIGuideHelper.FocusOnCircle: no target");
    isClickUI = isUI;
    m_Target = target->sceneObject();
    m_targetRectTrans = target;
    m_Corners = target->GetWorldCorners();
    const auto& c = m_Corners;
    // Half the diagonal makes the circle enclose the whole rectangle: 300 by 400 gives a radius of
    // 250.
    m_Radius = glm::distance(CanvasPos(c[0]), CanvasPos(c[2])) * 0.5f;
    engine::Vector2 centre = CanvasPos({c[0].x + (c[3].x - c[0].x) * 0.5f, c[0].y + (c[1].y - c[0].y) * 0.5f, 0});
    auto* m = CoverMaterial(m_CircleCoverImage.Get(), true);
    m->SetVector("_Center", Corrected(centre));
    for (auto& corner : canvas()->sceneObject()->GetComponent<engine::RectTransform>()->GetWorldCorners())
        m_CurrentRadius = std::max(glm::distance(CanvasPos(corner), centre), m_CurrentRadius);
    m->SetFloat("_Slider", m_CurrentRadius);
}

// Without the target rectangle CheckClickArea fails, so clicks report false although GetTarget
// still answers. Target and current sizes are set alike to leave Update no gap to close. The
// circle is not touched.
void UIGuideHelper::ClearFocus() {
    m_targetRectTrans = nullptr;
    m_OffsetX = m_OffsetY = m_CurrentX = m_CurrentY = 0.1f;
    m_needRefreshPos = kNoPosition;
    if (m_RectMaterial) {
        m_RectMaterial->SetFloat("_SliderX", 0.1f);
        m_RectMaterial->SetFloat("_SliderY", 0.1f);
    }
}

void UIGuideHelper::ClearFocus_Old() {
    ClearFocus();
    m_Target = nullptr;
}

void UIGuideHelper::Update() {
    float dt = engine().time().deltaTime;
    // The default m_speed of 0.001 is very short against a frame: at 0.016 seconds and zero
    // velocity, a gap of 100 shrinks to about 0.4 in one step.
    float x = SmoothDamp(m_CurrentX, m_OffsetX, xVelocity, m_speed, dt);
    float y = SmoothDamp(m_CurrentY, m_OffsetY, yVelocity, m_speed, dt);
    if (m_RectMaterial) {
        // Changes too small to matter skip the material write. Without a rectangle material the
        // current size stands still.
        if (!Approximately(x, m_CurrentX)) {
            m_CurrentX = x;
            m_RectMaterial->SetFloat("_SliderX", x);
        }
        if (!Approximately(y, m_CurrentY)) {
            m_CurrentY = y;
            m_RectMaterial->SetFloat("_SliderY", y);
        }
        WriteFrame(m_RectMaterial.get());
    }
    float r = SmoothDamp(m_CurrentRadius, m_Radius, shrinkVelocity, m_speed, dt);
    if (!Approximately(r, m_CurrentRadius)) {
        m_CurrentRadius = r;
        if (m_CircleMaterial) m_CircleMaterial->SetFloat("_Slider", r);
    }
    if (m_CircleMaterial) WriteFrame(m_CircleMaterial.get());
    auto* rect = m_targetRectTrans.Get();
    // Follows the target every frame and falls back to the marker once the target or its rectangle
    // is gone.
    m_needRefreshPos = m_Target && rect ? rect->transform()->position() : kNoPosition;
}

bool UIGuideHelper::CheckClickArea(engine::PointerEventData* e) const {
    auto* target = m_Target.Get();
    if (!e || !target || !m_targetRectTrans) return false;
    auto* rect = target->GetComponent<engine::RectTransform>();
    if (!rect) return false;
    // The interface camera is the one that shows the target's canvas (none for an overlay).
    auto* c = target->GetComponentInParent<engine::Canvas>();
    auto* root = c ? c->rootCanvas() : nullptr;
    return rect->ContainsScreenPoint(e->position, root ? root->ViewCamera() : nullptr);
}

void UIGuideHelper::CallBack(bool inside) {
    if (m_ClickCallback) m_ClickCallback.Call(inside);
}

// Since exceptions end here, OnPointerDown still goes on to the map after a target's handler has
// thrown.
void UIGuideHelper::PassEvent(engine::PointerEventData& e, Kind kind) {
    try {
        auto* target = m_Target.Get();
        switch (kind) {
            case Kind::Click:
                PassOn<engine::IPointerClickHandler>(engine(), target, e,
                                                     [&](engine::IPointerClickHandler& h) { h.OnPointerClick(e); });
                break;
            case Kind::Down:
                PassOn<engine::IPointerDownHandler>(engine(), target, e,
                                                    [&](engine::IPointerDownHandler& h) { h.OnPointerDown(e); });
                break;
            case Kind::Up:
                PassOn<engine::IPointerUpHandler>(engine(), target, e,
                                                  [&](engine::IPointerUpHandler& h) { h.OnPointerUp(e); });
                break;
        }
    } catch (...) {
        // What lies beneath may fail; the guide keeps working.
    }
}

void UIGuideHelper::OnPointerClick(engine::PointerEventData& e) {
    if (!m_isCanClick) return;
    HandlingScope scope(sceneObject());
    if (CheckClickArea(&e)) {
        // The script hears of the click first. PassEvent reads m_Target afterwards, so a focus
        // changed in the callback decides who receives the click.
        CallBack(true);
        PassEvent(e, Kind::Click);
    } else {
        CallBack(false);
    }
}

// A press outside the target is dropped silently; only clicks are reported to the script.
void UIGuideHelper::OnPointerDown(engine::PointerEventData& e) {
    if (!m_isCanClick || !CheckClickArea(&e)) return;
    HandlingScope scope(sceneObject());
    PassEvent(e, Kind::Down);
    if (isClickUI) return;
    // Only a live map takes the press; without one the tap simply ends here.
    auto* config = TilemapConfig::Instance();
    auto* grid = config ? config->tileMap() : nullptr;
    if (!grid) return;
    if (auto* debug = grid->sceneObject()->GetComponentInChildren<TileDebug>()) debug->SetUICanOver();
}

// A release outside the target is not passed on, even if its press was.
void UIGuideHelper::OnPointerUp(engine::PointerEventData& e) {
    if (!m_isCanClick || !CheckClickArea(&e)) return;
    HandlingScope scope(sceneObject());
    PassEvent(e, Kind::Up);
}

}  // namespace vantor
