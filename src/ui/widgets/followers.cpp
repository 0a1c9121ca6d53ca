/*
 * Places interface elements over world points by projecting each point to the screen and then into
 * a rectangle's local space. The three components share ScreenToRect for the second step and do
 * their work in LateUpdate. Their setup calls (Int, SetBase, Init) only store references and
 * values, and LateUpdate does nothing while a required reference is missing. UIFollow handles a
 * list of points, the other two one point each.
 */
#include "ui/widgets/followers.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace vantor {

std::optional<engine::Vector2> ProjectToRect(engine::Vector3 worldPoint, engine::Camera& world, engine::Camera* ui,
                                             engine::RectTransform& rect) {
    // Only x and y of the screen point go on; its depth is dropped.
    auto s = world.WorldToScreenPoint(worldPoint);
    return ScreenToRect({s.x, s.y}, ui, rect);
}

std::optional<engine::Vector2> ScreenToRect(engine::Vector2 screen, engine::Camera* ui, engine::RectTransform& rect) {
    // An overlay canvas lies in screen pixels: no camera takes part in the conversion.
    auto* canvas = rect.sceneObject()->GetComponentInParent<engine::Canvas>();
    // Without a canvas above the rectangle the caller's camera is kept.
    if (canvas && !canvas->ViewCamera()) ui = nullptr;
    return rect.ScreenPointToLocal(screen, ui);
}

// Call this before SetBase and AddTarget, since it empties the list. It also fetches the main
// camera, which is not looked up again until the next call.
void UIFollow::Int(engine::Camera* _uiCamera, engine::Canvas* _uiCanvas, float _targetYOffset) {
    mainCamera = engine::Camera::main();
    uiCamera = _uiCamera;
    uiCanvas = _uiCanvas;
    targetYOffset = _targetYOffset;
    uiCanvasRectTrans = _uiCanvas ? _uiCanvas->rectTransform() : nullptr;
    targetList.clear();
}

// An id inside the list is used as an index and replaces that entry, dropping its labels, so
// AddTarget comes afterwards. Any other id appends. Ids match their positions when handed out as
// 0, 1, 2: with two entries, id 2 lands at index 2.
void UIFollow::SetBase(engine::Vector3 _pos, int _id, bool _isFollow) {
    if (_id < 0 || _id >= static_cast<int>(targetList.size())) {
        targetList.emplace_back(_pos, _id, _isFollow);
    } else {
        targetList[static_cast<std::size_t>(_id)] = FollowData(_pos, _id, _isFollow);
    }
}

void UIFollow::SetBase2(float _posX, float _posY, float _posZ, int _id, bool _isFollow) {
    SetBase({_posX, _posY, _posZ}, _id, _isFollow);
}

void UIFollow::AddTarget(engine::SceneObject* _target, int _id) {
    if (_id < 0 || _id >= static_cast<int>(targetList.size())) {
        engine::LogError("AddTarget out of rang  -_id  -   {}", _id);
        return;
    }
    auto& e = targetList[static_cast<std::size_t>(_id)];
    e.AddTarget(_target);
}

// The entry is blanked but stays in the list, so the indices of later entries do not shift. One
// without targets is left as it is.
void UIFollow::Reset(engine::SceneObject*, int _id) {
    if (_id < 0 || _id >= static_cast<int>(targetList.size())) return;
    auto& e = targetList[static_cast<std::size_t>(_id)];
    if (e.targets) e.ReSet();
}

void UIFollow::LateUpdate() {
    if (!isNeedUpdate || !uiCamera || !uiCanvas || !mainCamera || !uiCanvasRectTrans) return;
    for (auto& e : targetList) {
        if (!e.targets || e.targets->empty() || !e.isFollow) continue;
        // One projection per entry serves all its labels, which therefore share a position.
        auto p = ProjectToRect(e.worldPos, *mainCamera, uiCamera.Get(), *uiCanvasRectTrans);
        if (!p) continue;
        // A label destroyed while still listed is passed over.
        for (auto& t : *e.targets)
            if (auto* o = t.Get()) o->transform()->SetLocalPosition({p->x, p->y - targetYOffset, 0});
    }
}

