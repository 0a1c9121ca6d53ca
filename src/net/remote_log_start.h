/*
 * Both components forward to the RemoteLog they hold, taken from RemoteLog::Instance(), and shut
 * it down when they are destroyed. RemoteLogStart leaves the moment of connecting and both
 * callbacks to its user. RemoteLogAutoConnect sets the callbacks itself in Start and uses them to
 * drive its own retries.
 */
#pragma once
// Scene components that start the remote log: RemoteLogStart when asked, RemoteLogAutoConnect at once and again
// two seconds after every failure or loss, for as long as it exists.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "net/remote_log.h"

namespace vantor {

class RemoteLogStart : public engine::Component {
    VANTOR_CLASS(RemoteLogStart, engine::Component, "RemoteLogStart")

  public:
    RemoteLogStart() : log(RemoteLog::Instance()) {}
    // Shuts down the log itself, not just this component's use of it, so other holders of the same
    // object are affected too.
    void OnDestroy() override { Shutdown(); }

    // Passes host and port as they are now; a later change takes effect at the next call.
    void StartConnect() { log->Start(host, port); }
    void Shutdown() { log->Shutdown(); }
    std::int32_t getConnectState() const { return log->connectState(); }
    // The callback is stored in the log, not here: after `log` is replaced, the earlier callbacks
    // stay with the earlier object.
    void setConnectCallback(RemoteLog::OnConnectResult fn) { log->setConnectCallback(std::move(fn)); }
    void setDisconnectCallback(RemoteLog::OnDisconnect fn) { log->setDisconnectCallback(std::move(fn)); }

    std::shared_ptr<RemoteLog> log;
    std::string host = "127.0.0.1";
    std::int32_t port = 12584;
};

template <class C>
void RemoteLogStart::Describe(C& c) {
    c.Method("getConnectState", &RemoteLogStart::getConnectState);
    c.Method("StartConnect", &RemoteLogStart::StartConnect);
    c.Method("Shutdown", &RemoteLogStart::Shutdown);
    c.Property(
        "log", +[](RemoteLogStart& s) { return s.log; },
        +[](RemoteLogStart& s, std::shared_ptr<RemoteLog> l) {
            // A null log is ignored and the old one kept, since the methods here dereference `log`
            // without a check.
            if (l) s.log = std::move(l);
        });
    c.Field("host", &RemoteLogStart::host);
    c.Field("port", &RemoteLogStart::port);
    // Both callback properties go through whichever log the component holds at the time of access.
    c.Property(
        "connectCallback", +[](RemoteLogStart& s) { return s.log->connectCallback(); },
        +[](RemoteLogStart& s, RemoteLog::OnConnectResult fn) { s.log->setConnectCallback(std::move(fn)); });
    c.Property(
        "disconnectCallback", +[](RemoteLogStart& s) { return s.log->disconnectCallback(); },
        +[](RemoteLogStart& s, RemoteLog::OnDisconnect fn) { s.log->setDisconnectCallback(std::move(fn)); });
}

class RemoteLogAutoConnect : public engine::Component {
    VANTOR_CLASS(RemoteLogAutoConnect, engine::Component, "RemoteLogAutoConnect")

  public:
    /// The host is the setting "RemoteLogHost" when there is one, else this device.
    RemoteLogAutoConnect();
    void Start() override;
    void OnDestroy() override { Shutdown(); }

    // Returns before any connect is made: the routine first waits, then starts the log.
    void StartConnect() { StartRoutine(Connect()); }
    void Shutdown() { log->Shutdown(); }
    std::int32_t getConnectState() const { return log->connectState(); }

    std::shared_ptr<RemoteLog> log;
    // Has no initial value here because the constructor always assigns one.
    std::string host;
    std::int32_t port = 12584;

  private:
    engine::Routine Connect();
};

template <class C>
void RemoteLogAutoConnect::Describe(C& c) {
    c.Field("host", &RemoteLogAutoConnect::host).NotScripted();
    c.Field("port", &RemoteLogAutoConnect::port).NotScripted();
    c.NotScripted();
}

}  // namespace vantor
