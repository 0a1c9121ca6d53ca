#pragma once
// One asynchronous TCP connection to the game server. It owns the socket and the send and receive rings, keeps
// one send in flight while unsent bytes remain, and on every receive cuts the complete frames out of the received
// bytes and gives each body to its client session.
//
// Threads: the main thread calls SendRequest, Disconnect and ResetBufferSize; every socket operation and every
// completion runs on the pool, one at a time for a session. The send ring, shared by the two, is guarded by the
// send lock; everything else of the receiving side belongs to the pool alone.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/core/object.h"
#include "net/circular_buffer.h"
#include "net/frame_resolver.h"
#include "net/io_pool.h"
#include "net/packet_stream.h"

namespace Zub {

/// What the connection tells the one who hands its frames and state changes on. All three run on a pool thread,
/// return quickly and do not call back into the session.
class IClientSession {
  public:
    virtual ~IClientSession() = default;
    /// Takes copies of the bodies of a run of frames that lie one after the other in `run`, and returns how many it
    /// took. Fewer than given: no room now. The session keeps the rest, stops receiving, and goes on when told
    /// (TCPSession::ResumeReceive).
    virtual std::size_t OnRead(std::span<const std::uint8_t> run, std::span<const BodyAt> bodies) = 0;
    /// The frames of one read have been given: they go on together. False: no room now, as for OnRead; the bodies
    /// already taken wait with the client session.
    virtual bool OnReadEnd() = 0;
    /// The connection is up; receiving starts right after.
    virtual void OnConnected() = 0;
    /// The connection is lost; told once for each time it was up. Bodies taken and not yet passed on go now, or not
    /// at all.
    virtual void OnDisconnected() = 0;
};

/// Scripts see the class only as the argument of the network manager's connect handlers; they cannot make one.
class TCPSession : public engine::Object {
    VANTOR_CLASS(TCPSession, engine::Object, "Zub.TCPSession")

  public:
    enum class SESSION_STATE : std::int32_t { NONE = 0, CONNECTED = 1, DISCONNECTED = 2 };

    /// A session with rings sized by the current TCPCommon powers; the connector gives it its socket.
    static std::shared_ptr<TCPSession> Create(const std::shared_ptr<IoPool>& pool);
    ~TCPSession() override;
    TCPSession(const TCPSession&) = delete;
    TCPSession& operator=(const TCPSession&) = delete;

    /// The session never keeps its client session alive.
    void SetClientSession(std::weak_ptr<IClientSession> client);
    void SetProtocolResolver(std::shared_ptr<const IProtocolResolver> resolver);

    /// Main thread: queues the packet's first Size bytes as they stand; ignored unless connected.
    void SendRequest(const PacketStream& packet);
    /// Main thread: queues bytes as they stand; false (and an error log line) when the send ring cannot take them.
    bool SendBytes(std::span<const std::uint8_t> bytes);
    /// Closes the connection; its loss is then reported once through the client session.
    void Disconnect();
    /// New rings sized by the current TCPCommon powers. Bytes that wait in the old rings move over, so a live
    /// connection loses nothing; when they do not fit, the old ring stays (error log line).
    void ResetBufferSize();
    /// Nothing to do each frame: completions drive the session.
    void Update() {}
    /// Any thread: the client session has room again; cut the frames that wait, then receive again.
    void ResumeReceive();

    SESSION_STATE sessionState() const { return mSessionState.load(); }

  private:
    friend class TCPConnector;
    struct Io;  // the asio objects (net/tcp_session_io.h)

    /// Reads of what the socket already holds before the session waits for more.
    static constexpr int kReadsBeforeWait = 8;
    /// Frames cut before the client session is given them together.
    static constexpr std::size_t kRunFrames = 256;

    explicit TCPSession(std::shared_ptr<IoPool::Impl> pool);
    std::shared_ptr<TCPSession> Self() { return std::static_pointer_cast<TCPSession>(shared_from_this()); }

    // Pool thread, on the session's strand.
    void OnConnectCompleted();
    void OnConnect();
    void ReceiveRequest();
    void OnReceive(std::uint64_t generation, bool failed, std::size_t bytes);
    /// True when receiving goes on; false when the connection paused or closed.
    bool DrainReceived();
    bool CutFrames(IClientSession& client);
    /// Gives the client every complete frame at the start of `bytes`, adding the bytes they took to `consumed`,
    /// and sets needed_ for the rest. False: the connection was closed.
    bool CutFrom(std::span<const std::uint8_t> bytes, IClientSession& client, std::size_t& consumed);
    template <class Resolver>
    bool CutRuns(const Resolver& resolver, std::span<const std::uint8_t> bytes, IClientSession& client,
                 std::size_t& consumed);
    void SendFlush();
    void OnSend(std::uint64_t generation, bool failed, std::size_t bytes);
    void OnDisconnect();
    void CloseSocket();
    void Post(void (TCPSession::*step)());
    template <class F>
    void OnStrand(F&& step);

    std::shared_ptr<IoPool::Impl> pool_;  // declared first: the socket must go before the asio objects
    std::unique_ptr<Io> io_;
    std::atomic<SESSION_STATE> mSessionState{SESSION_STATE::NONE};

    std::mutex mSendingBufferLock;
    std::unique_ptr<CircularBuffer> mSendBuffer;  // under mSendingBufferLock

    // The strand's alone.
    std::unique_ptr<CircularBuffer> mReceiveBuffer;
    std::vector<std::uint8_t> mReadQueueBuffer;  // the frame being cut, copied out of the ring
    std::shared_ptr<const IProtocolResolver> mProtocolResolver;
    const BytesProtocolResolver* gameFrames_ = nullptr;  // mProtocolResolver, when it is the game's: called directly
    std::weak_ptr<IClientSession> mClientSession;
    std::uint64_t generation_ = 0;  // one per socket: completions of an earlier socket are ignored
    bool lossReported_ = true;      // the loss of the current socket was told (or it never connected)
    bool receiving_ = false;        // a receive is in flight
    bool paused_ = false;           // the client session had no room
    std::size_t needed_ = 1;        // stored bytes needed before the resolver is asked again
    std::size_t pendingBegin_ = 0;  // received bytes not yet in the ring: [pendingBegin_, pendingEnd_) of the
    std::size_t pendingEnd_ = 0;    // receive buffer
};

template <class C>
void TCPSession::Describe(C&) {}

}  // namespace Zub
