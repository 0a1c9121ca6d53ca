/*
 * Once a frame, Update steps the state machine and, if a received body is waiting, copies it into
 * a stream that is made once and filled again for each packet, then calls the script callback with
 * it. Connection events take another path: the state machine may raise them from any thread, and
 * each is queued to run on the main thread. The lifecycle calls go out by name to the Lua side's
 * Network.
 */
#include "net/network_manager.h"

#include <stdexcept>

#include "common/loom.h"
#include "common/util.h"
#include "net/io_pool.h"

namespace vantor {

NetworkManager::NetworkManager() {
    // Each queued action raises the handlers present when it runs: these copies share their handler lists with
    // the events, and only the main thread touches them.
    auto events = std::make_shared<std::vector<engine::Event<>>>();
    // An event's position in this vector must equal its enumerator's value, so kNetworkEvents has
    // to keep the enum's order: ConnectComplete is 2 and finds the third entry.
    for (auto which : Zub::kNetworkEvents) events->push_back(Zub::EventOf(*this, which));
    auto raise = [events = std::shared_ptr<const std::vector<engine::Event<>>>(events)](Zub::NetworkEvent which) {
        Loom::QueueOnMainThread([events, which] { (*events)[static_cast<std::size_t>(which)](); });
    };
    client_ = Zub::NetworkClient::Create(std::move(raise),
                                         [](std::function<void()> fn) { Loom::QueueOnMainThread(std::move(fn)); });
}

void NetworkManager::Update() {
    auto* queues = client_->StepState();
    if (!queues) return;
    if (!clientReceivePacketStream) clientReceivePacketStream = std::make_shared<Zub::PacketStream>(kReceiveStreamSize);
    if (queues->HasReceivePacket() && queues->PopReceivePacket(*clientReceivePacketStream))
        OnReceive(clientReceivePacketStream);
}

void NetworkManager::OnDestroy() {
    client_->Reset();
    // Reset comes first, so the connection is told to close before the pool is shut down.
    Zub::IoPool::ShutdownShared(engine());
}

void NetworkManager::OnInit() {
    Util::CallMethod("Network", "Start");
}

void NetworkManager::Unload() {
    Util::CallMethod("Network", "Unload");
}

std::optional<std::vector<script::Value>> NetworkManager::CallMethod(const std::string& func,
                                                                     const script::VarArgs& args) {
    return Util::CallMethod("Network", func, args.values);
}

void NetworkManager::OnConnnectComplete(const std::shared_ptr<Zub::TCPSession>& session) {
    if (!session) throw std::invalid_argument("no connection to take");
    client_->OnConnnectComplete(session);
}

void NetworkManager::OnReceive(const std::shared_ptr<Zub::PacketStream>& packet) {
    if (mReceiveEventCallback) mReceiveEventCallback.Call(packet);
}

}  // namespace vantor
