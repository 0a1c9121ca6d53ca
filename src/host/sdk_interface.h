#pragma once
// The bridge to the platform SDK: SDKCall fires a call, SDKCallWithRet returns a text at once (none when the SDK
// has no answer or the bridge failed). Instance is the variant of the platform in use.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"

namespace vantor {

class SDKInterface : public engine::Object {
    VANTOR_CLASS(SDKInterface, engine::Object, "SDKInterface")

  public:
    /// The running engine's bridge, made on first use for its platform. Throws when it cannot be made (the next
    /// call tries again).
    static SDKInterface* Instance();
    virtual void SDKCall(const std::string& key, const std::string& data) = 0;
    virtual std::optional<std::string> SDKCallWithRet(const std::string& key, const std::string& data) = 0;
};

/// The Android variant: calls the current activity's Java methods.
class SDKInterfaceAndroid : public SDKInterface {
    VANTOR_CLASS(SDKInterfaceAndroid, SDKInterface, "SDKInterfaceAndroid")

  public:
    /// Takes the current activity; throws when the platform in use is not Android.
    SDKInterfaceAndroid();
    void SDKCall(const std::string& key, const std::string& data) override;
    std::optional<std::string> SDKCallWithRet(const std::string& key, const std::string& data) override;
};

/// For runs without a platform SDK: the device's SDK parameters when given, otherwise fixed answers.
class SDKInterfaceDefault : public SDKInterface {
    VANTOR_CLASS(SDKInterfaceDefault, SDKInterface, "SDKInterfaceDefault")

  public:
    void SDKCall(const std::string&, const std::string&) override {}
    std::optional<std::string> SDKCallWithRet(const std::string& key, const std::string& data) override;
};

/// iOS: the device's SDK parameters when given, otherwise "{}".
class SDKInterfaceIOS : public SDKInterface {
    VANTOR_CLASS(SDKInterfaceIOS, SDKInterface, "SDKInterfaceIOS")

  public:
    void SDKCall(const std::string&, const std::string&) override {}
    std::optional<std::string> SDKCallWithRet(const std::string& key, const std::string& data) override;
};

/// Whether an SDK answer counts as not set: none, empty or "{}".
bool SdkAnswerUnset(const std::optional<std::string>& answer);

template <class C>
void SDKInterface::Describe(C& c) {
    c.StaticProperty("Instance", &SDKInterface::Instance);
    c.Method("SDKCall", &SDKInterface::SDKCall);
    c.Method("SDKCallWithRet", &SDKInterface::SDKCallWithRet);
}
template <class C>
void SDKInterfaceAndroid::Describe(C& c) {
    c.template Constructor<>();
}
template <class C>
void SDKInterfaceDefault::Describe(C& c) {
    c.template Constructor<>();
}
template <class C>
void SDKInterfaceIOS::Describe(C& c) {
    c.template Constructor<>();
}

}  // namespace vantor
