/*
 * Finds overlapping 2D colliders by testing their triangles in world space, and feeds the pairs to
 * the shared enter, stay and exit bookkeeping. Each step collects the active colliders, converts
 * each to Box2D shapes once, tests every pair on different objects, then raises the notifications.
 */
#include "engine/physics2d/contacts_2d.h"

#include <cmath>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

std::vector<b2PolygonShape> WorldShapes(const PolygonCollider2D& c) {
    std::vector<b2PolygonShape> out;
    auto* t = c.transform();
    for (const auto& tri : c.pieces()) {
        b2Vec2 v[3];
        for (int k = 0; k < 3; ++k) {
            Vector3 w = t->TransformPoint({tri[static_cast<std::size_t>(k)].x, tri[static_cast<std::size_t>(k)].y, 0});
            v[k].Set(w.x, w.y);
        }
        // Twice the signed area, measured after the transform, so an object scaled to nothing
        // yields no shapes and overlaps nothing. The corners (0,0), (0,1), (1,0) give -1 and are
        // swapped.
        float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
        if (std::abs(area) <= b2_linearSlop * b2_linearSlop) continue;
        if (area < 0) std::swap(v[1], v[2]);  // a mirrored object turns its pieces round
        b2PolygonShape s;
        s.Set(v, 3);
        out.push_back(s);
    }
    return out;
}

// The vertices are already in world space, hence the identity transforms. An empty list overlaps
// nothing.
bool Overlap(const std::vector<b2PolygonShape>& a, const std::vector<b2PolygonShape>& b) {
    b2Transform id;
    id.SetIdentity();
    for (const auto& x : a) {
        for (const auto& y : b)
            if (b2TestOverlap(&x, 0, &y, 0, id, id)) return true;
    }
    return false;
}

}  // namespace

bool Overlap2D(const PolygonCollider2D& a, const PolygonCollider2D& b) {
    return Overlap(WorldShapes(a), WorldShapes(b));
}

Contacts2D& Contacts2D::Of(Engine& e) {
    if (auto* c = e.FindSystem<Contacts2D>()) return *c;
    auto made = std::make_shared<Contacts2D>(e);
    e.AddSystem(made);
    return *made;
}

void Contacts2D::OnFrame(FrameStage s) {
    if (s == FrameStage::Layout) Step();
}

void Contacts2D::Step() {
    std::vector<PolygonCollider2D*> live;
    for (auto* o : engine_.scene().All()) {
        for (auto* c : o->GetComponents(PolygonCollider2D::StaticClass()))
            if (c->isActiveAndEnabled()) live.push_back(static_cast<PolygonCollider2D*>(c));
    }
    // Runs parallel to live: shapes[i] belongs to live[i].
    std::vector<std::vector<b2PolygonShape>> shapes;
    shapes.reserve(live.size());
    for (auto* c : live) shapes.push_back(WorldShapes(*c));

    for (std::size_t i = 0; i < live.size(); ++i) {
        // Starting at i + 1 meets each pair once: four colliders make six pairs.
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            if (live[i]->sceneObject() == live[j]->sceneObject()) continue;
            if (Overlap(shapes[i], shapes[j])) pairs_.Touch(live[i], live[j]);
        }
    }
    // Must follow the loops, since handlers may destroy colliders that live points to. It runs
    // even without overlaps, so that parted pairs exit.
    pairs_.Raise();
}

}  // namespace engine
