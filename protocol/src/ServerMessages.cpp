/*
 * Turns the server's messages into payload bytes and back, field by field with no tags, so each
 * write and its read must change together. Nested records write themselves inside the message that
 * holds them. Lists start with a one-byte count, cut to the limit on writing and refused above it
 * on reading. Errors gather in the ByteReader, so the fields mean something only if it ends
 * without one.
 */
#include "protocol/ServerMessages.h"

#include "protocol/Limits.h"

#include <algorithm>

namespace protocol {

void Welcome::write(ByteWriter& out) const {
    out.string(playerId, MAX_ID);
    out.string(serverVersion, MAX_VERSION_TEXT);
}

void Welcome::read(ByteReader& in) {
    playerId = in.string(MAX_ID);
    serverVersion = in.string(MAX_VERSION_TEXT);
}

void Refused::write(ByteWriter& out) const {
    out.u16(static_cast<uint16_t>(reason));
    out.string(message, MAX_TEXT);
}

void Refused::read(ByteReader& in) {
    // Any 16-bit number is taken, so reason may hold a value that has no enumerator.
    reason = static_cast<ErrorCode>(in.u16());
    message = in.string(MAX_TEXT);
}

// Used inside TournamentStart, PeerData and OpponentLeft, so a field added here changes the bytes
// of all three.
void PlayerInfo::write(ByteWriter& out) const {
    out.string(name, MAX_PLAYER_NAME);
    out.string(id, MAX_ID);
    out.string(imageUrl, MAX_IMAGE_URL);
    out.boolean(isBot);
}

void PlayerInfo::read(ByteReader& in) {
    name = in.string(MAX_PLAYER_NAME);
    id = in.string(MAX_ID);
    imageUrl = in.string(MAX_IMAGE_URL);
    isBot = in.boolean();
}

void TournamentStart::write(ByteWriter& out) const {
    out.string(tournamentId, MAX_ID);
    out.string(name, MAX_TEXT);
    out.u32(timeSeconds);
    out.u32(seed);
    out.boolean(gameControlled);
    // Players past the limit are left out: with 10 in the list, the count says 8 and 8 records
    // follow.
    const size_t count = std::min(players.size(), MAX_PLAYERS);
    out.u8(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        players[i].write(out);
    }
}

void TournamentStart::read(ByteReader& in) {
    tournamentId = in.string(MAX_ID);
    name = in.string(MAX_TEXT);
    timeSeconds = in.u32();
    seed = in.u32();
    gameControlled = in.boolean();
    // count() gives 0 for a number above the limit or after an earlier error, so the list never
    // grows past MAX_PLAYERS whatever the bytes claim.
    players.resize(in.count(MAX_PLAYERS));
    for (PlayerInfo& player : players) {
        player.read(in);
    }
}

void PeerData::write(ByteWriter& out) const {
    out.string(tournamentId, MAX_ID);
    sender.write(out);
    out.bytes(data, MAX_PEER_DATA);
}

void PeerData::read(ByteReader& in) {
    tournamentId = in.string(MAX_ID);
    sender.read(in);
    data = in.bytes(MAX_PEER_DATA);
}

void OpponentLeft::write(ByteWriter& out) const {
    out.string(tournamentId, MAX_ID);
    player.write(out);
}

void OpponentLeft::read(ByteReader& in) {
    tournamentId = in.string(MAX_ID);
    player.read(in);
}

void RankEntry::write(ByteWriter& out) const {
    out.string(playerId, MAX_ID);
    out.string(name, MAX_PLAYER_NAME);
    out.u32(score);
    out.boolean(forfeited);
}

void RankEntry::read(ByteReader& in) {
    playerId = in.string(MAX_ID);
    name = in.string(MAX_PLAYER_NAME);
    score = in.u32();
    forfeited = in.boolean();
}

void TournamentEnd::write(ByteWriter& out) const {
    out.string(tournamentId, MAX_ID);
    out.u8(static_cast<uint8_t>(reason));
    // The ranking is best first, so a cut here loses the lowest places.
    const size_t count = std::min(ranking.size(), MAX_PLAYERS);
    out.u8(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        ranking[i].write(out);
    }
}

void TournamentEnd::read(ByteReader& in) {
    tournamentId = in.string(MAX_ID);
    // Not checked against EndReason; a caller that switches on it must expect other values.
    reason = static_cast<EndReason>(in.u8());
    ranking.resize(in.count(MAX_PLAYERS));
    for (RankEntry& entry : ranking) {
        entry.read(in);
    }
}

void Error::write(ByteWriter& out) const {
    out.u16(static_cast<uint16_t>(code));
    out.u16(static_cast<uint16_t>(requestType));
    out.string(message, MAX_TEXT);
}

void Error::read(ByteReader& in) {
    code = static_cast<ErrorCode>(in.u16());
    // This type is a plain field and does not go through isKnownType(), unlike the type in a
    // frame's header.
    requestType = static_cast<MessageType>(in.u16());
    message = in.string(MAX_TEXT);
}

void LeaderboardTop::write(ByteWriter& out) const {
    out.string(leaderboard, MAX_LEADERBOARD_NAME);
    const size_t count = std::min(entries.size(), LEADERBOARD_TOP_COUNT);
    out.u8(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) {
        // LeaderboardEntry has no write or read of its own, so this loop and the one in read()
        // must agree on its two fields.
        out.string(entries[i].playerName, MAX_PLAYER_NAME);
        out.i64(entries[i].score);
    }
}

void LeaderboardTop::read(ByteReader& in) {
    leaderboard = in.string(MAX_LEADERBOARD_NAME);
    entries.resize(in.count(LEADERBOARD_TOP_COUNT));
    for (LeaderboardEntry& entry : entries) {
        entry.playerName = in.string(MAX_PLAYER_NAME);
        entry.score = in.i64();
    }
}

} // namespace protocol