// The canvas group and the canvas rectangle are read once here, so the fade in LateUpdate works
// with the values of this call. The main camera comes from Start instead.
void HeroNameFollow::SetBase(engine::Camera* _uiCamera, engine::RectTransform* _target, engine::SceneObject* _content,
                             engine::Vector3 _pos, engine::Canvas* _uiCanvas, float yOffset, bool _isNeedUpdate) {
    uiCamera = _uiCamera;
    target = _target;
    content = _content;
    pos = _pos;
    uiCanvas = _uiCanvas;
    targetYOffset = yOffset;
    isNeedUpdate = _isNeedUpdate;
    contentCanvasGroup = _content ? _content->GetComponent<engine::CanvasGroup>() : nullptr;
    uiCanvasRectTrans = _uiCanvas ? _uiCanvas->rectTransform() : nullptr;
    uiCanvasRect = uiCanvasRectTrans ? uiCanvasRectTrans->rect() : engine::Rect{};
}

void HeroNameFollow::LateUpdate() {
    if (!enableUpdateNamePosition || !uiCamera || !uiCanvas || !target || !mainCamera || !uiCanvasRectTrans) return;
    auto* cam = mainCamera.Get();
    auto camPos = cam->transform()->position();
    // With an unchanged camera position and field of view the label stays put. A new pos under a
    // still camera thus needs isNeedUpdate, which forces the work every frame, or ResetCamera,
    // which clears the remembered values.
    if (engine::ApproxEqual(camPos, lastCameraPos) && cam->fieldOfView == cameraScale && !isNeedUpdate) return;
    lastCameraPos = camPos;
    cameraScale = cam->fieldOfView;
    auto p = ProjectToRect(pos, *cam, uiCamera.Get(), *uiCanvasRectTrans);
    if (!p) return;
    target->transform()->SetLocalPosition({p->x, p->y - targetYOffset, 0});
    // Content without a canvas group has nothing to fade and is passed over.
    if (content) {
        // The test uses the shifted position, not the point itself: with a top edge at 360 and an
        // offset of 60, a point at y = 400 gives 340 and stays visible.
        if (auto* g = contentCanvasGroup.Get())
            g->SetAlpha(uiCanvasRect.Contains({p->x, p->y - targetYOffset}) ? 1.f : 0.f);
    }
}

void TDUIFollow::Init(int type, engine::RectTransform* obj, engine::RectTransform* rect, engine::Camera* mainCam,
                      engine::Camera* uiCam, engine::SceneObject* mobj, engine::Vector3 pos, int offset) {
    objType = type;
    followObj = obj;
    followRect = rect;
    tdCamera = mainCam;
    uiCamera = uiCam;
    targetObj = mobj;
    targetPos = pos;
    targetOffset = offset;
}

// Nulling followObj is enough to idle LateUpdate until the next Init; objType keeps its value.
void TDUIFollow::Clear() {
    targetObj = nullptr;
    followObj = nullptr;
    followRect = nullptr;
    tdCamera = nullptr;
    uiCamera = nullptr;
    targetPos = {0, 0, 0};
    targetOffset = 0;
}

void TDUIFollow::LateUpdate() {
    if (!followObj || !tdCamera || !uiCamera || !followRect) return;
    engine::Vector3 world;
    // Types 1 and 3 use the stored point, type 2 reads the object's position anew each frame.
    if (objType == 1 || objType == 3) {
        // The zero vector stands for "no point set", the state Clear leaves behind.
        if (targetPos == engine::Vector3(0)) return;
        world = targetPos;
    } else if (objType == 2) {
        // A destroyed target is passed over.
        if (!targetObj) return;
        world = targetObj->transform()->position();
    } else {
        // Any other type, including the initial 0, moves nothing.
        return;
    }
    auto s = tdCamera->WorldToScreenPoint(world);
    screenPos = {s.x, s.y};
    auto local = ScreenToRect(screenPos, uiCamera.Get(), *followRect);
    if (!local) return;
    outPos = *local;
    // Only type 3 applies the offset, and it adds where the other components subtract: y = 120
    // with offset 40 becomes 160. outPos keeps the value without it.
    float y = objType == 3 ? outPos.y + static_cast<float>(targetOffset) : outPos.y;
    followObj->transform()->SetLocalPosition({outPos.x, y, 0});
}

}  // namespace vantor
