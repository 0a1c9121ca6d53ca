/*
 * Keeps the remote log connected: a failed connect and a lost connection both lead back to
 * StartConnect, whose routine waits before it tries.
 */
#include "net/remote_log_start.h"

#include "common/settings.h"

namespace vantor {

RemoteLogAutoConnect::RemoteLogAutoConnect() : log(RemoteLog::Instance()) {
    auto* e = engine::Engine::Current();
    std::optional<std::string> setting;
    if (e) setting = Settings::Current().Text("RemoteLogHost");
    host = setting.value_or("127.0.0.1");
}

void RemoteLogAutoConnect::Start() {
    log = RemoteLog::Instance();
    engine::Ref<RemoteLogAutoConnect> self(this);
    log->setConnectCallback([self](bool connected) {
        // A successful connect needs no further step; only a failure schedules another attempt.
        if (connected || !self) return;
        engine::LogWarning("reconnect the log server");
        self->StartConnect();
    });
    log->setDisconnectCallback([self] {
        if (!self) return;
        engine::LogWarning("disconnect log server, start reconnect");
        self->StartConnect();
    });
    StartConnect();
}

// host and port are read after the wait, so a change made during it still counts.
engine::Routine RemoteLogAutoConnect::Connect() {
    co_await engine::Seconds(2);
    co_await engine::EndOfFrame();
    engine::LogWarning(">>>>>>>>>>>>>>>>>>>>>>>>reconnect the log server");
    log->Start(host, port);
}

}  // namespace vantor
