#include "net/lib_client.h"

namespace Zub {

LibClient& LibClient::getInstance() {
    static LibClient* instance = [] {
        auto* made = new LibClient();  // lives for the process, like the connections it may hold
        made->Reset();
        return made;
    }();
    return *instance;
}

LibClient::LibClient()
    : client_(NetworkClient::Create([this](NetworkEvent which) { Raise(which); },
                                    [](const std::function<void()>& fn) { fn(); })) {}

void LibClient::Raise(NetworkEvent which) {
    EventOf(*this, which)();
}

void LibClient::Update() {
    auto* queues = client_->StepState();
    if (!queues || !queues->HasReceivePacket()) return;
    if (auto packet = queues->PopReceivePacket()) OnReceive(std::move(packet));
}

void LibClient::OnReceive(std::shared_ptr<PacketStream> packet) {
    if (mReceiveEventCallback) mReceiveEventCallback(std::move(packet));
}

}  // namespace Zub
