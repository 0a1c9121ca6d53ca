#pragma once
// Component bases of the managers and views: cached access to the facade and to managers by registry name.
#include <map>
#include <string>

#include "common/facade.h"
#include "engine/scene/component.h"

namespace vantor {

class Base : public engine::Component {
    VANTOR_CLASS(Base, engine::Component, "Base")

  public:
    Facade* facade() { return Facade::Instance(); }
    /// The manager registered under `name` as T, cached; looked up again once the cached one is destroyed.
    template <class T>
    T* CachedManager(const char* name) {
        auto& slot = cache_[name];
        if (!slot) {
            auto* f = facade();
            slot = f ? f->GetManager<engine::Object>(name) : nullptr;
        }
        auto* o = slot.Get();
        return o ? o->template As<T>() : nullptr;
    }

  private:
    std::map<std::string, engine::Ref<engine::Object>> cache_;
};

class IManager {
  public:
    virtual ~IManager() = default;
};

class Manager : public Base, public IManager {
    VANTOR_CLASS(Manager, Base, "Manager")
};

class View : public Base, public IView {
    VANTOR_CLASS(View, Base, "View")

  public:
    void OnMessage(const IMessage&) override {}
    /// Registers or removes this view for message names; an empty list does nothing.
    void RegisterMessage(const std::vector<std::string>& names);
    void RemoveMessage(const std::vector<std::string>& names);
};

template <class C>
void Base::Describe(C&) {}
template <class C>
void Manager::Describe(C&) {}
template <class C>
void View::Describe(C& c) {
    c.Method("OnMessage", [](View& v, const std::string& name) { v.OnMessage(Message(name)); });
}

}  // namespace vantor
