#include "net/tcp_session.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "net/tcp_common.h"
#include "net/tcp_session_io.h"

namespace Zub {

using Constant = TCPCommon::Constant;

std::shared_ptr<TCPSession> TCPSession::Create(const std::shared_ptr<IoPool>& pool) {
    std::shared_ptr<TCPSession> session(new TCPSession(pool->impl()));
    pool->impl()->Register(session);
    return session;
}

TCPSession::TCPSession(std::shared_ptr<IoPool::Impl> pool)
    : pool_(std::move(pool)),
      io_(std::make_unique<Io>(pool_->context)),
      mSendBuffer(std::make_unique<CircularBuffer>(TCPCommon::Get(Constant::SEND_BUFFERQUEUE_POWER))),
      mReceiveBuffer(std::make_unique<CircularBuffer>(TCPCommon::Get(Constant::RECV_BUFFERQUEUE_POWER))),
      mReadQueueBuffer(BytesProtocolResolver::kLengthSize + BytesProtocolResolver::kMaxBody) {}

TCPSession::~TCPSession() = default;

template <class F>
void TCPSession::OnStrand(F&& step) {
    // Once the pool has shut down nothing runs on it, and a queued step would keep the session alive for ever:
    // with no pool thread left, the step runs here.
    if (pool_->context.stopped()) {
        step();
        return;
    }
    asio::dispatch(io_->strand, std::forward<F>(step));
}

void TCPSession::Post(void (TCPSession::*step)()) {
    OnStrand([self = Self(), step] { (self.get()->*step)(); });
}

void TCPSession::SetClientSession(std::weak_ptr<IClientSession> client) {
    OnStrand([self = Self(), client = std::move(client)]() mutable { self->mClientSession = std::move(client); });
}

void TCPSession::SetProtocolResolver(std::shared_ptr<const IProtocolResolver> resolver) {
    OnStrand([self = Self(), resolver = std::move(resolver)]() mutable {
        self->gameFrames_ = dynamic_cast<const BytesProtocolResolver*>(resolver.get());
        self->mProtocolResolver = std::move(resolver);
    });
}

// --- connecting (strand) ---

void TCPSession::OnConnectCompleted() {
    // The operation buffers are sized once, at the first connection; a reconnect keeps them.
    if (io_->receiveBuffer.empty()) {
        io_->receiveBuffer.resize(static_cast<std::size_t>(TCPCommon::Get(Constant::RECV_BUFFER_SIZE)));
        io_->sendBuffer.resize(static_cast<std::size_t>(TCPCommon::Get(Constant::SEND_BUFFER_SIZE)));
    }
    // A packet that the main thread queued just as the last connection was lost must not reach the new one (nor
    // leave the ring non-empty with no send in flight).
    {
        std::lock_guard lock(mSendingBufferLock);
        mSendBuffer->Clear();
    }
    mReceiveBuffer->Clear();
    // Reads that find nothing say so at once, rather than wait (see ReceiveRequest).
    asio::error_code ignored;
    io_->socket->non_blocking(true, ignored);
    ++generation_;
    receiving_ = false;
    paused_ = false;
    needed_ = 1;
    pendingBegin_ = pendingEnd_ = 0;
}

void TCPSession::OnConnect() {
    lossReported_ = false;
    mSessionState = SESSION_STATE::CONNECTED;
    if (auto client = mClientSession.lock()) client->OnConnected();
}

// --- receiving (strand) ---

void TCPSession::ReceiveRequest() {
    // A Disconnect between two receives ends here, and still reports the loss.
    if (mSessionState != SESSION_STATE::CONNECTED || !io_->socket || !io_->socket->is_open()) {
        OnDisconnect();
        return;
    }
    // What the socket holds already is taken at once: a wait costs a trip through the pool's threads, and for a
    // server that sends many small frames those trips would be most of the cost. A few reads, then a wait, so
    // that other connections get their turn.
    for (int read = 0; read < kReadsBeforeWait; ++read) {
        asio::error_code ec;
        const std::size_t bytes = io_->socket->read_some(asio::buffer(io_->receiveBuffer), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) break;
        if (ec || bytes == 0) {
            OnDisconnect();
            return;
        }
        pendingBegin_ = 0;
        pendingEnd_ = bytes;
        if (!DrainReceived()) return;
    }
    receiving_ = true;
    io_->socket->async_read_some(asio::buffer(io_->receiveBuffer),
                                 asio::bind_executor(io_->strand, [self = Self(), generation = generation_](
                                                                      const asio::error_code& ec, std::size_t bytes) {
                                     self->OnReceive(generation, static_cast<bool>(ec), bytes);
                                 }));
}

void TCPSession::OnReceive(std::uint64_t generation, bool failed, std::size_t bytes) {
    if (generation != generation_) return;  // the last word of an earlier socket
    receiving_ = false;
    if (failed || bytes == 0) {
        OnDisconnect();
        return;
    }
    pendingBegin_ = 0;
    pendingEnd_ = bytes;
    if (DrainReceived()) ReceiveRequest();
}

bool TCPSession::DrainReceived() {
    // No byte is lost whatever the sizes of the receive buffer and the ring: what cannot be cut where it was
    // received goes into the ring, as far as it has room, and cutting frames makes more room.
    auto client = mClientSession.lock();
    IClientSession* const cutter = client && mProtocolResolver ? client.get() : nullptr;  // else the bytes wait
    if (cutter && static_cast<std::size_t>(mReceiveBuffer->GetStoredSize()) >= needed_) {
        if (!CutFrames(*cutter) || paused_) return false;  // what waited while receiving was paused
    }
    while (pendingBegin_ < pendingEnd_) {
        if (cutter && mReceiveBuffer->GetStoredSize() == 0) {
            // Nothing waits in the ring: the frames are cut where they were received, and most bytes are copied
            // once, into the hand-off.
            std::size_t consumed = 0;
            const auto pending = std::span(io_->receiveBuffer).subspan(pendingBegin_, pendingEnd_ - pendingBegin_);
            if (!CutFrom(pending, *cutter, consumed)) return false;
            pendingBegin_ += consumed;
            if (paused_) return false;
            if (pendingBegin_ == pendingEnd_) break;
        }
        // A frame begun in the ring takes only the bytes it still needs, so that what follows it can be cut where
        // it lies.
        const auto stored = static_cast<std::size_t>(mReceiveBuffer->GetStoredSize());
        std::size_t n = std::min(pendingEnd_ - pendingBegin_, static_cast<std::size_t>(mReceiveBuffer->FreeSize()));
        if (cutter && stored < needed_) n = std::min(n, needed_ - stored);
        mReceiveBuffer->Write(std::span(io_->receiveBuffer).subspan(pendingBegin_, n));
        pendingBegin_ += n;
        if (cutter && (!CutFrames(*cutter) || paused_)) return false;
        if (pendingBegin_ < pendingEnd_ && mReceiveBuffer->FreeSize() == 0) {
            engine::LogWarning("game connection: the receive ring is full and holds no whole frame; closing");
            OnDisconnect();
            return false;
        }
    }
    // The frames of this read go on together; a refusal pauses, as a refused frame does.
    if (cutter && !cutter->OnReadEnd()) {
        paused_ = true;
        return false;
    }
    return true;
}

bool TCPSession::CutFrames(IClientSession& client) {
    for (;;) {
        const auto stored = static_cast<std::size_t>(mReceiveBuffer->GetStoredSize());
        // Ask the resolver only once enough bytes are stored: a frame that arrives a byte at a time costs time in
        // proportion to its length.
        if (stored < needed_) return true;
        if (needed_ >= static_cast<std::size_t>(mReceiveBuffer->Capacity())) {
            engine::LogWarning("game connection: a frame of {} bytes cannot fit the receive ring; closing", needed_);
            OnDisconnect();
            return false;
        }
        // One copy of the oldest stored bytes (as many as the read buffer holds, and at least the frame in
        // question), cut frame by frame; the cut frames then leave the ring together.
        const std::size_t take = std::max(needed_, std::min(stored, mReadQueueBuffer.size()));
        if (mReadQueueBuffer.size() < take) mReadQueueBuffer.resize(take);
        const auto view = std::span(mReadQueueBuffer).first(take);
        mReceiveBuffer->Peek(view);
        std::size_t consumed = 0;
        if (!CutFrom(view, client, consumed)) return false;
        mReceiveBuffer->Remove(static_cast<std::int32_t>(consumed));
        if (paused_) return true;
    }
}

bool TCPSession::CutFrom(std::span<const std::uint8_t> bytes, IClientSession& client, std::size_t& consumed) {
    if (gameFrames_) return CutRuns(*gameFrames_, bytes, client, consumed);
    return CutRuns(*mProtocolResolver, bytes, client, consumed);
}

template <class Resolver>
bool TCPSession::CutRuns(const Resolver& resolver, std::span<const std::uint8_t> bytes, IClientSession& client,
                         std::size_t& consumed) {
    // Frames are cut a run at a time and given together: per frame there is only the cut itself.
    std::array<BodyAt, kRunFrames> bodies;
    std::array<std::size_t, kRunFrames> ends;  // where each frame of the run ends, from the run's start
    for (;;) {
        const auto run = bytes.subspan(consumed);
        std::size_t n = 0, at = 0;
        FrameCut::Status stop = FrameCut::Status::Complete;
        while (n < kRunFrames && at < run.size()) {
            const FrameCut cut = resolver.PacketProtocolResolve(run.subspan(at));
            if (cut.status == FrameCut::Status::Incomplete) needed_ = std::max(cut.frameSize, run.size() - at + 1);
            if (cut.status != FrameCut::Status::Complete) {
                stop = cut.status;
                break;
            }
            bodies[n] = {static_cast<std::uint32_t>(at + cut.bodyOffset), static_cast<std::uint32_t>(cut.bodySize)};
            at += cut.frameSize;
            ends[n++] = at;
        }
        if (at == run.size()) needed_ = 1;
        const std::size_t taken = n > 0 ? client.OnRead(run.first(at), std::span(bodies).first(n)) : 0;
        if (taken < n) {
            consumed += taken > 0 ? ends[taken - 1] : 0;
            needed_ = 1;
            paused_ = true;
            return true;
        }
        consumed += at;
        if (stop == FrameCut::Status::Invalid) {
            engine::LogWarning("game connection: the server sent a frame length outside the frame format; closing");
            OnDisconnect();
            return false;
        }
        if (n < kRunFrames || consumed == bytes.size()) return true;
    }
}

void TCPSession::ResumeReceive() {
    OnStrand([self = Self()] {
        if (!self->paused_ || self->mSessionState != SESSION_STATE::CONNECTED) return;
        self->paused_ = false;
        if (self->DrainReceived()) self->ReceiveRequest();
    });
}

// --- sending ---

void TCPSession::SendRequest(const PacketStream& packet) {
    if (mSessionState != SESSION_STATE::CONNECTED || packet.Size() <= 0) return;
    if (static_cast<std::size_t>(packet.Size()) > packet.Buffer().size()) {
        engine::LogError("game connection: a packet's Size {} passes its array of {} bytes; not sent", packet.Size(),
                         packet.Buffer().size());
        return;
    }
    SendBytes(packet.Buffer().first(static_cast<std::size_t>(packet.Size())));
}

bool TCPSession::SendBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return true;
    std::unique_lock lock(mSendingBufferLock);
    const auto stored = mSendBuffer->GetStoredSize();
    if (!mSendBuffer->Write(bytes)) {
        const auto free = mSendBuffer->FreeSize();
        lock.unlock();
        engine::LogError("game connection: the send ring cannot take {} bytes ({} free); packet dropped", bytes.size(),
                         free);
        return false;
    }
    lock.unlock();
    // An empty ring means no send in flight: this packet starts one.
    if (stored == 0) Post(&TCPSession::SendFlush);
    return true;
}

