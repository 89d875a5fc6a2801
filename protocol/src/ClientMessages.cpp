/*
 * Turns the messages a client sends into payload bytes and back. Nothing in the bytes names a
 * field, so each write and its read must keep the same fields, order and limits. The read methods
 * report nothing themselves: an error stays in the ByteReader for whoever ends the decoding.
 */
#include "protocol/ClientMessages.h"

#include <algorithm>

#include "protocol/Limits.h"

namespace protocol {

void Hello::write(ByteWriter& out) const {
    out.string(playerName, MAX_PLAYER_NAME);
    out.string(clientVersion, MAX_VERSION_TEXT);
    // A fixed size on both sides, so no length goes in front.
    out.raw(bankHash.data(), bankHash.size());
    // Revision 1 is shown by leaving the field out, so nothing may be added after it without
    // breaking the atEnd() test in read().
    if (revision > 1) {
        out.u16(revision);
    }
}

void Hello::read(ByteReader& in) {
    playerName = in.string(MAX_PLAYER_NAME);
    clientVersion = in.string(MAX_VERSION_TEXT);
    in.raw(bankHash.data(), bankHash.size());
    // A revision below 2 is revision 1 however it came (written or not), so a hello reads back the
    // same after it is written again.
    revision = in.atEnd() ? 1 : std::max<uint16_t>(in.u16(), 1);
}

void SendPeerData::write(ByteWriter& out) const {
    // Ids must fit MAX_ID: the writer cuts a longer one, which would then no longer match.
    out.string(tournamentId, MAX_ID);
    out.string(senderId, MAX_ID);
    out.bytes(data, MAX_PEER_DATA);
}

void SendPeerData::read(ByteReader& in) {
    tournamentId = in.string(MAX_ID);
    senderId = in.string(MAX_ID);
    data = in.bytes(MAX_PEER_DATA);
}

void ReportScore::write(ByteWriter& out) const {
    out.string(tournamentId, MAX_ID);
    out.string(playerId, MAX_ID);
    out.u32(score);
}

void ReportScore::read(ByteReader& in) {
    tournamentId = in.string(MAX_ID);
    playerId = in.string(MAX_ID);
    score = in.u32();
}

void Forfeit::write(ByteWriter& out) const {
    out.string(tournamentId, MAX_ID);
    out.string(playerId, MAX_ID);
}

void Forfeit::read(ByteReader& in) {
    tournamentId = in.string(MAX_ID);
    playerId = in.string(MAX_ID);
}

void SubmitLeaderboardScore::write(ByteWriter& out) const {
    out.string(leaderboard, MAX_LEADERBOARD_NAME);
    out.i64(score);
}

void SubmitLeaderboardScore::read(ByteReader& in) {
    leaderboard = in.string(MAX_LEADERBOARD_NAME);
    score = in.i64();
}

void QueryLeaderboard::write(ByteWriter& out) const {
    out.string(leaderboard, MAX_LEADERBOARD_NAME);
}

void QueryLeaderboard::read(ByteReader& in) {
    leaderboard = in.string(MAX_LEADERBOARD_NAME);
}

} // namespace protocol
