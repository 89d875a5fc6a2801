/*
 * Defines the client's requests as records that encode and decode themselves. ByteWriter adds no
 * field names, so each write and read pair must handle the same fields in the same order. A read
 * returns no fault: ByteReader remembers the first one, and decodePayload() asks for it
 * afterwards.
 */
#pragma once

// Messages a client sends. Each is a plain record with its frame type; write/read are used through
// encode() and decode() in protocol/Codec.h.

#include "protocol/ByteReader.h"
#include "protocol/ByteWriter.h"
#include "protocol/Frame.h"
#include "protocol/MessageType.h"
#include "protocol/Sha256.h"

#include <cstdint>
#include <string>
#include <vector>

namespace protocol {

struct Hello {
    static constexpr MessageType TYPE = MessageType::HELLO;
    std::string playerName;
    std::string clientVersion;
    Sha256Digest bankHash{};
    // A hello without this field means revision 1, not the default of 2 set here, so read must not
    // leave the default standing when the field is absent.
    uint16_t revision = PROTOCOL_REVISION; // written only when above 1
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const Hello&) const = default;
};

// Has no payload: the frame is the 7-byte header with a declared length of 3, and an extra byte
// decodes as TRAILING_BYTES.
struct FindMatch {
    static constexpr MessageType TYPE = MessageType::FIND_MATCH;
    void write(ByteWriter&) const {}
    void read(ByteReader&) {}
    bool operator==(const FindMatch&) const = default;
};

// The type alone is the request; without a pending find-match the server answers NOT_QUEUED.
struct CancelMatch {
    static constexpr MessageType TYPE = MessageType::CANCEL_MATCH;
    void write(ByteWriter&) const {}
    void read(ByteReader&) {}
    bool operator==(const CancelMatch&) const = default;
};

// senderId must be the connection's own player id; the server stamps the relayed copy itself.
struct SendPeerData {
    static constexpr MessageType TYPE = MessageType::SEND_PEER_DATA;
    std::string tournamentId;
    std::string senderId;
    std::vector<uint8_t> data;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const SendPeerData&) const = default;
};

// playerId must be the connection's own (else FORGED_SENDER), and score must not be below the one
// reported before (else SCORE_DECREASED).
struct ReportScore {
    static constexpr MessageType TYPE = MessageType::REPORT_SCORE;
    std::string tournamentId;
    std::string playerId;
    uint32_t score = 0;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const ReportScore&) const = default;
};

struct Forfeit {
    static constexpr MessageType TYPE = MessageType::FORFEIT;
    std::string tournamentId;
    std::string playerId;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const Forfeit&) const = default;
};

// Carries no player id, unlike ReportScore, and its score is signed and 64 bits wide.
struct SubmitLeaderboardScore {
    static constexpr MessageType TYPE = MessageType::SUBMIT_LEADERBOARD_SCORE;
    std::string leaderboard;
    int64_t score = 0;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const SubmitLeaderboardScore&) const = default;
};

struct QueryLeaderboard {
    static constexpr MessageType TYPE = MessageType::QUERY_LEADERBOARD;
    std::string leaderboard;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const QueryLeaderboard&) const = default;
};

// The token makes a payload of 4 bytes, so the whole frame is 11 bytes with a declared length of
// 7.
struct Ping {
    static constexpr MessageType TYPE = MessageType::PING;
    uint32_t token = 0;
    void write(ByteWriter& out) const { out.u32(token); }
    void read(ByteReader& in) { token = in.u32(); }
    bool operator==(const Ping&) const = default;
};

} // namespace protocol
