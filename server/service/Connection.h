#pragma once

#include "protocol/ErrorCode.h"
#include "protocol/Frame.h"
#include "protocol/FrameBuffer.h"
#include "service/Participant.h"
#include "service/RateLimiter.h"
#include "service/Service.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace server {

// One client as the protocol sees it, whatever carries its bytes: cuts the stream into frames,
// checks each (hello first, the bank hash, the rate, that the client speaks only for itself) and
// turns it into a call on the lobby; sends the lobby's and the tournament's answers back.
class Connection : public Participant {
public:
    class Transport {
    public:
        virtual ~Transport() = default;
        // One whole frame. A transport that cannot take it (the client does not read) drops the
        // client itself.
        virtual void send(std::vector<uint8_t> frame) = 0;
        // Closes once what was sent is written.
        virtual void close() = 0;
    };

    // peer: how the log names the other end ("127.0.0.1:40112", "embedded").
    Connection(Service& service, Transport& transport, std::string peer);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Bytes from the client, in any pieces; frames are handled as they complete.
    void receive(const uint8_t* data, size_t size);
    // Sends REFUSED and closes; nothing more is read.
    void refuse(protocol::ErrorCode reason, const std::string& message);

    bool closing() const { return mClosing; }
    bool welcomed() const { return !mPlayerId.empty(); }
    // Between the tournament's start record and its end.
    bool inTournament() const { return mInTournament; }
    const std::string& playerId() const { return mPlayerId; }
    const std::string& closeReason() const { return mCloseReason; }
    const std::string& peer() const { return mPeer; }
    // For the read time-out: a frame begun and not finished, and since when.
    bool hasPartialFrame() const { return mFrames.hasPartialFrame(); }
    TimePoint partialSince() const { return mPartialSince; }
    TimePoint lastFrameAt() const { return mLastFrameAt; }
    // How the transport saw the end ("closed by the client", "dropped: ..."), unless refused.
    void noteEnd(const std::string& reason) {
        if (!mClosing && !reason.empty()) {
            mCloseReason = reason;
        }
    }
    // One line for the log when the connection ends.
    std::string summary() const;

    void tournamentStarted(const protocol::TournamentStart& start) override;
    void peerData(const protocol::PeerData& data) override;
    void tournamentEnded(const protocol::TournamentEnd& end) override;
    void opponentLeft(const protocol::OpponentLeft& left) override;
    void matchQueued(uint16_t botWaitSeconds) override;
    void matchCancelled() override;
    void requestRefused(const protocol::Error& error) override;

private:
    void handle(const protocol::FrameView& frame);
    void hello(const protocol::FrameView& frame);
    void request(const protocol::FrameView& frame);
    template <typename Message> bool decodeInto(const protocol::FrameView& frame, Message& message);
    void refuseRequest(protocol::ErrorCode code, protocol::MessageType requestType);
    void answer(const Refusal& refusal, protocol::MessageType requestType);
    bool ownId(const std::string& claimed, protocol::MessageType requestType);
    void rateLimited(protocol::MessageType requestType);

    Service& mService;
    Transport& mTransport;
    std::string mPeer;
    std::string mPlayerId;
    std::string mPlayerName;
    uint16_t mRevision = 1; // of the client's hello: what it can read
    protocol::FrameBuffer mFrames;
    RateLimiter mLimiter;
    TimePoint mOpenedAt;
    TimePoint mLastFrameAt;
    TimePoint mPartialSince{};
    TimePoint mLastRateError;
    TimePoint mLastRefusalLog;
    uint64_t mFramesIn = 0;
    uint64_t mDropped = 0;
    uint64_t mRefused = 0;
    uint64_t mUnloggedRefusals = 0;
    bool mClosing = false;
    bool mInTournament = false;
    std::string mCloseReason = "closed by the client";
    // Answers that come later (a leaderboard from Redis) find out whether the connection is still here.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace server
