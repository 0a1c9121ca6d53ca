#pragma once
// The stand-in for the Java side of the Android activity: what the platform SDK would answer. "SDKCallWithRet"
// answers from the device's SDK parameters (app.json "sdk" and --sdk), "SDKCall" is kept in a list, "HideSplash"
// is counted. A test may make every call fail, as a broken Java bridge would.
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace vantor {

/// An error of the Java bridge.
struct JavaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JavaActivity : public engine::Service {
  public:
    explicit JavaActivity(engine::Engine& engine) : engine_(engine) {}

    /// The activity's "SDKCall": recorded, no result.
    void SDKCall(const std::string& key, const std::string& data);
    /// The activity's "SDKCallWithRet": the SDK parameter, or null when it has none.
    std::optional<std::string> SDKCallWithRet(const std::string& key, const std::string& data);
    /// The activity's "HideSplash": removes the platform's splash screen.
    void HideSplash();

    /// The SDKCalls so far, as (key, data).
    std::vector<std::pair<std::string, std::string>> Calls() const;
    int HideSplashCount() const;
    /// Makes every later call raise a JavaError.
    void SetFailing(bool on);

  private:
    void Check() const;
    engine::Engine& engine_;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> calls_;
    int hideSplash_ = 0;
    bool failing_ = false;
};

}  // namespace vantor
