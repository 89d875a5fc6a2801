#pragma once

// Messages the server sends. Each is a plain record with its frame type; write/read are used
// through encode() and decode() in protocol/Codec.h.

#include "protocol/ByteReader.h"
#include "protocol/ByteWriter.h"
#include "protocol/ErrorCode.h"
#include "protocol/MessageType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace protocol {

struct Welcome {
    static constexpr MessageType TYPE = MessageType::WELCOME;
    std::string playerId;
    std::string serverVersion;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const Welcome&) const = default;
};

// The last message on a connection the server closes.
struct Refused {
    static constexpr MessageType TYPE = MessageType::REFUSED;
    ErrorCode reason = ErrorCode::MALFORMED_FRAME;
    std::string message;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const Refused&) const = default;
};

struct MatchQueued {
    static constexpr MessageType TYPE = MessageType::MATCH_QUEUED;
    uint16_t botWaitSeconds = 0; // 0: no bot will be offered
    void write(ByteWriter& out) const { out.u16(botWaitSeconds); }
    void read(ByteReader& in) { botWaitSeconds = in.u16(); }
    bool operator==(const MatchQueued&) const = default;
};

struct MatchCancelled {
    static constexpr MessageType TYPE = MessageType::MATCH_CANCELLED;
    void write(ByteWriter&) const {}
    void read(ByteReader&) {}
    bool operator==(const MatchCancelled&) const = default;
};

struct PlayerInfo {
    std::string name;
    std::string id;
    std::string imageUrl;
    bool isBot = false;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const PlayerInfo&) const = default;
};

struct TournamentStart {
    static constexpr MessageType TYPE = MessageType::TOURNAMENT_START;
    std::string tournamentId;
    std::string name;
    uint32_t timeSeconds = 0;
    uint32_t seed = 0;
    bool gameControlled = false;
    std::vector<PlayerInfo> players; // every player, the receiver included
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const TournamentStart&) const = default;
};

// Relayed bytes, stamped by the server with the true sender.
struct PeerData {
    static constexpr MessageType TYPE = MessageType::PEER_DATA;
    std::string tournamentId;
    PlayerInfo sender;
    std::vector<uint8_t> data;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const PeerData&) const = default;
};

// To the players still in a tournament when another forfeits, leaves or is lost; they play on.
struct OpponentLeft {
    static constexpr MessageType TYPE = MessageType::OPPONENT_LEFT;
    std::string tournamentId;
    PlayerInfo player;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const OpponentLeft&) const = default;
};

enum class EndReason : uint8_t {
    TIME_UP = 1,
    ALL_FINISHED = 2, // every player forfeited or left
    SERVER_STOPPING = 3,
    FORFEITED = 4, // to the player who forfeited; the others play on
};

struct RankEntry {
    std::string playerId;
    std::string name;
    uint32_t score = 0;
    bool forfeited = false;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const RankEntry&) const = default;
};

struct TournamentEnd {
    static constexpr MessageType TYPE = MessageType::TOURNAMENT_END;
    std::string tournamentId;
    EndReason reason = EndReason::TIME_UP;
    std::vector<RankEntry> ranking; // best first
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const TournamentEnd&) const = default;
};

// A refused request; the connection goes on.
struct Error {
    static constexpr MessageType TYPE = MessageType::ERROR;
    ErrorCode code = ErrorCode::MALFORMED_FRAME;
    MessageType requestType = MessageType::HELLO; // the type of the refused frame
    std::string message;
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const Error&) const = default;
};

struct LeaderboardEntry {
    std::string playerName;
    int64_t score = 0;
    bool operator==(const LeaderboardEntry&) const = default;
};

struct LeaderboardTop {
    static constexpr MessageType TYPE = MessageType::LEADERBOARD_TOP;
    std::string leaderboard;
    std::vector<LeaderboardEntry> entries; // best first, at most 20
    void write(ByteWriter& out) const;
    void read(ByteReader& in);
    bool operator==(const LeaderboardTop&) const = default;
};

struct Pong {
    static constexpr MessageType TYPE = MessageType::PONG;
    uint32_t token = 0;
    void write(ByteWriter& out) const { out.u32(token); }
    void read(ByteReader& in) { token = in.u32(); }
    bool operator==(const Pong&) const = default;
};

} // namespace protocol
