/*
 * Decides which type codes are in use and supplies fixed texts for message types and error codes.
 * isKnownType() works on the raw number, so parseFrame() can call it before casting to the enum.
 * The two describe() functions are overloads chosen by the argument's type, and both return string
 * literals that stay valid for the whole run.
 */
#include "protocol/MessageType.h"

#include "protocol/ErrorCode.h"

namespace protocol {

// Tests two unbroken ranges, one for each direction: 9 and 74 pass, while 10, 63 and 75 do not. A
// code added after PING or OPPONENT_LEFT must move the end of its range here, or parseFrame()
// refuses its frames as UNKNOWN_TYPE. The direction itself is not judged, so a server type passes
// even when a client sent it.
bool isKnownType(uint16_t type) {
    return (type >= uint16_t(MessageType::HELLO) && type <= uint16_t(MessageType::PING)) ||
           (type >= uint16_t(MessageType::WELCOME) && type <= uint16_t(MessageType::OPPONENT_LEFT));
}

const char* describe(MessageType type) {
    switch (type) {
    case MessageType::HELLO:
        return "hello";
    case MessageType::FIND_MATCH:
        return "find-match";
    case MessageType::CANCEL_MATCH:
        return "cancel-match";
    case MessageType::SEND_PEER_DATA:
        return "send-peer-data";
    case MessageType::REPORT_SCORE:
        return "report-score";
    case MessageType::FORFEIT:
        return "forfeit";
    case MessageType::SUBMIT_LEADERBOARD_SCORE:
        return "submit-leaderboard-score";
    case MessageType::QUERY_LEADERBOARD:
        return "query-leaderboard";
    case MessageType::PING:
        return "ping";
    case MessageType::WELCOME:
        return "welcome";
    case MessageType::REFUSED:
        return "refused";
    case MessageType::MATCH_QUEUED:
        return "match-queued";
    case MessageType::MATCH_CANCELLED:
        return "match-cancelled";
    case MessageType::TOURNAMENT_START:
        return "tournament-start";
    case MessageType::PEER_DATA:
        return "peer-data";
    case MessageType::TOURNAMENT_END:
        return "tournament-end";
    case MessageType::ERROR:
        return "error";
    case MessageType::LEADERBOARD_TOP:
        return "leaderboard-top";
    case MessageType::PONG:
        return "pong";
    case MessageType::OPPONENT_LEFT:
        return "opponent-left";
    }
    // Can be reached: Error::read() casts whatever number arrives to MessageType.
    return "unknown";
}

// Codes read by Refused::read() and Error::read() are not checked against the enum, so a number
// without a case here, perhaps from a peer that knows more codes, gets the closing text.
const char* describe(ErrorCode code) {
    switch (code) {
    case ErrorCode::MALFORMED_FRAME:
        return "malformed frame";
    case ErrorCode::UNSUPPORTED_VERSION:
        return "unsupported protocol version";
    case ErrorCode::FRAME_TOO_LARGE:
        return "frame too large";
    case ErrorCode::HELLO_REQUIRED:
        return "hello required first";
    case ErrorCode::BANK_MISMATCH:
        return "word database differs from the server's";
    case ErrorCode::BAD_PLAYER_NAME:
        return "bad player name";
    case ErrorCode::SERVER_FULL:
        return "server full";
    case ErrorCode::IDLE_TIMEOUT:
        return "idle time-out";
    case ErrorCode::READ_TIMEOUT:
        return "read time-out";
    case ErrorCode::SHUTTING_DOWN:
        return "server shutting down";
    case ErrorCode::RATE_LIMITED:
        return "rate limited";
    case ErrorCode::FORGED_SENDER:
        return "forged sender";
    case ErrorCode::NOT_IN_TOURNAMENT:
        return "not in that tournament";
    case ErrorCode::SCORE_DECREASED:
        return "score went down";
    case ErrorCode::STRIKES_OUT_OF_RANGE:
        return "strike count out of range";
    case ErrorCode::ALREADY_IN_MATCH:
        return "already queued or playing";
    case ErrorCode::NOT_QUEUED:
        return "not queued";
    case ErrorCode::DUPLICATE_HELLO:
        return "duplicate hello";
    case ErrorCode::BAD_LEADERBOARD:
        return "no such leaderboard";
    case ErrorCode::UNEXPECTED_MESSAGE:
        return "message not accepted from a client";
    case ErrorCode::OUTPUT_OVERFLOW:
        return "output buffer overflow";
    case ErrorCode::IMPLAUSIBLE_SCORE:
        return "score not possible";
    case ErrorCode::ADDRESS_FULL:
        return "too many connections from this address";
    }
    return "unknown error";
}

} // namespace protocol
