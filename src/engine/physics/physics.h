#pragma once
// Line casts, ray casts and sphere overlaps against the colliders of the running scene, filtered by a layer mask
// (bit n stands for layer n). The collision world follows each collider's transform lazily: a moved collider is
// refreshed at the next query, so queries cost nothing for objects that stand still.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/describe.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider;
class Transform;

/// Every layer.
constexpr int kAllLayers = -1;

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    /// The hit collider's transform (null when nothing was hit).
    Transform* transform() const;
};

/// The colliders of one engine, in a broad-phase tree.
class CollisionWorld : public Service {
  public:
    explicit CollisionWorld(Engine& e);
    ~CollisionWorld() override;

    void Add(Collider& c);
    void Remove(Collider& c);
    /// Rebuilds the shape of a collider after its settings changed.
    void Reshape(Collider& c);

    /// The first collider on the line from start to end.
    bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = kAllLayers);
    /// The first collider along a ray, at most maxDistance away.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask = kAllLayers);
    /// Every collider along a ray, nearest first, into `out` (cleared first; its storage is reused).
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, std::vector<RaycastHit>& out);
    /// Every collider that touches a sphere, each once, into `out` (cleared first).
    void OverlapSphere(Vector3 center, float radius, int layerMask, std::vector<Collider*>& out);
    /// Every pair of colliders whose shapes touch now, each once, into `out` (cleared first). When no collider
    /// moved, changed or went since the last call, nothing touches differently: false, and `out` is left as it was.
    bool Touching(std::vector<std::pair<Collider*, Collider*>>& out);
    std::size_t size() const;

  private:
    struct Impl;
    void Sync();
    std::unique_ptr<Impl> impl_;
};

/// Static access for the scripts and for components: the running engine's collision world.
class Physics {
    VANTOR_STATIC_CLASS(Physics, "Engine.Physics")

  public:
    static CollisionWorld& World();
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = kAllLayers) {
        return World().Linecast(start, end, hit, layerMask);
    }
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = kAllLayers) {
        return World().Raycast(origin, direction, hit, maxDistance, layerMask);
    }
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = 1e30f,
                                              int layerMask = kAllLayers);
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);
};

// The scripts do not cast rays; components call the collision world.
template <class C>
void Physics::Describe(C& c) {
    c.NotScripted();
}

}  // namespace engine
