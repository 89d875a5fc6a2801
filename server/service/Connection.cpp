/*
 * Speaks the protocol with one client, whatever transport carries the bytes. receive cuts the
 * stream into frames, handle applies the rate limit and demands a hello first, and request passes
 * a welcomed player's messages to the lobby or the leaderboards. Faults come in two grades: refuse
 * sends a final message and closes the connection, while refuseRequest answers with an error and
 * lets it go on. Once mClosing is set, incoming bytes are ignored. In the other direction the
 * lobby calls the methods at the end, which encode its events for this client.
 */
#include "service/Connection.h"

#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/Limits.h"
#include "protocol/ServerMessages.h"
#include "service/Log.h"

namespace server {

using protocol::ErrorCode;
using protocol::MessageType;

namespace {

// The least time between two log lines of the same kind for one connection, so that a noisy client
// cannot flood the log.
constexpr auto LOG_INTERVAL = std::chrono::seconds(1);

// 1 to 32 bytes of UTF-8 (no overlong forms, no surrogates) without control characters.
bool isGoodPlayerName(const std::string& name) {
    if (name.empty() || name.size() > protocol::MAX_PLAYER_NAME) {
        return false;
    }
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<uint8_t>(name[i]);
        if (lead < 0x80) {
            if (lead < 0x20 || lead == 0x7f) {
                return false;
            }
            ++i;
            continue;
        }
        // Takes the sequence length from the first byte. 0x80 to 0xbf are continuation bytes, and
        // 0xc0 and 0xc1 could only begin overlong forms, so these give 0 and are refused.
        const size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
        // The length is checked against the end of the name before the loop below reads the
        // continuation bytes.
        if (length == 0 || lead > 0xf4 || i + length > name.size()) {
            return false;
        }
        // The mask keeps the payload bits of the first byte: 0x1f, 0x0f or 0x07 for two, three or
        // four bytes. For c3 a9 that is 3, then (3 << 6) | 0x29 = 0xe9.
        uint32_t code = lead & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(name[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3f);
        }
        // The smallest code that needs this many bytes. e0 80 80 decodes to 0, which is below
        // 0x800, and is refused as overlong. The last range tested below, 0x80 to 0x9f, holds the
        // control characters outside ASCII.
        const uint32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
            (code >= 0x80 && code < 0xa0)) {
            return false;
        }
        i += length;
    }
    return true;
}

ErrorCode codeFor(protocol::DecodeError error) {
    switch (error) {
    case protocol::DecodeError::BAD_VERSION:
        return ErrorCode::UNSUPPORTED_VERSION;
    case protocol::DecodeError::FRAME_TOO_LARGE:
        return ErrorCode::FRAME_TOO_LARGE;
    default:
        return ErrorCode::MALFORMED_FRAME;
    }
}

std::string shortHash(const protocol::Sha256Digest& digest) {
    // Twelve hexadecimal digits, the first six bytes, are enough to tell two hashes apart in a
    // message.
    return protocol::Sha256::toHex(digest).substr(0, 12);
}

} // namespace

// The two log times start one interval in the past, so the first rate error and the first refusal
// are reported at once.
Connection::Connection(Service& service, Transport& transport, std::string peer)
    : mService(service), mTransport(transport), mPeer(std::move(peer)), mFrames(service.config().maxFrame),
      mLimiter(service.config().messageRate, service.config().messageBurst, service.timers().now()),
      mOpenedAt(service.timers().now()), mLastFrameAt(mOpenedAt), mLastRateError(mOpenedAt - LOG_INTERVAL),
      mLastRefusalLog(mOpenedAt - LOG_INTERVAL) {}

Connection::~Connection() {
    *mAlive = false;
    // Only a welcomed player has an id the lobby can know, so only then is there anything to
    // leave. The alive flag is cleared first, for leaderboard answers that arrive later.
    if (welcomed()) {
        mService.lobby().leave(mPlayerId);
    }
}

