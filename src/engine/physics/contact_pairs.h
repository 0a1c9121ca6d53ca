#pragma once
// The bookkeeping shared by the 2D and the 3D contact notifications: which pairs of colliders touched in the last
// step, and which enter, stay or exit now. A pair with a trigger among it raises trigger notifications with the other
// collider; any other pair raises collision notifications with a record. Components of either object that implement
// the handler interface receive them, each object's components in their order.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

enum class ContactPhase { Enter, Stay, Exit };

/// `Traits` names the collider type (`Collider`), the handler interface (`Handler`), the record (`Record`, with
/// `collider` the other side and `otherCollider` the receiving one), and the handler's members for enter, stay and
/// exit, in that order: `trigger` (taking the other collider) and `collide` (taking the record).
template <class Traits>
class ContactPairs {
  public:
    using ColliderT = typename Traits::Collider;
    using Handler = typename Traits::Handler;
    using Record = typename Traits::Record;

    /// Starts a step: the pairs found touching are given with `Touch`, then `Raise` sends the notifications.
    /// `a` hears of the pair before `b`.
    void Touch(ColliderT* a, ColliderT* b) {
        const Key key = a < b ? Key{a, b} : Key{b, a};  // one key for a pair, whichever way the finder met it
        now_[key] = Pair{a, b, a->isTrigger || b->isTrigger};
    }

    /// Exits first (of pairs that parted, or whose collider went), then enters and stays. A handler may destroy
    /// either side: each notification looks its colliders up anew.
    void Raise() {
        auto previous = std::move(touching_);
        touching_ = std::move(now_);
        now_.clear();
        for (auto& [key, p] : previous)
            if (!touching_.count(key)) Raise(p, ContactPhase::Exit);
        for (auto& [key, p] : touching_) Raise(p, previous.count(key) ? ContactPhase::Stay : ContactPhase::Enter);
    }

    std::size_t touching() const { return touching_.size(); }

  private:
    struct Pair {
        Ref<ColliderT> a, b;
        bool trigger = false;
    };
    using Key = std::pair<const void*, const void*>;

    // A trigger pair tells each side of the other, even of one gone when it exits; a collision pair needs both.
    void Raise(const Pair& p, ContactPhase phase) {
        for (auto sides : {std::pair{&p.a, &p.b}, std::pair{&p.b, &p.a}}) {
            auto* self = sides.first;
            auto* other = sides.second;
            if (!p.trigger && !(self->Get() && other->Get())) return;
            if (p.trigger && phase != ContactPhase::Exit && !(self->Get() && other->Get())) return;
            Notify(*self, [&](Handler& h) {
                if (p.trigger) {
                    Call(h, Traits::trigger, phase, other->Get());
                } else if (auto* o = other->Get()) {
                    Call(h, Traits::collide, phase, MakeRecord(self->Get(), o));
                }
            });
        }
    }

    template <class Members, class Arg>
    static void Call(Handler& h, const Members& members, ContactPhase phase, const Arg& arg) {
        (h.*members[static_cast<int>(phase)])(arg);
    }

    static std::shared_ptr<Record> MakeRecord(ColliderT* self, ColliderT* other) {
        auto r = std::make_shared<Record>();
        r->collider = other;
        r->otherCollider = self;
        return r;
    }

    // Handles are taken first: a handler may destroy components of its object, or the object itself.
    template <class F>
    static void Notify(const Ref<ColliderT>& self, F&& fn) {
        auto* on = self.Get();
        if (!on || !on->sceneObject()) return;
        std::vector<Ref<Component>> comps;
        for (auto& c : on->sceneObject()->components()) comps.emplace_back(c.get());
        for (auto& r : comps) {
            if (auto* c = r.Get(); c && c->isActiveAndEnabled())
                if (auto* h = dynamic_cast<Handler*>(c)) fn(*h);
        }
    }

    std::map<Key, Pair> touching_, now_;
};

}  // namespace engine
