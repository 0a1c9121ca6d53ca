/*
 * Mirrors the scene's colliders in a Bullet collision world and answers ray, sphere and pair
 * queries from it. Each added collider takes a slot that owns its Bullet shape and object, whose
 * user pointer leads from a result back to the collider. Later changes of transform or layer are
 * copied over by Sync, which runs before Bullet is asked anything. The moved flag gathers changes
 * between calls of Touching, so an idle scene skips the narrow phase.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Layer 3 gives 8. The shift is unsigned because layer 31 fills the sign bit. A layer outside 0 to
// 31 gives 0, which no mask matches, so its collider is never found or paired.
int LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

Collider* ColliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}

// Appends every hit of a ray into a caller's vector, so that a steady caller allocates nothing.
struct AllHits : btCollisionWorld::RayResultCallback {
    AllHits(std::vector<RaycastHit>& o, Vector3 from, Vector3 to) : out(o), from_(from), to_(to) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        RaycastHit h;
        // The fraction is 0 at the ray's start and 1 at its end: from x = 0 to x = 10, 0.25 gives
        // x = 2.5 and distance 2.5.
        float f = r.m_hitFraction;
        h.point = from_ + (to_ - from_) * f;
        h.distance = glm::length(to_ - from_) * f;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n);
        h.collider = ColliderOf(r.m_collisionObject);
        out.push_back(h);
        return m_closestHitFraction;  // keep looking along the whole ray
    }
    std::vector<RaycastHit>& out;
    Vector3 from_, to_;
};

// Gathers the colliders behind the contact points. Several points may belong to one collider,
// hence the search before adding; the probe sphere has no user pointer, so its side is dropped as
// null.
struct SphereContacts : btCollisionWorld::ContactResultCallback {
    explicit SphereContacts(std::vector<Collider*>& o) : out(o) {}
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (p.getDistance() > 0) return 0;
        for (auto* w : {a, b}) {
            Collider* c = ColliderOf(w->getCollisionObject());
            if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
        return 0;
    }
    std::vector<Collider*>& out;
};

}  // namespace

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

// The world takes pointers to the three members before it, so they must be declared first. Entries
// are destroyed before the world, so their objects must have left it by then.
struct CollisionWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    struct Entry {
        Collider* collider = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
        // The transform's change count when last copied to Bullet; the all-ones value stands for
        // "never" and forces a refresh.
        std::uint64_t seenChange = ~0ull;
        int layer = -1;
    };
    std::vector<Entry> entries;
    std::vector<int> free;
    std::size_t live = 0;
    bool moved = false;  // a collider moved, changed or went since the last contact step

    // Bullet boxes take half extents: size (2, 4, 6) gives (1, 2, 3). Negative sizes become zero.
    // The object's scale is left to Sync.
    static std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s) {
        if (s.kind == Collider::Shape::Sphere) return std::make_unique<btSphereShape>(std::max(s.size.x, 0.f));
        return std::make_unique<btBoxShape>(ToBt(glm::max(s.size, Vector3(0)) * 0.5f));
    }
};

CollisionWorld::CollisionWorld(Engine&) : impl_(std::make_unique<Impl>()) {}

CollisionWorld::~CollisionWorld() {
    for (auto& e : impl_->entries) {
        if (e.object) impl_->world.removeCollisionObject(e.object.get());
        if (e.collider) e.collider->world_ = nullptr;
    }
}

std::size_t CollisionWorld::size() const {
    return impl_->live;
}

// Adding a collider again does nothing. The new object sits unscaled at the origin until the next
// Sync places it.
void CollisionWorld::Add(Collider& c) {
    if (c.world_ == this) return;
    int slot;
    if (!impl_->free.empty()) {
        slot = impl_->free.back();
        impl_->free.pop_back();
    } else {
        slot = static_cast<int>(impl_->entries.size());
        impl_->entries.emplace_back();
    }
    auto& e = impl_->entries[static_cast<std::size_t>(slot)];
    e.collider = &c;
    e.shape = Impl::MakeShape(c.shape());
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserPointer(&c);
    e.seenChange = ~0ull;
    e.layer = c.layer();
    impl_->world.addCollisionObject(e.object.get(), LayerBit(e.layer), -1);
    c.world_ = this;
    c.slot_ = slot;
    ++impl_->live;
}

void CollisionWorld::Remove(Collider& c) {
    if (c.world_ != this || c.slot_ < 0) return;
    auto& e = impl_->entries[static_cast<std::size_t>(c.slot_)];
    impl_->world.removeCollisionObject(e.object.get());
    e = {};
    impl_->free.push_back(c.slot_);
    // Sync skips empty slots, so nothing else would tell Touching that this collider's pairs are
    // gone.
    impl_->moved = true;
    c.world_ = nullptr;
    c.slot_ = -1;
    --impl_->live;
}

void CollisionWorld::Reshape(Collider& c) {
    if (c.world_ != this) return;
    auto& e = impl_->entries[static_cast<std::size_t>(c.slot_)];
    auto shape = Impl::MakeShape(c.shape());
    // The object must point to the new shape before the move below frees the old one.
    e.object->setCollisionShape(shape.get());
    e.shape = std::move(shape);
    // The new shape is unscaled and the stored bounds are still the old shape's; this makes Sync
    // renew both and set moved.
    e.seenChange = ~0ull;
}

void CollisionWorld::Sync() {
    for (auto& e : impl_->entries) {
        if (!e.collider) continue;
        int layer = e.collider->layer();
        if (layer != e.layer) {
            e.layer = layer;
            // Queries filter by the group stored in the broad-phase proxy, so a new layer must be
            // written there even when the transform stands still.
            e.object->getBroadphaseHandle()->m_collisionFilterGroup = LayerBit(layer);
            impl_->moved = true;
        }
        Transform* t = e.collider->transform();
        if (t->changeCount() == e.seenChange) continue;
        e.seenChange = t->changeCount();
        auto shape = e.collider->shape();
        Vector3 scale = glm::abs(t->lossyScale());
        // A sphere cannot stretch into an ellipsoid, so the largest axis counts: scale (1, -3, 2)
        // becomes 3 on every axis.
        if (shape.kind == Collider::Shape::Sphere) scale = Vector3(std::max({scale.x, scale.y, scale.z}));
        e.shape->setLocalScaling(ToBt(scale));
        glm::quat q = t->rotation();
        btTransform bt;
        bt.setOrigin(ToBt(t->TransformPoint(shape.center)));
        bt.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
        e.object->setWorldTransform(bt);
        // The bounds come from the shape's scale and the placement, so both must be set first;
        // stale bounds would hide the collider from the broad phase.
        impl_->world.updateSingleAabb(e.object.get());
        impl_->moved = true;
    }
}

// On a miss, hit keeps its old contents. On a line of length 8, a hit fraction of 0.25 gives
// distance 2.
bool CollisionWorld::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask) {
    Sync();
    btCollisionWorld::ClosestRayResultCallback cb(ToBt(start), ToBt(end));
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = layerMask;
    impl_->world.rayTest(ToBt(start), ToBt(end), cb);
    if (!cb.hasHit()) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld);
    hit.distance = glm::length(end - start) * cb.m_closestHitFraction;
    hit.collider = ColliderOf(cb.m_collisionObject);
    return true;
}

bool CollisionWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    float len = glm::length(direction);
    if (len <= 0 || maxDistance <= 0) return false;
    // Only the direction's heading counts: (0, 0, 2) with a maximum of 5 ends 5 units away. The
    // cap keeps a distance such as 1e30 from overflowing when lengths are squared.
    return Linecast(origin, origin + direction / len * std::min(maxDistance, 1e9f), hit, layerMask);
}

void CollisionWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                std::vector<RaycastHit>& out) {
    out.clear();
    float len = glm::length(direction);
    if (len <= 0 || maxDistance <= 0) return;
    Sync();
    Vector3 to = origin + direction / len * std::min(maxDistance, 1e9f);
    AllHits cb(out, origin, to);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = layerMask;
    impl_->world.rayTest(ToBt(origin), ToBt(to), cb);
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// The probe is never added to the world, so it can live on the stack. Radius zero tests a single
// point; a negative radius gives an empty result.
void CollisionWorld::OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& out) {
    out.clear();
    if (radius < 0) return;
    Sync();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform t;
    t.setIdentity();
    t.setOrigin(ToBt(center));
    probe.setWorldTransform(t);
    SphereContacts cb(out);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = layerMask;
    impl_->world.contactTest(&probe, cb);
}

bool CollisionWorld::Touching(std::vector<std::pair<Collider*, Collider*>>& out) {
    Sync();  // moved colliders have their boxes in the broad phase now; the rest stand where they were
    if (!impl_->moved) return false;
    impl_->moved = false;
    out.clear();
    auto& w = impl_->world;
    w.getBroadphase()->calculateOverlappingPairs(&impl_->dispatcher);
    impl_->dispatcher.dispatchAllCollisionPairs(w.getBroadphase()->getOverlappingPairCache(), w.getDispatchInfo(),
                                                &impl_->dispatcher);
    // A manifold keeps points a little apart until they pass the breaking distance: only a point at or below zero
    // distance is a touch.
    for (int i = 0; i < impl_->dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            if (m->getContactPoint(k).getDistance() > 0) continue;
            Collider* a = ColliderOf(m->getBody0());
            Collider* b = ColliderOf(m->getBody1());
            if (a && b) out.emplace_back(a, b);
            // One touching point settles the pair; going on would list it again for every further
            // one.
            break;
        }
    }
    return true;
}

CollisionWorld& Physics::World() {
    return Engine::Current()->Get<CollisionWorld>();
}

// Allocates a new vector per call; frequent callers can keep their own and use the collision
// world's method.
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    World().RaycastAll(origin, direction, maxDistance, layerMask, out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    std::vector<Collider*> out;
    World().OverlapSphere(center, radius, layerMask, out);
    return out;
}

}  // namespace engine
