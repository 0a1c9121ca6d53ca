/*
 * Picks one SDK bridge for the running engine by its platform and sends script calls through it.
 * The Android variant forwards to the Java activity service and turns exceptions into a warning.
 * The default and iOS variants look in the device's SDK parameters first and then fall back to
 * fixed texts, so an unknown key gives "{}" there and not an empty optional.
 */
#include "host/sdk_interface.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "host/java_activity.h"

namespace vantor {

namespace {
struct SdkSlot : engine::Service {
    explicit SdkSlot(engine::Engine&) {}
    std::shared_ptr<SDKInterface> instance;
};
// Only an absent key gives nullopt. A key stored with an empty text returns that text, which keeps
// the callers from using their fallbacks.
std::optional<std::string> FromDevice(const std::string& key) {
    auto& sdk = engine::Engine::Running().device().sdk;
    auto it = sdk.find(key);
    if (it == sdk.end()) return std::nullopt;
    return it->second;
}
}  // namespace

// The match is exact: "{}" counts as unset, "{ }" does not.
bool SdkAnswerUnset(const std::optional<std::string>& answer) {
    return !answer || answer->empty() || *answer == "{}";
}

SDKInterface* SDKInterface::Instance() {
    auto& e = engine::Engine::Running();
    auto& slot = e.Get<SdkSlot>();
    if (!slot.instance) {
        switch (e.device().platform) {
            case engine::Platform::Android:
                slot.instance = std::make_shared<SDKInterfaceAndroid>();
                break;
            case engine::Platform::IOS:
                slot.instance = std::make_shared<SDKInterfaceIOS>();
                break;
            default:
                slot.instance = std::make_shared<SDKInterfaceDefault>();
                break;
        }
    }
    // The slot keeps ownership; callers must not delete the pointer.
    return slot.instance.get();
}

SDKInterfaceAndroid::SDKInterfaceAndroid() {
    // Describe also registers this constructor, so Instance's switch is not the only way in.
    if (engine::Engine::Running().device().platform != engine::Platform::Android)
        throw std::runtime_error("SDKInterfaceAndroid: there is no Android activity on this platform");
}

void SDKInterfaceAndroid::SDKCall(const std::string& key, const std::string& data) {
    try {
        // Fetching the service is inside the try too, so a failure there is logged like a failed
        // call.
        engine::Engine::Running().Get<JavaActivity>().SDKCall(key, data);
    } catch (const std::exception& e) {
        engine::LogWarning("SDKCall {}: {}", key, e.what());
    }
}

std::optional<std::string> SDKInterfaceAndroid::SDKCallWithRet(const std::string& key, const std::string& data) {
    try {
        return engine::Engine::Running().Get<JavaActivity>().SDKCallWithRet(key, data);
    } catch (const std::exception& e) {
        engine::LogWarning("SDKCallWithRet {}: {}", key, e.what());
        return std::nullopt;
    }
}

std::optional<std::string> SDKInterfaceDefault::SDKCallWithRet(const std::string& key, const std::string&) {
    // Device parameters win over the fixed answers: "channel_id" set to "7" gives "7", and "1"
    // only when it is absent.
    if (auto v = FromDevice(key)) return v;
    if (key == "channel_id") return "1";
    if (key == "packageName") return "com.mirt.editor";
    if (key == "versionName") return engine::Engine::Running().device().appVersion;
    if (key == "versionCode") return "1";
    return "{}";
}

std::optional<std::string> SDKInterfaceIOS::SDKCallWithRet(const std::string& key, const std::string&) {
    if (auto v = FromDevice(key)) return v;
    return "{}";
}

}  // namespace vantor
