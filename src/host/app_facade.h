#pragma once
// The application's facade: it registers the start-up command, which adds every manager in a fixed order.
#include "common/facade.h"

namespace vantor {

class AppFacade : public Facade {
  public:
    /// The single facade of the running engine, made on first use.
    static AppFacade& Instance();
    void InitFramework() override;
    /// Sends "StartUp" once, then removes that command: a second call does nothing.
    void StartUp();
};

/// Adds the debug view when a "GlobalGenerator" exists, registers "DispatchMessage", then the eight managers.
class StartUpCommand : public ControllerCommand {
  public:
    void Execute(const IMessage& message) override;
};

/// The body of "DispatchMessage": a key and a byte buffer.
class SocketMessage : public engine::Object {
    VANTOR_CLASS(SocketMessage, engine::Object, "SocketMessage")

  public:
    SocketMessage(std::int32_t k, std::shared_ptr<engine::Object> b) : key(k), buffer(std::move(b)) {}
    std::int32_t key;
    std::shared_ptr<engine::Object> buffer;
};
template <class C>
void SocketMessage::Describe(C& c) {
    c.NotScripted();
}

/// "DispatchMessage": passes (key, buffer) of its body to the Lua function Network.OnSocket. The host itself never
/// sends it.
class SocketCommand : public ControllerCommand {
  public:
    void Execute(const IMessage& message) override;
};

}  // namespace vantor
