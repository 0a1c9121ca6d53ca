/*
 * Holds the settings as JSON text and parses it again on each lookup. Load checks the text before
 * keeping it, so the getters can count on an object. They answer nullopt both for a missing name
 * and for a value of another type, which RequireText turns into an exception.
 */
#include "common/settings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace vantor {

Settings& Settings::Current() {
    return engine::Engine::Running().Get<Settings>();
}

void Settings::Load(const std::string& jsonObject) {
    // Malformed text throws here, before json_ is touched, so a failed Load leaves the earlier
    // settings in force.
    auto j = nlohmann::json::parse(jsonObject);
    if (!j.is_object()) throw std::invalid_argument("settings must be a JSON object");
    json_ = jsonObject;
}

std::optional<std::string> Settings::Text(const std::string& name) const {
    auto j = nlohmann::json::parse(json_);
    if (!j.contains(name) || !j[name].is_string()) return std::nullopt;
    return j[name].get<std::string>();
}

std::string Settings::RequireText(const std::string& name) const {
    auto v = Text(name);
    if (!v) throw std::runtime_error("missing setting " + name + " in app.json");
    return *v;
}

std::optional<bool> Settings::Flag(const std::string& name) const {
    auto j = nlohmann::json::parse(json_);
    if (!j.contains(name) || !j[name].is_boolean()) return std::nullopt;
    return j[name].get<bool>();
}

std::optional<std::vector<long long>> Settings::Numbers(const std::string& name) const {
    auto j = nlohmann::json::parse(json_);
    if (!j.contains(name) || !j[name].is_array()) return std::nullopt;
    std::vector<long long> out;
    for (auto& v : j[name]) {
        // One element that is not an integer rejects the whole list: [1, 2.5] gives nullopt, while
        // [] gives an empty list.
        if (!v.is_number_integer()) return std::nullopt;
        out.push_back(v.get<long long>());
    }
    return out;
}

}  // namespace vantor
