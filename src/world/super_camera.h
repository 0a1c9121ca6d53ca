/*
 * Holds the settings, the state kept between frames and the script surface of the orbit camera.
 * Several values come in pairs, the wanted one and the one reached so far: distance with
 * _oldDistance, _angle with _oldRotation, targetOffset with _currentOffset. Start has to run
 * before the steps of a frame, because it seeds those pairs, caches the camera's transform and
 * creates the focal point. SetCurrentRotation and SetCurrentDistance write both halves of their
 * pair, which is what makes them jump.
 */
#pragma once
// A free orbit camera: it circles a focal point under a yaw and a pitch at a distance. The player turns, zooms and
// pans it with the mouse, keys, a joystick or touches; the focal point can follow a target; the camera can return
// to a stored rotation, swing behind the target, pull in before obstacles, turn away from them, fade what stands
// between it and the focal point, and shake. The scripts configure and drive it; the host never calls it.
//
// The input step runs in Update (super_camera_rotation.cpp, super_camera_zoom_pan.cpp), the placement in
// LateUpdate (super_camera_late.cpp), the edge bands in OnGUI (super_camera_gui.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "world/method_callback.h"

namespace vantor {

// Objects outside the camera are held through Ref, which tests false once the object is destroyed.
// Test the target, the focal point and each list entry at the point of use, as RotateObjects does,
// because any of them can vanish between two frames.
class SuperCamera : public engine::Component {
    VANTOR_CLASS(SuperCamera, engine::Component, "SuperCamera")

  public:
    // The numbers are written out and the underlying type is fixed, so anything that passes a
    // choice as an integer relies on them. Give a new entry a new number and leave the existing
    // ones alone.
    enum class RotationControlType : std::int32_t { Swipe = 0, TwoTouchRotate = 1, Drag = 2 };
    enum class PanControlType : std::int32_t { Swipe = 0, Drag = 1 };
    /// A mouse button index; None (20) is no button.
    enum class MouseButton : std::int32_t { Left = 0, Right = 1, Middle = 2, None = 20 };
    /// The focus callback: the focal point's new world position.
    using OnFocusPositionChange = std::function<void(engine::Vector3)>;

    // Fills shakeCurve, so the curve is not null on a newly built camera, though a scene file or a
    // script can replace it afterwards.
    SuperCamera();
    ~SuperCamera() override;

