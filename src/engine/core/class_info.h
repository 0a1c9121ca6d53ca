#pragma once
// What the engine knows of a class at run time: its script name, its base, and what registration adds
// (how to make one, its stored fields, how the scripts see it).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class SceneObject;
class Component;
struct StoredField;

/// The kinds of member that the scripts see (see engine/core/describe.h).
enum class MemberKind {
    Field,
    Property,
    Method,
    Event,
    Constructor,
    Static,
    StaticField,
    StaticProperty,
    StaticEvent,
    Constant,
    Enum
};
/// Members on the class table, as opposed to an instance.
inline bool IsStatic(MemberKind k) {
    return k >= MemberKind::Constructor;
}

/// One member that the scripts see.
struct MemberInfo {
    std::string name;
    MemberKind kind;
    bool readOnly;
};

struct ClassInfo {
    ClassInfo(const char* scriptName, const ClassInfo* baseClass, bool isStatic = false)
        : name(scriptName), base(baseClass), staticClass(isStatic) {}
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    /// Full name as the scripts and scene files see it: "Zub.PacketStream", "Engine.SceneObject", "Util".
    const char* name;
    const ClassInfo* base;
    /// A class of static members only (Util, AppConst): it has no instances.
    bool staticClass;

    bool IsA(const ClassInfo& other) const {
        for (auto* c = this; c; c = c->base)
            if (c == &other) return true;
        return false;
    }
    /// The name after the last ".".
    std::string ShortName() const {
        std::string n(name);
        auto dot = n.rfind('.');
        return dot == std::string::npos ? n : n.substr(dot + 1);
    }

    // Filled once by registration (engine::ClassRegistry); immutable afterwards.
    bool registered = false;
    /// Components: adds a new one to an object (runs its creation step).
    Component* (*addTo)(SceneObject&) = nullptr;
    /// Shared values that scene files may hold (assets): makes one.
    std::shared_ptr<Object> (*make)() = nullptr;
    /// Stored fields, base classes' first.
    std::vector<std::shared_ptr<const StoredField>> fields;
    /// Whether the scripts see this class.
    bool scripted = true;
    /// Lists what the scripts see of it, base classes' members first (read from its description when asked).
    std::vector<MemberInfo> (*listMembers)() = nullptr;
    /// Installs the class for the scripts; set by the binding layer, which alone knows its argument.
    void (*bindScript)(void* machine) = nullptr;

    /// Members that a higher floor adds to the class for the scripts (the tile map's forms that take plain cells):
    /// `bind` describes them to the binding layer's reader of this class, `list` to the member lists.
    struct Extension {
        void (*bind)(void* binder);
        std::vector<MemberInfo> (*list)();
    };
    std::vector<Extension> extensions;
};

}  // namespace engine
