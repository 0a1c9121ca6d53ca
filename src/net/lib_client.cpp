#include "net/lib_client.h"

#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"

namespace Zub {

struct LibClient::Slot : engine::Service {
    explicit Slot(engine::Engine&) { client.Reset(); }
    LibClient client;
};

LibClient& LibClient::getInstance() {
    auto* e = engine::Engine::Current();
    if (!e) throw std::logic_error("Zub.LibClient: no engine is running");
    return e->Get<Slot>().client;
}

LibClient::LibClient() {
    // Events are raised on the reporting thread through copies that share the events' handler lists, so that a
    // completion that comes as the client goes touches nothing of it.
    auto events = std::make_shared<std::vector<engine::Event<>>>();
    for (auto which : kNetworkEvents) events->push_back(EventOf(*this, which));
    client_ = NetworkClient::Create([events = std::shared_ptr<const std::vector<engine::Event<>>>(events)](
                                        NetworkEvent which) { (*events)[static_cast<std::size_t>(which)](); },
                                    [](const std::function<void()>& fn) { fn(); });
}

LibClient::~LibClient() {
    client_->Reset();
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