void TCPSession::SendFlush() {
    if (mSessionState != SESSION_STATE::CONNECTED || !io_->socket || !io_->socket->is_open()) return;
    std::size_t bytes;
    {
        std::lock_guard lock(mSendingBufferLock);
        bytes = std::min(io_->sendBuffer.size(), static_cast<std::size_t>(mSendBuffer->GetStoredSize()));
        mSendBuffer->Peek(std::span(io_->sendBuffer).first(bytes));
    }
    if (bytes == 0) return;
    io_->socket->async_write_some(asio::buffer(io_->sendBuffer.data(), bytes),
                                  asio::bind_executor(io_->strand, [self = Self(), generation = generation_](
                                                                       const asio::error_code& ec, std::size_t sent) {
                                      self->OnSend(generation, static_cast<bool>(ec), sent);
                                  }));
}

void TCPSession::OnSend(std::uint64_t generation, bool failed, std::size_t bytes) {
    if (generation != generation_) return;
    // A failed send is a lost connection: left alone, it would stay "connected" and send nothing.
    if (failed || bytes == 0) {
        OnDisconnect();
        return;
    }
    std::int32_t remaining;
    {
        std::lock_guard lock(mSendingBufferLock);
        const auto sent = static_cast<std::int32_t>(bytes);
        if (mSendBuffer->GetStoredSize() >= sent) mSendBuffer->Remove(sent);
        remaining = mSendBuffer->GetStoredSize();
    }
    if (remaining > 0) SendFlush();
}