std::string Connection::summary() const {
    const auto seconds = std::chrono::duration<double>(mService.timers().now() - mOpenedAt).count();
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.1f", seconds);
    std::string line = "connection " + mPeer;
    if (welcomed()) {
        line += " player " + mPlayerId + " '" + mPlayerName + "'";
    }
    line += ": " + mCloseReason + " after " + duration + " s, " + std::to_string(mFramesIn) + " frames";
    if (mDropped > 0) {
        line += ", " + std::to_string(mDropped) + " over the rate";
    }
    if (mRefused > 0) {
        line += ", " + std::to_string(mRefused) + " refused";
    }
    return line;
}

void Connection::receive(const uint8_t* data, size_t size) {
    if (mClosing) {
        return;
    }
    // Decides whether the unfinished frame is a new one. If a frame trickles in over three chunks,
    // the first sets mPartialSince and the second, with wasPartial true and nothing handled,
    // leaves it. If a chunk completes one frame and begins another, handled is 1 and the time
    // starts afresh.
    const bool wasPartial = mFrames.hasPartialFrame();
    size_t handled = 0;
    const protocol::DecodeError error = mFrames.feed(data, size, [&](const protocol::FrameView& frame) {
        ++handled;
        handle(frame);
        // Returning false stops the feed, so frames that came in the same chunk after a refusal
        // are not handled.
        return !mClosing;
    });
    if (error != protocol::DecodeError::NONE) {
        refuse(codeFor(error), protocol::describe(error));
        return;
    }
    // The read time-out counts from the first byte of the frame still unfinished.
    if (mFrames.hasPartialFrame() && (!wasPartial || handled > 0)) {
        mPartialSince = mService.timers().now();
    }
}

// Ends the connection. mClosing is set before anything is sent, so a second fault found on the way
// out returns at once and the client gets a single Refused message. The message is sent before
// close, so that it is queued ahead of the end.
void Connection::refuse(ErrorCode reason, const std::string& message) {
    if (mClosing) {
        return;
    }
    mClosing = true;
    mService.stats().refused(reason);
    mCloseReason = std::string("refused: ") + protocol::describe(reason) + " (" + message + ")";
    mTransport.send(protocol::encode(protocol::Refused{reason, message}));
    mTransport.close();
}

void Connection::handle(const protocol::FrameView& frame) {
    ++mFramesIn;
    const TimePoint now = mService.timers().now();
    // Noted before the rate check, so dropped frames count as frames received and as signs of
    // life.
    mLastFrameAt = now;
    // Comes before the look at the type, so hellos and pings use up the allowance as well.
    if (!mLimiter.take(now)) {
        rateLimited(frame.type);
        return;
    }
    if (frame.type == MessageType::HELLO) {
        hello(frame);
    } else if (!welcomed()) {
        refuse(ErrorCode::HELLO_REQUIRED, "send a hello first");
    } else {
        request(frame);
    }
}

// Each dropped frame is counted, but the log line and the error to the client come at most once
// per second: 50 frames dropped within one second give a count of 50 and one error. Answering them
// all would make the server send as much as the flood brings in.
void Connection::rateLimited(MessageType requestType) {
    ++mDropped;
    mService.stats().refused(ErrorCode::RATE_LIMITED);
    const TimePoint now = mService.timers().now();
    if (now - mLastRateError >= LOG_INTERVAL) {
        mLastRateError = now;
        Log::write(LogLevel::WARN, "connection " + mPeer + ": over the message rate, " +
                                       std::to_string(mDropped) + " frames dropped so far");
        mTransport.send(protocol::encode(
            protocol::Error{ErrorCode::RATE_LIMITED, requestType, "too many messages; some were dropped"}));
    }
}

// On failure the connection has already been refused and message is left as it was, so callers
// just return.
template <typename Message> bool Connection::decodeInto(const protocol::FrameView& frame, Message& message) {
    auto decoded = protocol::decode<Message>(frame);
    if (!decoded.ok()) {
        refuse(ErrorCode::MALFORMED_FRAME,
               std::string(protocol::describe(frame.type)) + ": " + protocol::describe(decoded.error));
        return false;
    }
    message = std::move(decoded.message);
    return true;
}

