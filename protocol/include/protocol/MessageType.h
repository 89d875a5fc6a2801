/*
 * Numbers the kinds of frame that client and server exchange, with a check for codes in use and a
 * text for each.
 */
#pragma once

#include <cstdint>

namespace protocol {

// Frame type codes: 1-63 from the client, 64-127 from the server.
enum class MessageType : uint16_t {
    HELLO = 1,
    FIND_MATCH = 2,
    CANCEL_MATCH = 3,
    SEND_PEER_DATA = 4,
    REPORT_SCORE = 5,
    FORFEIT = 6,
    SUBMIT_LEADERBOARD_SCORE = 7,
    QUERY_LEADERBOARD = 8,
    PING = 9,

    WELCOME = 64,
    REFUSED = 65,
    MATCH_QUEUED = 66,
    MATCH_CANCELLED = 67,
    TOURNAMENT_START = 68,
    PEER_DATA = 69,
    TOURNAMENT_END = 70,
    ERROR = 71,
    LEADERBOARD_TOP = 72,
    PONG = 73,
    OPPONENT_LEFT = 74, // revision 2
};

// False for 0, for the gap between PING and WELCOME, and for codes above OPPONENT_LEFT.
bool isKnownType(uint16_t type);
const char* describe(MessageType type);

} // namespace protocol
