#pragma once
// The classes that the engine knows by name: scene files name component types, and scripts name classes.
// Each floor adds its classes in one explicit function.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/member_list.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/store.h"

namespace engine {

class ClassRegistry {
  public:
    /// Registers T: its factory, its stored fields (from its description), and its name.
    template <class T>
    ClassInfo& Add() {
        ClassInfo& info = T::StaticClass();
        if (!info.registered) {
            if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                          !std::is_abstract_v<T>) {
                info.addTo = [](SceneObject& o) -> Component* {
                    return o.Attach(std::make_unique<T>(), PhasesOf<T>());
                };
            }
            if constexpr (!std::is_base_of_v<Component, T> && std::is_base_of_v<Object, T> &&
                          std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                          !std::is_same_v<T, SceneObject>) {
                info.make = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
            }
            StoreReader reader(info);
            DescribeChain<T>(reader);
            reader.Finish();
            info.scripted = reader.scripted();
            info.listMembers = &ListMembers<T>;
            info.registered = true;
        }
        Insert(info);
        return info;
    }
    void Insert(ClassInfo& info);
    /// By full name ("Engine.Transform") or, when unique, by short name ("Transform").
    ClassInfo* Find(std::string_view name) const;
    const std::vector<ClassInfo*>& All() const { return order_; }

  private:
    std::map<std::string, ClassInfo*, std::less<>> byName_;
    std::map<std::string, std::vector<ClassInfo*>, std::less<>> byShort_;
    std::vector<ClassInfo*> order_;
};

/// Registers the engine's own classes.
void RegisterEngineClasses(ClassRegistry& r);

}  // namespace engine