void Connection::hello(const protocol::FrameView& frame) {
    protocol::Hello hello;
    if (!decodeInto(frame, hello)) {
        return;
    }
    // A repeated hello is an error but not a fatal one: the player keeps the id and name of the
    // first. This is tested before draining, so a player already in a match is not cut off for it
    // while the server stops.
    if (welcomed()) {
        refuseRequest(ErrorCode::DUPLICATE_HELLO, MessageType::HELLO);
        return;
    }
    if (mService.draining()) {
        refuse(ErrorCode::SHUTTING_DOWN, "the server is stopping; it takes no new players");
        return;
    }
    if (!isGoodPlayerName(hello.playerName)) {
        refuse(ErrorCode::BAD_PLAYER_NAME,
               "a player name is 1 to 32 bytes of UTF-8 without control characters");
        return;
    }
    // Checked at the hello, before the player can be matched, since opponents need the same word
    // banks.
    if (hello.bankHash != mService.config().bankHash) {
        refuse(ErrorCode::BANK_MISMATCH,
               "this game's word database (" + shortHash(hello.bankHash) + ") differs from the server's (" +
                   shortHash(mService.config().bankHash) + "); both players must have the same game version");
        return;
    }
    // The name and revision are stored only after the checks above have passed.
    mPlayerId = mService.newPlayerId();
    mPlayerName = hello.playerName;
    mRevision = hello.revision;
    Log::write(LogLevel::DEBUG, "connection " + mPeer + ": welcome " + mPlayerId + " '" + mPlayerName +
                                    "', client " + hello.clientVersion);
    mTransport.send(protocol::encode(protocol::Welcome{mPlayerId, mService.config().serverVersion}));
}

// Compares the id a message claims with the one given in the welcome. A mismatch fails that
// request alone, and the lobby is then not called.
bool Connection::ownId(const std::string& claimed, MessageType requestType) {
    if (claimed == mPlayerId) {
        return true;
    }
    refuseRequest(ErrorCode::FORGED_SENDER, requestType);
    return false;
}

// Handles a welcomed player's frame. Each case decodes first; if that fails, decodeInto has
// already refused the connection and the case does nothing more. The lobby is given mPlayerId, not
// the id from the message.
void Connection::request(const protocol::FrameView& frame) {
    Lobby& lobby = mService.lobby();
    switch (frame.type) {
    case MessageType::FIND_MATCH:
        // Refuses the whole connection, not just the request, as a player without a match has
        // nothing to wait for on a stopping server. Other requests go on, so running tournaments
        // can finish.
        if (mService.draining()) {
            refuse(ErrorCode::SHUTTING_DOWN, "the server is stopping; it starts no new matches");
        } else if (protocol::FindMatch message; decodeInto(frame, message)) {
            answer(lobby.findMatch(protocol::PlayerInfo{mPlayerName, mPlayerId, "", false}, *this),
                   frame.type);
        }
        return;
    case MessageType::CANCEL_MATCH:
        if (protocol::CancelMatch message; decodeInto(frame, message)) {
            answer(lobby.cancel(mPlayerId), frame.type);
        }
        return;
    case MessageType::SEND_PEER_DATA:
        if (protocol::SendPeerData message;
            decodeInto(frame, message) && ownId(message.senderId, frame.type)) {
            const Refusal refusal = lobby.relay(mPlayerId, message.tournamentId, message.data);
            // A set Refusal means no, so !refusal adds 1 for a relayed message and 0 for a refused
            // one.
            mService.stats().messagesRelayed += !refusal;
            answer(refusal, frame.type);
        }
        return;
    case MessageType::REPORT_SCORE:
        if (protocol::ReportScore message;
            decodeInto(frame, message) && ownId(message.playerId, frame.type)) {
            answer(lobby.reportScore(mPlayerId, message.tournamentId, message.score), frame.type);
        }
        return;
    case MessageType::FORFEIT:
        if (protocol::Forfeit message; decodeInto(frame, message) && ownId(message.playerId, frame.type)) {
            answer(lobby.forfeit(mPlayerId, message.tournamentId), frame.type);
        }
        return;
    case MessageType::SUBMIT_LEADERBOARD_SCORE:
        if (protocol::SubmitLeaderboardScore message; decodeInto(frame, message)) {
            const auto board = mService.config().leaderboards.find(message.leaderboard);
            if (board == mService.config().leaderboards.end()) {
                refuseRequest(ErrorCode::BAD_LEADERBOARD, frame.type);
            } else if (message.score < 0 || message.score > board->second) {
                refuseRequest(ErrorCode::IMPLAUSIBLE_SCORE, frame.type);
            } else {
                mService.leaderboards().submit(message.leaderboard, mPlayerName, message.score);
            }
        }
        return;
    case MessageType::QUERY_LEADERBOARD:
        if (protocol::QueryLeaderboard message; decodeInto(frame, message)) {
            if (mService.config().leaderboards.count(message.leaderboard) == 0) {
                refuseRequest(ErrorCode::BAD_LEADERBOARD, frame.type);
            } else {
                // The answer may come after this object is gone. The lambda therefore holds its
                // own copy of mAlive, which the destructor sets to false, and must test it before
                // it touches mClosing or any other member.
                mService.leaderboards().top(message.leaderboard, [this, alive = mAlive,
                                                                  board = message.leaderboard](
                                                                     Leaderboards::Top top) {
                    if (*alive && !mClosing) {
                        mTransport.send(protocol::encode(protocol::LeaderboardTop{board, std::move(top)}));
                    }
                });
            }
        }
        return;
    case MessageType::PING:
        if (protocol::Ping message; decodeInto(frame, message)) {
            // Returns the client's token unchanged, so that the client can match the pong to its
            // ping.
            mTransport.send(protocol::encode(protocol::Pong{message.token}));
        }
        return;
    default:
        // Also catches message types that only the server sends; the connection stays open.
        refuseRequest(ErrorCode::UNEXPECTED_MESSAGE, frame.type);
        return;
    }
}

