#pragma once
// Named values filled in the scene editor for the scripts to read by key: the first record of a key wins.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/store.h"
#include "script/stack.h"

namespace vantor {

template <class V>
struct KeyedParam {
    std::string key;
    V value{};
};
using IntParam = KeyedParam<std::int32_t>;
using ObjectParam = KeyedParam<engine::Ref<engine::Object>>;
using FloatParam = KeyedParam<float>;
using Vector3Param = KeyedParam<glm::vec3>;
using StringParam = KeyedParam<std::string>;

}  // namespace vantor

namespace engine {
/// A record is stored as {"key": text, "value": value}.
template <class V>
struct StoreValue<vantor::KeyedParam<V>> {
    static void Read(const Json& j, vantor::KeyedParam<V>& p, LoadContext& ctx);
    static void Write(const vantor::KeyedParam<V>& p, Json& j);
    static void Copy(vantor::KeyedParam<V>& d, const vantor::KeyedParam<V>& s, const CloneMap& m) {
        d.key = s.key;
        StoreValue<V>::Copy(d.value, s.value, m);
    }
};
}  // namespace engine

namespace script {
/// A record crosses as a table {key = text, value = value}.
template <class V>
struct Stack<vantor::KeyedParam<V>> {
    static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
    static vantor::KeyedParam<V> Check(lua_State* L, int i, const Site& s) {
        if (!lua_istable(L, i)) SiteError(L, i, s, "table {key, value}");
        if (i < 0) i = lua_gettop(L) + i + 1;
        const Site in = s.Within(L, i);
        vantor::KeyedParam<V> p;
        lua_getfield(L, i, "key");
        if (!lua_isnil(L, -1)) p.key = Stack<std::string>::Check(L, -1, in);
        lua_getfield(L, i, "value");
        if (!lua_isnil(L, -1)) p.value = Stack<V>::Check(L, -1, in);
        lua_pop(L, 2);
        return p;
    }
    static void Push(lua_State* L, const vantor::KeyedParam<V>& p) {
        lua_createtable(L, 0, 2);
        Stack<std::string>::Push(L, p.key);
        lua_setfield(L, -2, "key");
        Stack<V>::Push(L, p.value);
        lua_setfield(L, -2, "value");
    }
};
}  // namespace script

namespace vantor {

class ParamComponent : public engine::Component {
    VANTOR_CLASS(ParamComponent, engine::Component, "ParamComponent")

  public:
    std::vector<IntParam> intParams;
    std::vector<ObjectParam> objectParams;
    std::vector<FloatParam> floatParams;
    std::vector<Vector3Param> vector3Params;
    std::vector<StringParam> stringParams;

    /// 0 for an unknown key.
    std::int32_t GetIntParam(const std::string& key) const;
    /// Null for an unknown key.
    engine::Object* GetObjectParam(const std::string& key) const;
    float GetFloatParam(const std::string& key) const;
    glm::vec3 GetVector3Param(const std::string& key) const;
    /// The empty text for an unknown key.
    std::string GetStringParam(const std::string& key) const;
};

template <class C>
void ParamComponent::Describe(C& c) {
    using P = ParamComponent;
    c.Field("intParams", &P::intParams);
    c.Field("objectParams", &P::objectParams);
    c.Field("floatParams", &P::floatParams);
    c.Field("vector3Params", &P::vector3Params);
    c.Field("stringParams", &P::stringParams);
    c.Method("GetIntParam", &P::GetIntParam);
    c.Method("GetObjectParam", &P::GetObjectParam);
    c.Method("GetFloatParam", &P::GetFloatParam);
    c.Method("GetVector3Param", &P::GetVector3Param);
    c.Method("GetStringParam", &P::GetStringParam);
}

}  // namespace vantor
