#pragma once
// Positions, scales and rotations for the scripts, passed as separate numbers so that no vector or quaternion
// is made for a call. Getters give zeros for a missing object; setters do nothing then.
#include "engine/canvas/text.h"
#include "engine/core/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tilemap/tilemap.h"

namespace vantor {

class GoUtil : public engine::Object {
    VANTOR_CLASS(GoUtil, engine::Object, "GoUtil")

  public:
    GoUtil() = default;
    static void GetPos(engine::Transform* t, float& x, float& y, float& z);
    static void GetObjPos(engine::SceneObject* go, float& x, float& y, float& z);
    static void GetLocalPos(engine::Transform* t, float& x, float& y, float& z);
    static void GetLocalObjPos(engine::SceneObject* go, float& x, float& y, float& z);
    /// Local scale of a transform or an object.
    static void GetScale(engine::Object* o, float& x, float& y, float& z);
    /// Local rotation of a transform or an object, as a quaternion.
    static void GetRotation(engine::Object* o, float& x, float& y, float& z, float& w);
    static void SetPos(engine::Transform* t, float x, float y, float z);
    static void SetObjPos(engine::SceneObject* go, float x, float y, float z);
    static void SetLocalPos(engine::Transform* t, float x, float y, float z);
    static void SetLocalObjPos(engine::SceneObject* go, float x, float y, float z);
    static void SetScale(engine::Object* o, float x, float y, float z);
    static void SetRotation(engine::Transform* t, float x, float y, float z, float w);
    /// The per-cell transform of the tile at a cell: translation, a rotation of r degrees about x, scale.
    static void SetTransformMatrix(engine::Tilemap* map, int posX, int posY, int posZ, float offsetX, float offsetY,
                                   float offsetZ, float r, float scaleX, float scaleY, float scaleZ);
    /// The world position of a cell's origin (zeros without a tile map).
    static void CellToWorld(engine::Tilemap* map, int x, int y, int z, float& wx, float& wy, float& wz);
    /// An interface text's colour (r, g, b) with alpha 1.
    static void SetTextColor(engine::Text* text, float r, float g, float b);
    static void SetColor(engine::Text* text, float r, float g, float b) { SetTextColor(text, r, g, b); }
};

template <class C>
void GoUtil::Describe(C& c) {
    c.template Constructor<>();
    c.Static("GetPos", &GoUtil::GetPos);
    c.Static("GetObjPos", &GoUtil::GetObjPos);
    c.Static("GetLocalPos", &GoUtil::GetLocalPos);
    c.Static("GetLocalObjPos", &GoUtil::GetLocalObjPos);
    c.Static("GetScale", &GoUtil::GetScale);
    c.Static("GetRotation", &GoUtil::GetRotation);
    c.Static("SetPos", &GoUtil::SetPos);
    c.Static("SetObjPos", &GoUtil::SetObjPos);
    c.Static("SetLocalPos", &GoUtil::SetLocalPos);
    c.Static("SetLocalObjPos", &GoUtil::SetLocalObjPos);
    c.Static("SetScale", &GoUtil::SetScale);
    c.Static("SetRotation", &GoUtil::SetRotation);
    c.Static("SetTransformMatrix", &GoUtil::SetTransformMatrix);
    c.Static("CellToWorld", &GoUtil::CellToWorld);
    c.Static("SetTextColor", &GoUtil::SetTextColor);
    c.Static("SetColor", &GoUtil::SetColor);
}

}  // namespace vantor
