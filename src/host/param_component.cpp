/*
 * Looks up editor-filled values by key and reads and writes their records as JSON; the five
 * getters share one linear search, and stored records go through the StoreValue templates defined
 * here.
 */
#include "host/param_component.h"

#include <nlohmann/json.hpp>

namespace engine {

template <class V>
void StoreValue<vantor::KeyedParam<V>>::Read(const Json& j, vantor::KeyedParam<V>& p, LoadContext& ctx) {
    if (!j.is_object()) throw StoreError("a parameter is an object with \"key\" and \"value\"");
    // A missing member leaves the field as it was.
    if (auto k = j.find("key"); k != j.end()) StoreValue<std::string>::Read(*k, p.key, ctx);
    if (auto v = j.find("value"); v != j.end()) StoreValue<V>::Read(*v, p.value, ctx);
}

template <class V>
void StoreValue<vantor::KeyedParam<V>>::Write(const vantor::KeyedParam<V>& p, Json& j) {
    j = Json::object();
    StoreValue<std::string>::Write(p.key, j["key"]);
    StoreValue<V>::Write(p.value, j["value"]);
}

// Read and Write have their bodies in this file, so a new value type needs its own line here or
// its users fail to link.
template struct StoreValue<vantor::IntParam>;
template struct StoreValue<vantor::ObjectParam>;
template struct StoreValue<vantor::FloatParam>;
template struct StoreValue<vantor::Vector3Param>;
template struct StoreValue<vantor::StringParam>;

}  // namespace engine

namespace vantor {
namespace {

// With records a=1 and a=2, key a gives 1; an unknown key gives V{}, such as 0 or the empty text.
template <class V>
V Find(const std::vector<KeyedParam<V>>& list, const std::string& key) {
    for (auto& p : list)
        if (p.key == key) return p.value;
    return V{};
}

}  // namespace

std::int32_t ParamComponent::GetIntParam(const std::string& key) const {
    return Find(intParams, key);
}
engine::Object* ParamComponent::GetObjectParam(const std::string& key) const {
    return Find(objectParams, key).Get();
}
float ParamComponent::GetFloatParam(const std::string& key) const {
    return Find(floatParams, key);
}
glm::vec3 ParamComponent::GetVector3Param(const std::string& key) const {
    return Find(vector3Params, key);
}
std::string ParamComponent::GetStringParam(const std::string& key) const {
    return Find(stringParams, key);
}

}  // namespace vantor
