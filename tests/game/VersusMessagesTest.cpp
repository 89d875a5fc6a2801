/*
 * Pins down the twelve-byte messages that opponents exchange: how score and strike updates are
 * encoded, how received bytes become a message with a sender, and which bytes are refused. Bytes
 * come from createWithHero or are written by hand, and recordWith wraps them in the record the
 * parser takes. The same bytes also go through protocol::PeerUpdate, so changing the format on one
 * side alone makes a test fail.
 */
#include "TournamentP2PData.h"
#include "versus/MessageParser.h"
#include "versus/OpponentScoreUpdate.h"
#include "versus/OpponentStrikeUpdate.h"

#include "protocol/PeerUpdate.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Bytes = std::vector<uint8_t>;

engine::RefPtr<nextpeer::TournamentP2PData> recordWith(const Bytes& bytes) {
    engine::RefPtr<nextpeer::TournamentP2PData> record = nextpeer::TournamentP2PData::create();
    record->playerId = "p-2";
    record->playerName = "Rival";
    record->message = bytes;
    return record;
}

} // namespace

// The fields are version, type and value, four bytes each: 1250 is 0x04E2 and goes out as E2 04 00
// 00. Negative values use two's complement, which turns -2 into FE FF FF FF.
TEST(VersusMessages, UpdatesEncodeAsThreeLittleEndianFields) {
    EXPECT_EQ(OpponentScoreUpdate::createWithHero(1250)->toByteVector(),
              (Bytes{0x01, 0, 0, 0, 0x01, 0, 0, 0, 0xE2, 0x04, 0, 0}));
    EXPECT_EQ(OpponentStrikeUpdate::createWithHero(3)->toByteVector(),
              (Bytes{0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0}));
    EXPECT_EQ(OpponentScoreUpdate::createWithHero(-2)->toByteVector(),
              (Bytes{0x01, 0, 0, 0, 0x01, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

// toByteVector returns a reference, so bytes that must last have to be copied before the next
// createWithHero of that kind. Here first was made for 25, but its byte 8, the low byte of the
// value, reads 75.
TEST(VersusMessages, EachKindKeepsOneBufferThatTheNextMessageOverwrites) {
    const Bytes& first = OpponentScoreUpdate::createWithHero(25)->toByteVector();
    const Bytes& second = OpponentScoreUpdate::createWithHero(75)->toByteVector();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first[8], 75);
    EXPECT_NE(&OpponentStrikeUpdate::createWithHero(1)->toByteVector(), &first);
}

TEST(VersusMessages, ReceivedBytesGiveTheMessageWithItsSender) {
    auto record = recordWith({0x01, 0, 0, 0, 0x01, 0, 0, 0, 0xE2, 0x04, 0, 0, 0xAA, 0xBB});
    auto* score =
        dynamic_cast<OpponentScoreUpdate*>(MessageParser::getMessageForTournamentP2PMessage(*record));
    ASSERT_NE(score, nullptr) << "bytes beyond the twelfth are ignored";
    EXPECT_EQ(score->getScore(), 1250);
    // Sender id and name come from the record, as the bytes themselves carry no sender.
    EXPECT_EQ(score->getSenderId(), "p-2");
    EXPECT_EQ(score->getSenderName(), "Rival");

    record->message = OpponentStrikeUpdate::createWithHero(2)->toByteVector();
    auto* strikes =
        dynamic_cast<OpponentStrikeUpdate*>(MessageParser::getMessageForTournamentP2PMessage(*record));
    ASSERT_NE(strikes, nullptr);
    EXPECT_EQ(strikes->getStrikes(), 2);
    EXPECT_EQ(strikes->getType(), OPPONENT_STRIKE_UPDATE);
}

// The parser's rules, and the server's reading of the same bytes (it checks and records them) must
// agree on every case that yields a message.
TEST(VersusMessages, ParserAndServerAgreeOnWhatIsAMessage) {
    struct Case {
        const char* what;
        Bytes bytes;
        // Kept apart from yieldsMessage because the type needs only the eight header bytes while a
        // message needs all twelve: ten bytes with a good header have a type but give no message.
        MultiplayerMessageType type;
        bool yieldsMessage;
    };
    // Versions 0 and 1 are accepted. Four FF bytes would be -1 if read as signed and could pass an
    // upper limit of 1; read as unsigned they are far above it.
    const std::vector<Case> cases = {
        {"version 0", {0, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}, OPPONENT_SCORE_UPDATE, true},
        {"version 1", {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0}, OPPONENT_STRIKE_UPDATE, true},
        {"version 2", {2, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0}, MESSAGE_INVALID, false},
        {"version read unsigned", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 5, 0, 0, 0}, MESSAGE_INVALID, false},
        {"type 3", {1, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0}, MESSAGE_INVALID, false},
        {"type 0", {1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}, MESSAGE_INVALID, false},
        {"seven bytes", {1, 0, 0, 0, 1, 0, 0}, MESSAGE_INVALID, false},
        {"ten bytes, valid header", {1, 0, 0, 0, 1, 0, 0, 0, 5, 0}, OPPONENT_SCORE_UPDATE, false},
        {"eleven bytes", {1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0}, OPPONENT_STRIKE_UPDATE, false},
        {"empty", {}, MESSAGE_INVALID, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageParser::getMessageTypeForByteVector(c.bytes), c.type);
        auto record = recordWith(c.bytes);
        MultiplayerMessage* message = MessageParser::getMessageForTournamentP2PMessage(*record);
        EXPECT_EQ(message != nullptr, c.yieldsMessage);
        std::optional<protocol::PeerUpdate> server = protocol::PeerUpdate::fromBytes(c.bytes);
        EXPECT_EQ(server.has_value(), c.yieldsMessage);
        // The checks above do not stop the test when they fail, so both results are tested before
        // use.
        if (message != nullptr && server) {
            EXPECT_EQ(int(server->kind), int(message->getType()));
        }
    }
    // What the server's bot sends is what the game sends.
    EXPECT_EQ((protocol::PeerUpdate{protocol::PeerUpdate::Kind::SCORE, 1250}.toBytes()),
              OpponentScoreUpdate::createWithHero(1250)->toByteVector());
    EXPECT_EQ((protocol::PeerUpdate{protocol::PeerUpdate::Kind::STRIKES, 3}.toBytes()),
              OpponentStrikeUpdate::createWithHero(3)->toByteVector());
}
