#pragma once
// The receiver of messages from the platform SDK: the object "SDK_CALLBACK" with this component. A message is one
// text, key + "~" + data, delivered on the main thread to SDKCallMessage, which passes key and data to the Lua
// function the scripts set.
#include <string>

#include "engine/scene/component.h"
#include "script/function.h"

namespace vantor {

class SDKCallback : public engine::Component {
    VANTOR_CLASS(SDKCallback, engine::Component, "SDKCallback")

  public:
    static constexpr const char* CALLBACK_NAME = "SDK_CALLBACK";

    /// The receiver, made on first use (an existing "SDK_CALLBACK" object is taken as it is).
    static SDKCallback* Instance();
    /// Splits at the first "~" and dispatches; a message without "~" is ignored.
    void SDKCallMessage(const std::string& param);
    /// Calls callbackFunc(key, data) in protected mode when it is set.
    void SDKCallResult(const std::string& key, const std::string& data);

    /// Set by the scripts; none at start.
    script::LuaFunction callbackFunc;

    void OnDestroy() override;
};

template <class C>
void SDKCallback::Describe(C& c) {
    c.StaticProperty("Instance", &SDKCallback::Instance);
    c.Method("SDKCallMessage", &SDKCallback::SDKCallMessage);
    c.Method("SDKCallResult", &SDKCallback::SDKCallResult);
    c.Field("callbackFunc", &SDKCallback::callbackFunc).NotStored();
}

}  // namespace vantor
