/*
 * Reads and writes transforms, tile cells and text colours through static functions that keep no
 * state. Transform calls first reduce their argument to a transform with TransformOf, then read or
 * change it if there is one. The object forms of the position calls forward to the transform
 * forms, so the null handling sits in one place. Getters write their results through reference
 * parameters, which are assigned even when the object is missing. The tile map calls pass straight
 * on to TilemapExtensions.
 */
#include "host/go_util.h"

#include "world/tilemap_extensions.h"

namespace vantor {
namespace {

void Out(glm::vec3 v, float& x, float& y, float& z) {
    x = v.x;
    y = v.y;
    z = v.z;
}

// Tries the transform cast first, then the scene object. Any other kind of object gives null, so
// GetScale returns zeros for it and SetScale does nothing.
engine::Transform* TransformOf(engine::Object* o) {
    if (!o) return nullptr;
    if (auto* t = o->As<engine::Transform>()) return t;
    if (auto* go = o->As<engine::SceneObject>()) return go->transform();
    return nullptr;
}

engine::Transform* TransformOf(engine::SceneObject* go) {
    return go ? go->transform() : nullptr;
}

}  // namespace

void GoUtil::GetPos(engine::Transform* t, float& x, float& y, float& z) {
    Out(t ? t->position() : glm::vec3(0), x, y, z);
}

void GoUtil::GetObjPos(engine::SceneObject* go, float& x, float& y, float& z) {
    GetPos(TransformOf(go), x, y, z);
}

void GoUtil::GetLocalPos(engine::Transform* t, float& x, float& y, float& z) {
    Out(t ? t->localPosition() : glm::vec3(0), x, y, z);
}

void GoUtil::GetLocalObjPos(engine::SceneObject* go, float& x, float& y, float& z) {
    GetLocalPos(TransformOf(go), x, y, z);
}

void GoUtil::GetScale(engine::Object* o, float& x, float& y, float& z) {
    auto* t = TransformOf(o);
    // A missing object reads as scale 0, not 1, so a caller can tell it from an unscaled one.
    Out(t ? t->localScale() : glm::vec3(0), x, y, z);
}

void GoUtil::GetRotation(engine::Object* o, float& x, float& y, float& z, float& w) {
    auto* t = TransformOf(o);
    // All four parts are zero here, which is not a rotation: the identity would have w = 1.
    glm::quat q = t ? t->localRotation() : glm::quat(0, 0, 0, 0);
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
}

void GoUtil::SetPos(engine::Transform* t, float x, float y, float z) {
    if (t) t->SetPosition({x, y, z});
}

void GoUtil::SetObjPos(engine::SceneObject* go, float x, float y, float z) {
    SetPos(TransformOf(go), x, y, z);
}

void GoUtil::SetLocalPos(engine::Transform* t, float x, float y, float z) {
    if (t) t->SetLocalPosition({x, y, z});
}

void GoUtil::SetLocalObjPos(engine::SceneObject* go, float x, float y, float z) {
    SetLocalPos(TransformOf(go), x, y, z);
}

void GoUtil::SetScale(engine::Object* o, float x, float y, float z) {
    if (auto* t = TransformOf(o)) t->SetLocalScale({x, y, z});
}

void GoUtil::SetRotation(engine::Transform* t, float x, float y, float z, float w) {
    // glm's constructor takes w first, while the scripts pass it last as GetRotation returns it.
    // The identity (0, 0, 0, 1) from a script becomes quat(1, 0, 0, 0) here.
    if (t) t->SetLocalRotation(glm::quat(w, x, y, z));
}

void GoUtil::SetTransformMatrix(engine::Tilemap* map, int posX, int posY, int posZ, float offsetX, float offsetY,
                                float offsetZ, float r, float scaleX, float scaleY, float scaleZ) {
    TilemapExtensions::SetTransformMatrix(map, posX, posY, posZ, offsetX, offsetY, offsetZ, r, scaleX, scaleY, scaleZ);
}

void GoUtil::CellToWorld(engine::Tilemap* map, int x, int y, int z, float& wx, float& wy, float& wz) {
    TilemapExtensions::CellToWorld(map, x, y, z, wx, wy, wz);
}

void GoUtil::SetTextColor(engine::Text* text, float r, float g, float b) {
    // Replaces the alpha too, so a half-transparent text becomes opaque.
    if (text) text->SetColor({r, g, b, 1});
}

}  // namespace vantor