// --- closing ---

void TCPSession::Disconnect() {
    mSessionState = SESSION_STATE::DISCONNECTED;
    OnStrand([self = Self()] {
        self->CloseSocket();
        // With a receive in flight, its completion reports the loss; without one (paused, or between two
        // receives) nothing else would.
        if (!self->receiving_) self->OnDisconnect();
    });
}

void TCPSession::CloseSocket() {
    if (!io_->socket) return;
    asio::error_code ignored;
    io_->socket->shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    io_->socket->close(ignored);
    io_->socket.reset();
}

void TCPSession::OnDisconnect() {
    if (lossReported_) return;
    lossReported_ = true;
    mSessionState = SESSION_STATE::DISCONNECTED;
    {
        std::lock_guard lock(mSendingBufferLock);
        mSendBuffer->Clear();
    }
    mReceiveBuffer->Clear();
    needed_ = 1;
    paused_ = false;
    pendingBegin_ = pendingEnd_ = 0;
    CloseSocket();
    if (auto client = mClientSession.lock()) client->OnDisconnected();
}

void TCPSession::ResetBufferSize() {
    const auto sendPower = TCPCommon::Get(Constant::SEND_BUFFERQUEUE_POWER);
    const auto receivePower = TCPCommon::Get(Constant::RECV_BUFFERQUEUE_POWER);
    {
        std::unique_lock lock(mSendingBufferLock);
        auto fresh = std::make_unique<CircularBuffer>(sendPower);
        std::vector<std::uint8_t> waiting(static_cast<std::size_t>(mSendBuffer->GetStoredSize()));
        mSendBuffer->Peek(waiting);
        if (fresh->Write(waiting)) {
            mSendBuffer = std::move(fresh);
        } else {
            lock.unlock();
            engine::LogError("game connection: {} unsent bytes do not fit a send ring of 2^{}; ring kept",
                             waiting.size(), sendPower);
        }
    }
    OnStrand([self = Self(), receivePower] {
        auto fresh = std::make_unique<CircularBuffer>(receivePower);
        std::vector<std::uint8_t> waiting(static_cast<std::size_t>(self->mReceiveBuffer->GetStoredSize()));
        self->mReceiveBuffer->Peek(waiting);
        if (fresh->Write(waiting)) {
            self->mReceiveBuffer = std::move(fresh);
        } else {
            engine::LogError("game connection: {} received bytes do not fit a receive ring of 2^{}; ring kept",
                             waiting.size(), receivePower);
        }
    });
}

}  // namespace Zub
