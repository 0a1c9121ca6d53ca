// Game frames from a server that sends anything: the input crosses a loopback connection in pieces, through the
// connection's receive ring and frame cutting. The bodies that arrive must be exactly the frames of the input up to
// its first impossible length field.
#include <atomic>
#include <memory>

#include "engine/core/log.h"
#include "net/client_session.h"
#include "net/loopback_peer.h"
#include "net/tcp_connector.h"
#include "support/game_session.h"

namespace {

using nettest::Bytes;
using Zub::NETWORK_STATE;
using Zub::TCPCommon;

/// The bodies of the whole frames at the start of `stream`, up to the first length field with its top bit set.
std::vector<Bytes> Frames(std::span<const std::uint8_t> stream) {
    std::vector<Bytes> out;
    while (stream.size() >= 2) {
        const std::size_t length = (std::size_t{stream[0]} << 8) | stream[1];
        if (length > 0x7FFF || stream.size() < 2 + length) break;
        out.emplace_back(stream.begin() + 2, stream.begin() + 2 + static_cast<std::ptrdiff_t>(length));
        stream = stream.subspan(2 + length);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static nettest::LoopbackPeer* peer = [] {
        engine::GetLogger().SetEcho(false);
        return new nettest::LoopbackPeer();
    }();
    // The smallest ring, so that frames wrap around its end; the first byte chooses the receive size and the
    // second the size of the pieces sent.
    TCPCommon::RestoreDefaults();
    TCPCommon::Set(TCPCommon::Constant::RECV_BUFFERQUEUE_POWER, 16);
    TCPCommon::Set(TCPCommon::Constant::RECV_BUFFER_SIZE, 1 + data[0] * 128);
    const std::size_t piece = data[1] * 16 + 1;
    const std::span<const std::uint8_t> stream(data + 2, size - 2);

    std::shared_ptr<Zub::NetworkSyncQueue> queues;
    std::shared_ptr<Zub::ClientSession> client;
    Zub::TCPConnector connector;
    vantor::test::MakeSessionOnConnect(connector, queues, client);
    if (!connector.Connect("127.0.0.1", peer->port(), std::make_shared<Zub::BytesProtocolResolver>()) ||
        !peer->Accept() || !queues)
        __builtin_trap();
    for (std::size_t at = 0; at < stream.size(); at += piece)
        if (!peer->Send(stream.subspan(at, std::min(piece, stream.size() - at)))) break;
    peer->CloseClient();

    // Takes what arrives, as the frame step does, until the connection is reported lost.
    std::vector<Bytes> got;
    Zub::PacketStream packet(0x8000);
    bool lost = false;
    const auto take = [&] {
        while (queues->PopReceivePacket(packet)) {
            auto c = packet.Content();
            got.emplace_back(c.begin(), c.end());
        }
    };
    const bool ended = nettest::WaitUntil([&] {
        take();
        while (queues->HasNetworkStateEvent())
            if (auto s = queues->PopNetworkStateEvent(); s && *s == NETWORK_STATE::DISCONNECT) lost = true;
        // Frames cut before the loss was reported may have been queued after the first look.
        if (lost) take();
        return lost;
    });
    if (!ended) __builtin_trap();
    const auto expected = Frames(stream);
    if (got.size() != expected.size()) __builtin_trap();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != expected[i]) __builtin_trap();
    client->Disconnect();
    return 0;
}