    // Collision, avoidance and fading.
    std::int32_t collisionLayers = 0;
    std::int32_t avoidanceLayers = 0;
    float collisionBuffer = 0.2f;
    std::int32_t collisionAlphaLayers = 0;
    float collisionAlpha = 0.15f;
    float collisionFadeSpeed = 10;
    float avoidanceSpeed = 0.5f;
    // Target and following.
    engine::Ref<engine::Transform> target;
    // Update searches for this tag in frames where target is empty. A target that is already set
    // wins over the tag, an empty tag turns the search off, and a destroyed target makes the
    // search start again.
    std::string targetTag;
    // MoveToTarget turns the offset with the target before adding it. For a target at (10, 0, 0)
    // turned by 90 degrees about Y, an offset of (0, 0, 2) becomes (2, 0, 0), and the glide ends
    // at (12, 0, 0).
    engine::Vector3 targetOffset{0};
    bool smoothOffset = true;
    float smoothOffsetSpeed = 5;
    bool relativeOffset = true;
    // Makes the orbit ride in the target's own frame: OrbitRotation puts the target's rotation in
    // front of the yaw and pitch, and UpAxis returns the target's up direction. The two must
    // switch together, or the camera would roll against its orbit. Without a target the world axes
    // are used.
    bool useTargetAxis = false;
    bool softTracking = false;
    float softTrackingRadius = 3;
    float softTrackingSpeed = 3;
    // Panning.
    bool allowMouseDrag = false;
    MouseButton mouseDragButton = MouseButton::None;
    engine::Vector2 mouseDragSensitivity{15, 15};
    bool allowEdgeMovement = false;
    bool allowEdgeKeys = false;
    bool lockToTarget = false;
    bool limitBounds = false;
    engine::Vector3 boundOrigin{0};
    engine::Vector3 boundSize{0};
    float edgePadding = 20;
    float scrollSpeed = 10;
    std::int32_t keyFollowTarget = 32;
    std::int32_t keyMoveUp = 119;
    std::int32_t keyMoveDown = 115;
    std::int32_t keyMoveLeft = 97;
    std::int32_t keyMoveRight = 100;
    bool showEdges = false;
    std::shared_ptr<engine::Texture> edgeTexture;
    // Rotation.
    bool allowRotation = true;
    std::string mouseHorizontalAxis = "Mouse X";
    std::string mouseVerticalAxis = "Mouse Y";
    bool invertRotationX = false;
    bool invertRotationY = false;
    bool mouseLook = false;
    // Update passes the cursor on as unlocked in each frame, since the engine keeps no cursor
    // lock.
    bool disableWhileUnlocked = true;
    bool useJoystick = false;
    engine::Vector2 joystickSensitivity{1, 1};
    std::string joystickHorizontalAxis = "JoystickHorizontal";
    std::string joystickVerticalAxis = "JoystickVertical";
    bool allowRotationLeft = true;
    bool allowRotationMiddle = true;
    bool allowRotationRight = true;
    // Yaw in x and pitch in y. Start copies it into _angle, so it is also the opening view: {90,
    // 20} begins with a yaw of 90 and a pitch of 20.
    engine::Vector2 originRotation{0, 0};
    bool returnToOrigin = false;
    bool returnToOriginOnKey = false;
    std::int32_t returnToOriginKey = 0;
    bool stayBehindTarget = false;
    bool stayBehindTargetOnKey = false;
    std::int32_t stayBehindTargetKey = 0;
    std::int32_t setOriginKey = 0;
    bool setOriginLeft = false;
    bool setOriginMiddle = false;
    bool setOriginRight = false;
    // A pitch within the default range stays short of 90 degrees either way, where the line of
    // sight would run parallel to the up axis and LookAt could no longer tell which way is up.
    // SetCurrentRotation stores its pitch without applying these limits.
    float minAngle = -85;
    float maxAngle = 85;
    float rotationSmoothing = 5;
    bool autoSmoothing = true;
    float returnSmoothing = 5;
    float returnDelay = 0;
    engine::Vector2 rotationSensitivity{5, 5};
    // Stored for the scripts only.
    bool lockCursor = false;
    bool lockLeft = true;
    bool lockMiddle = true;
    bool lockRight = true;
    // The keys come second: Update looks at them only when the pointer's rotation gate is closed
    // and the camera is controllable.
    bool allowRotationKeys = true;
    // The four rotation codes go unchanged to InputState::GetKey. Holding any one of them is
    // enough for Update to call KeyRotation instead of IdleStep.
    std::int32_t keyRotateUp = 261;
    std::int32_t keyRotateDown = 258;
    std::int32_t keyRotateLeft = 257;
    std::int32_t keyRotateRight = 259;
    engine::Vector2 rotationKeySensitivity{3, 3};
    bool rotateObjects = false;
    // RotateObjects overwrites the whole rotation of each entry with the yaw alone, so a pitch or
    // roll that the object had is lost. Entries of destroyed objects stay in the list and are
    // skipped.
    std::vector<engine::Ref<engine::Transform>> objectsToRotate;
    // Read only by Automagics, which runs in Start and when the tag search finds a target. After
    // turning this on later, or assigning target directly, call Automagics; calling it again adds
    // no duplicate.
    bool autoAddTargetToRotate = false;
    bool rotateObjectsLeft = false;
    bool rotateObjectsMiddle = false;
    bool rotateObjectsRight = false;
    // Zoom and distance fading.
    bool allowZoom = true;
    // The wanted distance. Start uses it as it is, without holding it between minDistance and
    // maxDistance, and puts the camera that far behind the focal point along the line of sight.
    float distance = 7;
    float minDistance = 1;
    float maxDistance = 10;
    float zoomSpeed = 1;
    float zoomSmoothing = 5;
    bool invertZoom = false;
    bool fadeObjects = false;
    float fadeDistance = 1;
    std::vector<engine::Ref<engine::Renderer>> objectsToFade;
    // Automagics gathers the renderers under the target at the moment it runs, so a renderer
    // attached to the target later is missed until the next call. Those of an earlier target are
    // not taken out.
    bool autoAddTargetToFade = false;
    bool allowZoomKeys = true;
    std::int32_t keyZoomIn = 278;
    std::int32_t keyZoomOut = 279;
    float keyZoomDelay = 0.5f;
    // Touch.
    bool allowTouch = true;
    float touchSensitivity = 0.7f;
    RotationControlType mobileRotationType = RotationControlType::TwoTouchRotate;
    float mobileRotationDelay = 0.5f;
    float mobileSwipeActiveTime = 0.5f;
    float mobileSwipeMinDistance = 150;
    engine::Vector2 mobileSwipeRotationAmount{45, 45};
    PanControlType mobilePanType = PanControlType::Drag;
    std::int32_t mobilePanningTouchCount = 3;
    float mobilePanSwipeActiveTime = 0.5f;
    float mobilePanSwipeMinDistance = 150;
    engine::Vector2 mobilePanSwipeDistance{5, 5};
    float mobileZoomDeadzone = 7;
    float mobileZoomSpeed = 0.25f;
    // Shake.
    std::shared_ptr<engine::AnimationCurve> shakeCurve;
    float shakeDuration = 2;
    float shakeSpeed = 22;
    float shakeMagnitude = 1;
    float shakeDistanceForce = 100;
    float shakeRotationDamper = 2;
    // PlayShake ignores calls while this is true, so a running shake is not restarted. Setting the
    // field directly leaves shakeElapsed as it was; PlayShake also sets it back to zero.
    bool isShakePlaying = false;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;

