#pragma once
// The "settings" of app.json: values the build supplies (keys, hosts). A missing setting is an error, naming it,
// when it is first needed.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace vantor {

class Settings : public engine::Service {
  public:
    explicit Settings(engine::Engine&) {}
    /// The running engine's settings.
    static Settings& Current();
    /// Replaces all settings with a JSON object's members.
    void Load(const std::string& jsonObject);
    std::optional<std::string> Text(const std::string& name) const;
    /// The text setting, or an error "missing setting NAME in app.json".
    std::string RequireText(const std::string& name) const;
    std::optional<std::vector<long long>> Numbers(const std::string& name) const;
    std::optional<bool> Flag(const std::string& name) const;

  private:
    std::string json_ = "{}";
};

}  // namespace vantor
