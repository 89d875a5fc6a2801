#pragma once

#include <cstdint>

namespace protocol {

// What the server answers in a REFUSED (the connection then closes) or an ERROR (the frame is
// dropped, the connection goes on) message.
enum class ErrorCode : uint16_t {
    MALFORMED_FRAME = 1,       // bytes that are no frame of this protocol; closes
    UNSUPPORTED_VERSION = 2,   // frame version other than 1; closes
    FRAME_TOO_LARGE = 3,       // declared length above the server's cap; closes
    HELLO_REQUIRED = 4,        // a request before the hello; closes
    BANK_MISMATCH = 5,         // the client's word banks differ from the server's; closes
    BAD_PLAYER_NAME = 6,       // empty, too long, not UTF-8 or with control characters; closes
    SERVER_FULL = 7,           // connection cap reached; closes
    IDLE_TIMEOUT = 8,          // nothing received for the idle time-out; closes
    READ_TIMEOUT = 9,          // a frame begun and not finished within the read time-out; closes
    SHUTTING_DOWN = 10,        // the server stops; closes
    RATE_LIMITED = 11,         // above the message rate; frames dropped
    FORGED_SENDER = 12,        // a player id other than the connection's own
    NOT_IN_TOURNAMENT = 13,    // a tournament the player is not playing in
    SCORE_DECREASED = 14,      // a score below the one reported before
    STRIKES_OUT_OF_RANGE = 15, // a strike update outside 0..3
    ALREADY_IN_MATCH = 16,     // find-match while queued or playing
    NOT_QUEUED = 17,           // cancel without a pending find-match
    DUPLICATE_HELLO = 18,      // a second hello on one connection
    BAD_LEADERBOARD = 19,      // a leaderboard the server does not keep, or an empty name
    UNEXPECTED_MESSAGE = 20,   // a server-to-client type sent by a client
    OUTPUT_OVERFLOW = 21,      // the client does not read its messages; closes (rarely seen)
    IMPLAUSIBLE_SCORE = 22,    // a score above what the word banks allow, or rising too fast
    ADDRESS_FULL = 23,         // too many connections from one address; closes
};

const char* describe(ErrorCode code);

} // namespace protocol
