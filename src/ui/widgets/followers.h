#pragma once
// Interface elements kept over points of the 3D world: labels over a list of points, one name label that hides
// outside the canvas, and one element over a fixed point, a moving object, or a point with an offset. They place
// themselves after the frame's updates, when the cameras have their final positions.
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace vantor {

/// World point → screen through `world`, then into `rect`'s local space through `ui`; none when it has no such point.
std::optional<engine::Vector2> ProjectToRect(engine::Vector3 worldPoint, engine::Camera& world, engine::Camera* ui,
                                             engine::RectTransform& rect);

/// A screen point in `rect`'s local space, seen through `ui` (ignored for an overlay canvas).
std::optional<engine::Vector2> ScreenToRect(engine::Vector2 screen, engine::Camera* ui, engine::RectTransform& rect);

/// One followed point and the labels over it. It is no class of the scripts: a list of them crosses as tables.
struct FollowData {
    FollowData() = default;
    FollowData(engine::Vector3 _worldPos, int _id, bool _isFollow)
        : worldPos(_worldPos), id(_id), isFollow(_isFollow) {}
    void AddTarget(engine::SceneObject* t) {
        if (!targets) targets.emplace();
        targets->emplace_back(t);
    }
    void ReSet() {
        targets.reset();
        worldPos = {0, 0, 0};
        isFollow = false;
    }
    void SetFollow(int _id, bool _isFollow) {
        if (_id == id) isFollow = _isFollow;
    }
    /// None until the first target is added.
    std::optional<std::vector<engine::Ref<engine::SceneObject>>> targets;
    engine::Vector3 worldPos{0};
    int id = 0;
    bool isFollow = false;

    template <class C>
    static void Describe(C& c) {
        c.Field("targets", &FollowData::targets);
        c.Field("worldPos", &FollowData::worldPos);
        c.Field("id", &FollowData::id);
        c.Field("isFollow", &FollowData::isFollow);
    }
};

class UIFollow : public engine::Component {
    VANTOR_CLASS(UIFollow, engine::Component, "UIFollow")

  public:
    void Start() override { isNeedUpdate = true; }
    void LateUpdate() override;
    void Int(engine::Camera* _uiCamera, engine::Canvas* _uiCanvas, float _targetYOffset);
    void SetBase(engine::Vector3 _pos, int _id, bool _isFollow);
    void SetBase2(float _posX, float _posY, float _posZ, int _id, bool _isFollow);
    void AddTarget(engine::SceneObject* _target, int _id);
    void Reset(engine::SceneObject* _target, int _id);
    std::size_t count() const { return targetList.size(); }
    const FollowData& entry(std::size_t i) const { return targetList[i]; }

    /// The entries, by position; scripts read and write them as a list of tables (not stored).
    const std::vector<FollowData>& TargetList() const { return targetList; }
    void SetTargetList(std::vector<FollowData> list) { targetList = std::move(list); }

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Canvas> uiCanvas;
    float targetYOffset = 60;
    bool isNeedUpdate = false;
    engine::Ref<engine::Camera> mainCamera;

  private:
    std::vector<FollowData> targetList;
    engine::Ref<engine::RectTransform> uiCanvasRectTrans;
};

template <class C>
void UIFollow::Describe(C& c) {
    c.Method("Int", &UIFollow::Int);
    c.Method("SetBase", &UIFollow::SetBase);
    c.Method("SetBase2", &UIFollow::SetBase2);
    c.Method("AddTarget", &UIFollow::AddTarget);
    c.Method("Reset", &UIFollow::Reset);
    c.Field("uiCamera", &UIFollow::uiCamera);
    c.Field("uiCanvas", &UIFollow::uiCanvas);
    c.Field("targetYOffset", &UIFollow::targetYOffset);
    c.Field("isNeedUpdate", &UIFollow::isNeedUpdate);
    c.Property("targetList", &UIFollow::TargetList, &UIFollow::SetTargetList);
}

class HeroNameFollow : public engine::Component {
    VANTOR_CLASS(HeroNameFollow, engine::Component, "HeroNameFollow")

  public:
    void Start() override { mainCamera = engine::Camera::main(); }
    void LateUpdate() override;
    void SetBase(engine::Camera* _uiCamera, engine::RectTransform* _target, engine::SceneObject* _content,
                 engine::Vector3 _pos, engine::Canvas* _uiCanvas, float yOffset, bool _isNeedUpdate);
    void ResetCamera() {
        lastCameraPos = {0, 0, 0};
        cameraScale = 0;
    }

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::RectTransform> target;
    engine::Ref<engine::SceneObject> content, obj;
    engine::Vector3 pos{0};
    engine::Ref<engine::Canvas> uiCanvas;
    float targetYOffset = 60;
    bool enableUpdateNamePosition = true;
    bool isNeedUpdate = false;
    engine::Ref<engine::Camera> mainCamera;

  private:
    engine::Ref<engine::CanvasGroup> contentCanvasGroup;
    engine::Vector3 lastCameraPos{0};
    float cameraScale = 0;
    engine::Rect uiCanvasRect{};
    engine::Ref<engine::RectTransform> uiCanvasRectTrans;
};

template <class C>
void HeroNameFollow::Describe(C& c) {
    c.Method("SetBase", &HeroNameFollow::SetBase);
    c.Method("ResetCamera", &HeroNameFollow::ResetCamera);
    c.Field("uiCamera", &HeroNameFollow::uiCamera);
    c.Field("target", &HeroNameFollow::target);
    c.Field("content", &HeroNameFollow::content);
    c.Field("obj", &HeroNameFollow::obj);
    c.Field("pos", &HeroNameFollow::pos);
    c.Field("uiCanvas", &HeroNameFollow::uiCanvas);
    c.Field("targetYOffset", &HeroNameFollow::targetYOffset);
    c.Field("enableUpdateNamePosition", &HeroNameFollow::enableUpdateNamePosition);
}

class TDUIFollow : public engine::Component {
    VANTOR_CLASS(TDUIFollow, engine::Component, "TDUIFollow")

  public:
    void LateUpdate() override;
    void Init(int type, engine::RectTransform* obj, engine::RectTransform* rect, engine::Camera* mainCam,
              engine::Camera* uiCam, engine::SceneObject* mobj, engine::Vector3 pos, int offset);
    void Clear();

    int objType = 0;
    engine::Ref<engine::RectTransform> followObj, followRect;
    engine::Ref<engine::Camera> tdCamera, uiCamera;
    engine::Vector3 targetPos{0};
    engine::Ref<engine::SceneObject> targetObj;
    int targetOffset = 0;
    engine::Vector2 screenPos{0}, outPos{0};
};

template <class C>
void TDUIFollow::Describe(C& c) {
    c.Method("Init", &TDUIFollow::Init);
    c.Method("Clear", &TDUIFollow::Clear);
    c.Field("objType", &TDUIFollow::objType);
    c.Field("followObj", &TDUIFollow::followObj);
    c.Field("followRect", &TDUIFollow::followRect);
    c.Field("tdCamera", &TDUIFollow::tdCamera);
    c.Field("uiCamera", &TDUIFollow::uiCamera);
    c.Field("targetPos", &TDUIFollow::targetPos);
    c.Field("targetObj", &TDUIFollow::targetObj);
    c.Field("targetOffset", &TDUIFollow::targetOffset);
}

}  // namespace vantor

// Follow entries cross to the scripts as tables of their fields, by value.
namespace script {
template <class T>
struct IsDescribedValue;
template <>
struct IsDescribedValue<vantor::FollowData> : std::true_type {};
}  // namespace script