void Connection::answer(const Refusal& refusal, MessageType requestType) {
    // An empty Refusal means the lobby took the request, and the client gets no message from here.
    if (refusal) {
        refuseRequest(*refusal, requestType);
    }
}

// Rejects one request and keeps the connection. Unlike rateLimited it answers every time, and only
// the log is thinned out: of five refusals within a second the first is logged, and the next line
// after that second adds "(4 more not logged)".
void Connection::refuseRequest(ErrorCode code, MessageType requestType) {
    ++mRefused;
    mService.stats().refused(code);
    const TimePoint now = mService.timers().now();
    if (now - mLastRefusalLog >= LOG_INTERVAL) {
        const std::string suppressed =
            mUnloggedRefusals > 0 ? " (" + std::to_string(mUnloggedRefusals) + " more not logged)" : "";
        Log::write(LogLevel::WARN, "connection " + mPeer + " player " + mPlayerId + ": refused " +
                                       protocol::describe(requestType) + ": " + protocol::describe(code) +
                                       suppressed);
        mLastRefusalLog = now;
        mUnloggedRefusals = 0;
    } else {
        ++mUnloggedRefusals;
    }
    mTransport.send(protocol::encode(protocol::Error{code, requestType, protocol::describe(code)}));
}

void Connection::tournamentStarted(const protocol::TournamentStart& start) {
    // Set before the start message goes out and cleared in tournamentEnded.
    mInTournament = true;
    mTransport.send(protocol::encode(start));
}

void Connection::peerData(const protocol::PeerData& data) {
    mTransport.send(protocol::encode(data));
}

void Connection::tournamentEnded(const protocol::TournamentEnd& end) {
    mInTournament = false;
    mTransport.send(protocol::encode(end));
}

void Connection::opponentLeft(const protocol::OpponentLeft& left) {
    // A client of revision 1 would take the unknown message for a broken stream.
    if (mRevision >= 2) {
        mTransport.send(protocol::encode(left));
    }
}

void Connection::matchQueued(uint16_t botWaitSeconds) {
    mTransport.send(protocol::encode(protocol::MatchQueued{botWaitSeconds}));
}

void Connection::matchCancelled() {
    mTransport.send(protocol::encode(protocol::MatchCancelled{}));
}

// Counts like refuseRequest, but sends the error as it was given and writes no log line.
void Connection::requestRefused(const protocol::Error& error) {
    ++mRefused;
    mService.stats().refused(error.code);
    mTransport.send(protocol::encode(error));
}

} // namespace server
