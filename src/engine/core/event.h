#pragma once
// A multicast event: handlers are called in the order they were added. A handler may add or remove handlers,
// or destroy the event's owner, while the event is being raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler. `key` identifies it for Remove (a script function passes its own identity); 0 means none.
    std::uint64_t Add(Handler fn, const void* key = nullptr) {
        auto id = ++state_->nextId;
        state_->handlers.push_back({id, key, std::move(fn)});
        return id;
    }
    /// Removes the first handler added with this key. Returns whether one was found.
    bool Remove(const void* key) {
        auto& hs = state_->handlers;
        for (auto it = hs.begin(); it != hs.end(); ++it) {
            if (it->key == key && it->fn) {
                hs.erase(it);
                return true;
            }
        }
        return false;
    }
    bool RemoveId(std::uint64_t id) {
        auto& hs = state_->handlers;
        for (auto it = hs.begin(); it != hs.end(); ++it) {
            if (it->id == id) {
                hs.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { state_->handlers.clear(); }
    bool Empty() const { return state_->handlers.empty(); }
    std::size_t Count() const { return state_->handlers.size(); }

    /// Calls every handler present when raising began, skipping those removed meanwhile. With several handlers,
    /// each gets a copy of the (copyable) arguments made before the first ran: one may destroy what they referred to.
    void operator()(Args... args) const {
        auto keep = state_;  // the owner may be destroyed by a handler
        if (keep->handlers.empty()) return;
        if constexpr ((std::is_copy_constructible_v<std::decay_t<Args>> && ...)) {
            if (keep->handlers.size() > 1) {
                std::tuple<std::decay_t<Args>...> copies(args...);
                std::apply([&](auto&... a) { Raise(keep, a...); }, copies);
                return;
            }
        }
        Raise(keep, args...);
    }

  private:
    struct Entry {
        std::uint64_t id;
        const void* key;
        Handler fn;
    };
    struct State {
        std::vector<Entry> handlers;
        std::uint64_t nextId = 0;
    };

    template <class... A>
    void Raise(const std::shared_ptr<State>& keep, A&... args) const {
        std::vector<std::uint64_t> ids;
        ids.reserve(keep->handlers.size());
        for (auto& h : keep->handlers) ids.push_back(h.id);
        for (auto id : ids) {
            Handler fn;
            for (auto& h : keep->handlers) {
                if (h.id == id) {
                    fn = h.fn;
                    break;
                }
            }
            if (fn) fn(args...);
        }
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