    // In Update itself this decides only whether the rotation keys are looked at. The glide, the
    // tag search and the calls to Zoom, Pan and Follow are made either way.
    bool Controllable() const { return _controllable; }
    void SetControllable(bool on) { _controllable = on; }
    // Returns the yaw and pitch that OrbitRotation is built from, not the rotation held in
    // _oldRotation.
    engine::Vector2 CurrentRotation() const { return _angle; }
    /// Jumps to the rotation without easing.
    void SetCurrentRotation(engine::Vector2 yawPitch);
    // Reads _oldDistance and not the distance field. If a script changes distance from 7 to 4 and
    // asks at once, it still gets 7; after SetCurrentDistance(4) it gets 4.
    float CurrentDistance() const { return _oldDistance; }
    /// Jumps to the distance without easing.
    void SetCurrentDistance(float d);
    /// Replaces the focus callback (an empty one clears it).
    void SetFocusPositionChange(OnFocusPositionChange action) { _focusPositionChange = std::move(action); }
    /// Glides the focal point to the target (with its offset) in half a second.
    void MoveToTarget();
    // Starts the same glide under another script name; it does not touch lockToTarget.
    void BackToLockTarget() { MoveToTarget(); }
    /// Adds the target to the rotate and fade lists, as the auto-add switches ask.
    void Automagics();
    /// Turns every listed object to the camera's yaw.
    void RotateObjects();
    // Starts the shake from its beginning unless one is already running.
    void PlayShake();

    /// The focal point's transform (null before the first frame, or once destroyed).
    engine::Transform* focalPoint() const { return _focalPoint.Get(); }
    /// Materials touched by see-through fading and not yet restored (alive ones only).
    std::size_t fadedMaterialCount() const;

  private:
    // Input step (Update), by what it does.
    bool RotationGate(bool cursorLocked) const;
    void PointerRotation(bool cursorLocked);
    void TouchRotation(engine::Vector2& amount);
    void KeyRotation();
    // Takes the place of the pointer and key steps in a frame where neither runs; Update calls
    // exactly one of the three.
    void IdleStep();
    void StoreOriginAndRotateObjects();
    // Zoom, Pan and Follow run in this order after the rotation step, so each sees the angles
    // already changed for the frame. None of them runs while the pointer is over the interface.
    void Zoom();
    float TouchZoomInput();
    void Pan();
    engine::Vector3 TouchPan();
    engine::Vector3 MouseKeyPan() const;
    void Follow();
    void FindTargetByTag();
    void FadeListedObjects();
    void RestoreFadedMaterials();
    // Used by Start and again by Update whenever the focal point has been destroyed. Each new
    // point begins a glide to the target, if there is one.
    void CreateFocalPoint();
    // Takes seconds. The progress is clamped to 1, so a long frame ends the glide exactly on its
    // destination and not past it. If the focal point is destroyed on the way, the glide is
    // dropped.
    void StepTween(float dt);
    // Late step, by what it does.
    void AvoidObstacles();
    float PullIn(float d);
    void PlaceCamera(float d);
    void SeeThroughFade();
    void Shake();
    engine::Quaternion OrbitRotation() const;
    engine::Vector3 UpAxis() const;
    float dt() const;

