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
        float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
        if (std::abs(area) <= b2_linearSlop * b2_linearSlop) continue;
        if (area < 0) std::swap(v[1], v[2]);  // a mirrored object turns its pieces round
        b2PolygonShape s;
        s.Set(v, 3);
        out.push_back(s);
    }
    return out;
}

bool Overlap(const std::vector<b2PolygonShape>& a, const std::vector<b2PolygonShape>& b) {
    b2Transform id;
    id.SetIdentity();
    for (const auto& x : a) {
        for (const auto& y : b)
            if (b2TestOverlap(&x, 0, &y, 0, id, id)) return true;
    }
    return false;
}

template <class F>
void Notify(Collider2D* on, F&& fn) {
    if (!on) return;
    std::vector<Ref<Component>> comps;
    for (auto& c : on->sceneObject()->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        if (auto* c = r.Get(); c && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<IContacts2D*>(c)) fn(*h);
    }
}

std::shared_ptr<Collision2D> Record(PolygonCollider2D* self, PolygonCollider2D* other) {
    auto r = std::make_shared<Collision2D>();
    r->collider = other;
    r->otherCollider = self;
    return r;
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
    std::vector<std::vector<b2PolygonShape>> shapes;
    shapes.reserve(live.size());
    for (auto* c : live) shapes.push_back(WorldShapes(*c));

    std::map<std::pair<const void*, const void*>, Pair> now;
    for (std::size_t i = 0; i < live.size(); ++i) {
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            if (live[i]->sceneObject() == live[j]->sceneObject()) continue;
            if (!Overlap(shapes[i], shapes[j])) continue;
            now[{live[i], live[j]}] = Pair{live[i], live[j], live[i]->isTrigger || live[j]->isTrigger};
        }
    }
    // Exits first (of pairs that parted, or whose collider went), then enters and stays.
    auto previous = std::move(touching_);
    touching_ = now;
    for (auto& [key, p] : previous) {
        if (now.count(key)) continue;
        auto* a = p.a.Get();
        auto* b = p.b.Get();
        if (p.trigger) {
            Notify(a, [&](IContacts2D& h) { h.OnTriggerExit2D(b); });
            Notify(b, [&](IContacts2D& h) { h.OnTriggerExit2D(a); });
        } else if (a && b) {
            Notify(a, [&](IContacts2D& h) { h.OnCollisionExit2D(Record(a, b)); });
            Notify(b, [&](IContacts2D& h) { h.OnCollisionExit2D(Record(b, a)); });
        }
    }
    for (auto& [key, p] : now) {
        const bool entered = !previous.count(key);
        auto* a = p.a.Get();
        auto* b = p.b.Get();
        if (!a || !b) continue;
        if (p.trigger) {
            Notify(a, [&](IContacts2D& h) { entered ? h.OnTriggerEnter2D(b) : h.OnTriggerStay2D(b); });
            Notify(b, [&](IContacts2D& h) { entered ? h.OnTriggerEnter2D(a) : h.OnTriggerStay2D(a); });
        } else {
            Notify(a, [&](IContacts2D& h) {
                entered ? h.OnCollisionEnter2D(Record(a, b)) : h.OnCollisionStay2D(Record(a, b));
            });
            Notify(b, [&](IContacts2D& h) {
                entered ? h.OnCollisionEnter2D(Record(b, a)) : h.OnCollisionStay2D(Record(b, a));
            });
        }
    }
}

}  // namespace engine
