#include "app/ClientSession.h"

#include "app/Metrics.h"
#include "app/SessionRegistry.h"
#include "service/Log.h"

namespace server {

namespace {

// A refused client that does not take its answer within this time is cut off.
constexpr auto CLOSE_GRACE = std::chrono::seconds(5);

Duration seconds(double s) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}

bool isPeerData(const std::vector<uint8_t>& frame) {
    return frame.size() >= protocol::FRAME_HEADER_SIZE &&
           (frame[5] | (frame[6] << 8)) == static_cast<int>(protocol::MessageType::PEER_DATA);
}

} // namespace

ClientSession::ClientSession(SessionRegistry& registry, uint64_t id, TransportKind kind, std::string peer)
    : mRegistry(registry),
      mConnection(std::make_unique<Connection>(registry.service(), *this, std::move(peer))), mId(id),
      mKind(kind), mOpenedAt(registry.service().timers().now()) {}

ClientSession::~ClientSession() = default;

void ClientSession::deliver(const uint8_t* data, size_t size) {
    mRegistry.setHandlingSince(Clock::now());
    mConnection->receive(data, size);
    mRegistry.setHandlingSince(TimePoint{});
}

void ClientSession::noteQueued(const std::vector<uint8_t>& frame) {
    const TimePoint readAt = mRegistry.handlingSince();
    if (mRelayQueuedAt == TimePoint{} && readAt != TimePoint{} && isPeerData(frame)) {
        mRelayQueuedAt = readAt;
    }
}

void ClientSession::noteWriteStarted() {
    mRelayWritingAt = mRelayQueuedAt;
    mRelayQueuedAt = TimePoint{};
}

void ClientSession::noteWriteDone() {
    if (mRelayWritingAt != TimePoint{}) {
        mRegistry.metrics().observeRelay(Clock::now() - mRelayWritingAt);
        mRelayWritingAt = TimePoint{};
    }
}

bool ClientSession::beginClose() {
    if (mCloseWhenFlushed || mFinished) {
        return false;
    }
    mCloseWhenFlushed = true;
    mClosingSince = mRegistry.service().timers().now();
    return true;
}

void ClientSession::sweep(TimePoint now) {
    if (mFinished) {
        return;
    }
    const ServerOptions& options = mRegistry.options();
    if (mCloseWhenFlushed) {
        if (now - mClosingSince > CLOSE_GRACE) {
            abort(mConnection->closeReason() + "; answer not taken");
        }
        return;
    }
    if (handshaking()) {
        if (now - mOpenedAt > seconds(options.readTimeoutSeconds)) {
            mRegistry.service().stats().refused(protocol::ErrorCode::READ_TIMEOUT);
            abort("handshake not finished in time");
        }
        return;
    }
    if (mConnection->hasPartialFrame() &&
        now - mConnection->partialSince() > seconds(options.readTimeoutSeconds)) {
        mConnection->refuse(protocol::ErrorCode::READ_TIMEOUT, "frame not finished in time");
    } else if (now - mConnection->lastFrameAt() > seconds(options.idleTimeoutSeconds)) {
        mConnection->refuse(protocol::ErrorCode::IDLE_TIMEOUT, "nothing received in time");
    } else if (mRegistry.draining() && !mConnection->inTournament()) {
        // Free to play on another process of the service; a player in a tournament ends it here.
        mConnection->refuse(protocol::ErrorCode::SHUTTING_DOWN, "the server is stopping");
    }
}

void ClientSession::abort(const std::string& reason) {
    if (mFinished) {
        return;
    }
    if (mAbortReason.empty()) {
        mAbortReason = reason;
    }
    asio::error_code ignored;
    socket().cancel(ignored);
    asio::post(mRegistry.io(), [self = shared_from_this()] { self->finish(); });
}

void ClientSession::finish() {
    if (mFinished) {
        return;
    }
    mFinished = true;
    asio::error_code ignored;
    socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket().close(ignored);
    dropOutput();
    if (!mAbortReason.empty()) {
        mConnection->noteEnd(mAbortReason);
    }
    Log::write(LogLevel::DEBUG, mConnection->summary());
    mConnection.reset(); // leaves the lobby and its tournament
    mRegistry.sessionEnded(mId);
}

} // namespace server