    float _oldDistance = 0;
    engine::Vector3 _currentOffset{0};
    // The components are given with the real part first, so this is the identity until Start
    // stores the first orbit rotation.
    engine::Quaternion _oldRotation{1, 0, 0, 0};
    // Yaw in x, pitch in y, the order used by originRotation and SetCurrentRotation as well.
    engine::Vector2 _angle{0};
    float _zoomInTimer = 0;
    float _zoomOutTimer = 0;
    float _touchTimer = 0;
    float _touchDistance = 0;
    bool _mobileSwipe = false;
    float _mobileSwipeStartTime = 0;
    engine::Vector2 _mobileSwipeStart{0};
    float _mobileAngle = 0;
    bool _mobilePanSwipe = false;
    float _mobilePanSwipeStartTime = 0;
    engine::Vector2 _mobilePanSwipeStart{0};
    // Weak: a material whose renderer is gone leaves the lists.
    std::vector<std::weak_ptr<engine::Material>> _fadedMats;
    // A separate list that fadedMaterialCount does not look at; the count covers the unexpired
    // entries of _fadedMats.
    std::vector<std::weak_ptr<engine::Material>> _activeFadedMats;
    bool _controllable = true;
    // Cleared at the start of the input step, after the interface check, so it keeps its last
    // value while the pointer is over the interface.
    bool _userInControl = false;
    float _returnTimer = 0;
    bool _avoidingObject = false;
    bool _avoidingLeft = false;
    // The camera's own transform, cached by Start and null before that. It can be a plain pointer
    // because it belongs to the same object, while the focal point is a separate object and needs
    // a Ref.
    engine::Transform* _t = nullptr;
    engine::Ref<engine::Transform> _focalPoint;
    float shakeElapsed = 0;
    // May be empty, as it is by default; calling an empty std::function throws, so test it first.
    OnFocusPositionChange _focusPositionChange;
    engine::Vector3 _lastFocusPosition{0};
    // The focal-point glide of MoveToTarget.
    struct Tween {
        // MoveToTarget fills this struct by position with {true, 0, from, to}, so the order of the
        // members must not change. The other values mean something only while running is true.
        bool running = false;
        float elapsed = 0;
        // World positions fixed when the glide starts. Each step works from both ends and the
        // elapsed time, so rounding does not build up, and a change made to the focal point in
        // between is overwritten by the next step.
        engine::Vector3 from{0}, to{0};
    } _tween;
    // Reused by the see-through ray each frame, so that the late step allocates nothing.
    std::vector<engine::RaycastHit> _hits;
};

// The strings are the names under which a member is found from outside, so renaming one cuts off
// whatever still uses the old name. A public field left out of this list is not offered here, and
// the private state is left out on purpose of neither storing nor exposing it.
template <class C>
void SuperCamera::Describe(C& c) {
    c.Field("collisionLayers", &SuperCamera::collisionLayers);
    c.Field("avoidanceLayers", &SuperCamera::avoidanceLayers);
    c.Field("collisionBuffer", &SuperCamera::collisionBuffer);
    c.Field("collisionAlphaLayers", &SuperCamera::collisionAlphaLayers);
    c.Field("collisionAlpha", &SuperCamera::collisionAlpha);
    c.Field("collisionFadeSpeed", &SuperCamera::collisionFadeSpeed);
    c.Field("avoidanceSpeed", &SuperCamera::avoidanceSpeed);
    c.Field("target", &SuperCamera::target);
    c.Field("targetTag", &SuperCamera::targetTag);
    c.Field("targetOffset", &SuperCamera::targetOffset);
    c.Field("smoothOffset", &SuperCamera::smoothOffset);
    c.Field("smoothOffsetSpeed", &SuperCamera::smoothOffsetSpeed);
    c.Field("relativeOffset", &SuperCamera::relativeOffset);
    c.Field("useTargetAxis", &SuperCamera::useTargetAxis);
    c.Field("softTracking", &SuperCamera::softTracking);
    c.Field("softTrackingRadius", &SuperCamera::softTrackingRadius);
    c.Field("softTrackingSpeed", &SuperCamera::softTrackingSpeed);
    c.Field("allowMouseDrag", &SuperCamera::allowMouseDrag);
    c.Field("mouseDragButton", &SuperCamera::mouseDragButton);
    c.Field("mouseDragSensitivity", &SuperCamera::mouseDragSensitivity);
    c.Field("allowEdgeMovement", &SuperCamera::allowEdgeMovement);
    c.Field("allowEdgeKeys", &SuperCamera::allowEdgeKeys);
    c.Field("lockToTarget", &SuperCamera::lockToTarget);
    c.Field("limitBounds", &SuperCamera::limitBounds);
    c.Field("boundOrigin", &SuperCamera::boundOrigin);
    c.Field("boundSize", &SuperCamera::boundSize);
    c.Field("edgePadding", &SuperCamera::edgePadding);
    c.Field("scrollSpeed", &SuperCamera::scrollSpeed);
    c.Field("keyFollowTarget", &SuperCamera::keyFollowTarget);
    c.Field("keyMoveUp", &SuperCamera::keyMoveUp);
    c.Field("keyMoveDown", &SuperCamera::keyMoveDown);
    c.Field("keyMoveLeft", &SuperCamera::keyMoveLeft);
    c.Field("keyMoveRight", &SuperCamera::keyMoveRight);
    c.Field("showEdges", &SuperCamera::showEdges);
    c.Field("edgeTexture", &SuperCamera::edgeTexture);
    c.Field("allowRotation", &SuperCamera::allowRotation);
    c.Field("mouseHorizontalAxis", &SuperCamera::mouseHorizontalAxis);
    c.Field("mouseVerticalAxis", &SuperCamera::mouseVerticalAxis);
    c.Field("invertRotationX", &SuperCamera::invertRotationX);
    c.Field("invertRotationY", &SuperCamera::invertRotationY);
    c.Field("mouseLook", &SuperCamera::mouseLook);
    c.Field("disableWhileUnlocked", &SuperCamera::disableWhileUnlocked);
    c.Field("useJoystick", &SuperCamera::useJoystick);
    c.Field("joystickSensitivity", &SuperCamera::joystickSensitivity);
    c.Field("joystickHorizontalAxis", &SuperCamera::joystickHorizontalAxis);
    c.Field("joystickVerticalAxis", &SuperCamera::joystickVerticalAxis);
    c.Field("allowRotationLeft", &SuperCamera::allowRotationLeft);
    c.Field("allowRotationMiddle", &SuperCamera::allowRotationMiddle);
    c.Field("allowRotationRight", &SuperCamera::allowRotationRight);
    c.Field("originRotation", &SuperCamera::originRotation);
    c.Field("returnToOrigin", &SuperCamera::returnToOrigin);
    c.Field("returnToOriginOnKey", &SuperCamera::returnToOriginOnKey);
    c.Field("returnToOriginKey", &SuperCamera::returnToOriginKey);
    c.Field("stayBehindTarget", &SuperCamera::stayBehindTarget);
    c.Field("stayBehindTargetOnKey", &SuperCamera::stayBehindTargetOnKey);
    c.Field("stayBehindTargetKey", &SuperCamera::stayBehindTargetKey);
    c.Field("setOriginKey", &SuperCamera::setOriginKey);
    c.Field("setOriginLeft", &SuperCamera::setOriginLeft);
    c.Field("setOriginMiddle", &SuperCamera::setOriginMiddle);
    c.Field("setOriginRight", &SuperCamera::setOriginRight);
    c.Field("minAngle", &SuperCamera::minAngle);
    c.Field("maxAngle", &SuperCamera::maxAngle);
    c.Field("rotationSmoothing", &SuperCamera::rotationSmoothing);
    c.Field("autoSmoothing", &SuperCamera::autoSmoothing);
    c.Field("returnSmoothing", &SuperCamera::returnSmoothing);
    c.Field("returnDelay", &SuperCamera::returnDelay);
    c.Field("rotationSensitivity", &SuperCamera::rotationSensitivity);
    c.Field("lockCursor", &SuperCamera::lockCursor);
    c.Field("lockLeft", &SuperCamera::lockLeft);
    c.Field("lockMiddle", &SuperCamera::lockMiddle);
    c.Field("lockRight", &SuperCamera::lockRight);
    c.Field("allowRotationKeys", &SuperCamera::allowRotationKeys);
    c.Field("keyRotateUp", &SuperCamera::keyRotateUp);
    c.Field("keyRotateDown", &SuperCamera::keyRotateDown);
    c.Field("keyRotateLeft", &SuperCamera::keyRotateLeft);
    c.Field("keyRotateRight", &SuperCamera::keyRotateRight);
    c.Field("rotationKeySensitivity", &SuperCamera::rotationKeySensitivity);
    c.Field("rotateObjects", &SuperCamera::rotateObjects);
    c.Field("objectsToRotate", &SuperCamera::objectsToRotate);
    c.Field("autoAddTargetToRotate", &SuperCamera::autoAddTargetToRotate);
    c.Field("rotateObjectsLeft", &SuperCamera::rotateObjectsLeft);
    c.Field("rotateObjectsMiddle", &SuperCamera::rotateObjectsMiddle);
    c.Field("rotateObjectsRight", &SuperCamera::rotateObjectsRight);
    c.Field("allowZoom", &SuperCamera::allowZoom);
    c.Field("distance", &SuperCamera::distance);
    c.Field("minDistance", &SuperCamera::minDistance);
    c.Field("maxDistance", &SuperCamera::maxDistance);
    c.Field("zoomSpeed", &SuperCamera::zoomSpeed);
    c.Field("zoomSmoothing", &SuperCamera::zoomSmoothing);
    c.Field("invertZoom", &SuperCamera::invertZoom);
    c.Field("fadeObjects", &SuperCamera::fadeObjects);
    c.Field("fadeDistance", &SuperCamera::fadeDistance);
    c.Field("objectsToFade", &SuperCamera::objectsToFade);
    c.Field("autoAddTargetToFade", &SuperCamera::autoAddTargetToFade);
    c.Field("allowZoomKeys", &SuperCamera::allowZoomKeys);
    c.Field("keyZoomIn", &SuperCamera::keyZoomIn);
    c.Field("keyZoomOut", &SuperCamera::keyZoomOut);
    c.Field("keyZoomDelay", &SuperCamera::keyZoomDelay);
    c.Field("allowTouch", &SuperCamera::allowTouch);
    c.Field("touchSensitivity", &SuperCamera::touchSensitivity);
    c.Field("mobileRotationType", &SuperCamera::mobileRotationType);
    c.Field("mobileRotationDelay", &SuperCamera::mobileRotationDelay);
    c.Field("mobileSwipeActiveTime", &SuperCamera::mobileSwipeActiveTime);
    c.Field("mobileSwipeMinDistance", &SuperCamera::mobileSwipeMinDistance);
    c.Field("mobileSwipeRotationAmount", &SuperCamera::mobileSwipeRotationAmount);
    c.Field("mobilePanType", &SuperCamera::mobilePanType);
    c.Field("mobilePanningTouchCount", &SuperCamera::mobilePanningTouchCount);
    c.Field("mobilePanSwipeActiveTime", &SuperCamera::mobilePanSwipeActiveTime);
    c.Field("mobilePanSwipeMinDistance", &SuperCamera::mobilePanSwipeMinDistance);
    c.Field("mobilePanSwipeDistance", &SuperCamera::mobilePanSwipeDistance);
    c.Field("mobileZoomDeadzone", &SuperCamera::mobileZoomDeadzone);
    c.Field("mobileZoomSpeed", &SuperCamera::mobileZoomSpeed);
    c.Field("shakeCurve", &SuperCamera::shakeCurve);
    c.Field("shakeDuration", &SuperCamera::shakeDuration);
    c.Field("shakeSpeed", &SuperCamera::shakeSpeed);
    c.Field("shakeMagnitude", &SuperCamera::shakeMagnitude);
    c.Field("shakeDistanceForce", &SuperCamera::shakeDistanceForce);
    c.Field("shakeRotationDamper", &SuperCamera::shakeRotationDamper);
    c.Field("isShakePlaying", &SuperCamera::isShakePlaying);
    // Properties go through their setters, which matters for the last two: writing CurrentDistance
    // also sets _oldDistance, while writing the distance field changes only the wanted value.
    c.Property("Controllable", &SuperCamera::Controllable, &SuperCamera::SetControllable);
    c.Property("CurrentRotation", &SuperCamera::CurrentRotation, &SuperCamera::SetCurrentRotation);
    c.Property("CurrentDistance", &SuperCamera::CurrentDistance, &SuperCamera::SetCurrentDistance);
    // The name is entered twice for the same setter: once taking the std::function itself, and
    // once through the SetMethodCallback wrapper. Keep both entries in step if the setter changes.
    c.Method("SetFocusPositionChange", &SuperCamera::SetFocusPositionChange);
    c.Method("SetFocusPositionChange", &SetMethodCallback<&SuperCamera::SetFocusPositionChange, SuperCamera>);
    c.Method("MoveToTarget", &SuperCamera::MoveToTarget);
    c.Method("BackToLockTarget", &SuperCamera::BackToLockTarget);
    c.Method("Automagics", &SuperCamera::Automagics);
    c.Method("RotateObjects", &SuperCamera::RotateObjects);
    c.Method("PlayShake", &SuperCamera::PlayShake);
}

}  // namespace vantor
