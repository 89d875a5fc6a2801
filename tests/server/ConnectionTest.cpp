/*
 * Drives Connection objects against a real Service with no sockets and no real clock. A test
 * encodes a message and passes its bytes to receive; the replies pile up as frames in that
 * client's MemoryTransport, where last and all decode them again. Clients of one test share the
 * fixture's Service, so matches and leaderboards can span several of them. Time moves only through
 * timers.advance, which makes token refill and the end of a game exact.
 */
#include "service/Connection.h"
#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"
#include "service/Service.h"
#include "service/VirtualTimers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace server;
using namespace std::chrono_literals;
using protocol::ErrorCode;
using protocol::MessageType;

namespace {

// An in-memory link: what the connection sends is kept as frames.
struct MemoryTransport : Connection::Transport {
    // Oldest first and never cleared, so counts taken with all() cover the client's whole life,
    // not just the latest step.
    std::vector<std::vector<uint8_t>> frames;
    bool closed = false;
    void send(std::vector<uint8_t> frame) override { frames.push_back(std::move(frame)); }
    void close() override { closed = true; }

    // Reads the type from bytes 5 and 6, after the length and version. Needs at least one sent
    // frame, since back() on an empty vector is undefined; last() checks for that itself.
    MessageType lastType() const {
        return static_cast<MessageType>(frames.back()[5] | (frames.back()[6] << 8));
    }
    // The last frame sent, as Message; a failure (and an empty message) when nothing was sent.
    template <typename Message> Message last() const {
        if (frames.empty()) {
            ADD_FAILURE() << "nothing was sent";
            return Message{};
        }
        auto decoded = protocol::decode<Message>(frames.back());
        EXPECT_TRUE(decoded.ok()) << protocol::describe(decoded.error);
        return decoded.message;
    }
    template <typename Message> std::vector<Message> all() const {
        std::vector<Message> found;
        for (const auto& frame : frames) {
            // Decoding checks the type, so this doubles as a filter: frames of other types are
            // passed over and the rest keep their order.
            if (auto decoded = protocol::decode<Message>(frame); decoded.ok()) {
                found.push_back(decoded.message);
            }
        }
        return found;
    }
};

struct Client {
    // Declared before connection so that it is destroyed after it; the connection is built on this
    // transport.
    MemoryTransport transport;
    std::unique_ptr<Connection> connection;

    template <typename Message> void send(const Message& message) {
        const auto bytes = protocol::encode(message);
        connection->receive(bytes.data(), bytes.size());
    }
};

class ConnectionTest : public ::testing::Test {
protected:
    ConnectionTest() {
        // Settings are filled in before the Service is built from them. The rate of 10 and burst
        // of 20 are what the rate test counts with, and the hash is the one welcomed clients send.
        config.serverId = "s";
        config.bankHash = protocol::Sha256::of("banks");
        config.messageRate = 10;
        config.messageBurst = 20;
        service = std::make_unique<Service>(config, timers);
    }

    std::unique_ptr<Client> connect() {
        auto client = std::make_unique<Client>();
        client->connection = std::make_unique<Connection>(*service, client->transport, "test");
        return client;
    }
    std::unique_ptr<Client> welcomed(const std::string& name,
                                     uint16_t revision = protocol::PROTOCOL_REVISION) {
        auto client = connect();
        client->send(protocol::Hello{name, "1.0", config.bankHash, revision});
        EXPECT_EQ(client->transport.lastType(), MessageType::WELCOME);
        return client;
    }

    // The order matters at teardown: service goes first, while the config and timers it was given
    // still exist. Clients are locals of the test body and are gone before the fixture is.
    ServiceConfig config;
    VirtualTimers timers;
    std::unique_ptr<Service> service;
};

} // namespace

TEST_F(ConnectionTest, helloIsCheckedAndAnsweredWithAServerId) {
    // The byte 0xc3 opens a two-byte character that is never finished, and 0xc0 0xaf spells a
    // slash in two bytes where one is enough, which UTF-8 forbids.
    const struct {
        const char* what;
        protocol::Hello hello;
        ErrorCode expected;
    } refused[] = {
        {"another word database",
         {"Ann", "1.0", protocol::Sha256::of("other banks")},
         ErrorCode::BANK_MISMATCH},
        {"empty name", {"", "1.0", config.bankHash}, ErrorCode::BAD_PLAYER_NAME},
        {"control character", {"An\nn", "1.0", config.bankHash}, ErrorCode::BAD_PLAYER_NAME},
        {"bad UTF-8", {"An\xc3", "1.0", config.bankHash}, ErrorCode::BAD_PLAYER_NAME},
        {"overlong UTF-8", {"\xc0\xaf", "1.0", config.bankHash}, ErrorCode::BAD_PLAYER_NAME},
    };
    for (const auto& c : refused) {
        auto client = connect();
        client->send(c.hello);
        ASSERT_EQ(client->transport.lastType(), MessageType::REFUSED) << c.what;
        EXPECT_EQ(client->transport.last<protocol::Refused>().reason, c.expected) << c.what;
        EXPECT_TRUE(client->transport.closed) << c.what;
    }
    auto mismatch = connect();
    mismatch->send(protocol::Hello{"Ann", "1.0", protocol::Sha256::of("other banks")});
    EXPECT_NE(mismatch->transport.last<protocol::Refused>().message.find("word database"), std::string::npos);

    auto ann = welcomed("Zoë");
    auto bo = welcomed("Bo");
    EXPECT_NE(ann->connection->playerId(), bo->connection->playerId());
    // The client is already accepted, so the second hello gets an Error and not the Refused that
    // went with closing in the rows above.
    ann->send(protocol::Hello{"Ann", "1.0", config.bankHash});
    EXPECT_EQ(ann->transport.last<protocol::Error>().code, ErrorCode::DUPLICATE_HELLO);
}

TEST_F(ConnectionTest, requestsBeforeHelloAndBadBytesCloseTheConnection) {
    auto early = connect();
    early->send(protocol::FindMatch{});
    EXPECT_EQ(early->transport.last<protocol::Refused>().reason, ErrorCode::HELLO_REQUIRED);

    // The last row declares 5 bytes, three of header and two of token, where a ping's token needs
    // four. Short payloads and unknown types are both reported as MALFORMED_FRAME.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        ErrorCode expected;
    } cases[] = {
        {"1 GiB declared", {0, 0, 0, 0x40}, ErrorCode::FRAME_TOO_LARGE},
        {"version 2", {3, 0, 0, 0, 2, 2, 0}, ErrorCode::UNSUPPORTED_VERSION},
        {"unknown type", {3, 0, 0, 0, 1, 0x99, 0}, ErrorCode::MALFORMED_FRAME},
        {"payload too short", {5, 0, 0, 0, 1, 9, 0, 1, 2}, ErrorCode::MALFORMED_FRAME},
    };
    for (const auto& c : cases) {
        auto client = welcomed("Ann");
        client->connection->receive(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(client->transport.lastType(), MessageType::REFUSED) << c.what;
        EXPECT_EQ(client->transport.last<protocol::Refused>().reason, c.expected) << c.what;
        EXPECT_TRUE(client->connection->closing());
    }
}

TEST_F(ConnectionTest, framesArriveInAnyPieces) {
    auto client = connect();
    auto bytes = protocol::encode(protocol::Hello{"Ann", "1.0", config.bankHash});
    const auto ping = protocol::encode(protocol::Ping{5});
    bytes.insert(bytes.end(), ping.begin(), ping.end());
    // One byte per call means neither frame ever arrives whole. The Pong with 5 also proves that
    // the hello was accepted on the way, as a request before it would be refused.
    for (uint8_t byte : bytes) {
        client->connection->receive(&byte, 1);
    }
    EXPECT_EQ(client->transport.last<protocol::Pong>().token, 5u);
    EXPECT_FALSE(client->connection->hasPartialFrame());
    client->connection->receive(ping.data(), 3);
    EXPECT_TRUE(client->connection->hasPartialFrame());
}

TEST_F(ConnectionTest, aClientSpeaksOnlyForItselfAndOnlyIntoItsTournament) {
    auto ann = welcomed("Ann");
    auto bo = welcomed("Bo");
    auto cy = welcomed("Cy");
    ann->send(protocol::FindMatch{});
    bo->send(protocol::FindMatch{});
    // Bo's request completes the pair, so by now the newest frame Ann has is the TournamentStart.
    const auto start = ann->transport.last<protocol::TournamentStart>();
    const std::string annId = ann->connection->playerId();
    const std::string boId = bo->connection->playerId();
    const auto score = protocol::PeerUpdate{protocol::PeerUpdate::Kind::SCORE, 100}.toBytes();

    // Ann names Bo as the sender on her own connection. The id in a message is compared with the
    // connection it came over, not taken at its word.
    ann->send(protocol::SendPeerData{start.tournamentId, boId, score});
    EXPECT_EQ(ann->transport.last<protocol::Error>().code, ErrorCode::FORGED_SENDER);
    ann->send(protocol::ReportScore{start.tournamentId, boId, 5});
    EXPECT_EQ(ann->transport.last<protocol::Error>().code, ErrorCode::FORGED_SENDER);
    // Cy gives a true id but plays in no tournament, so a valid sender alone is not enough.
    cy->send(protocol::SendPeerData{start.tournamentId, cy->connection->playerId(), score});
    EXPECT_EQ(cy->transport.last<protocol::Error>().code, ErrorCode::NOT_IN_TOURNAMENT);
    EXPECT_TRUE(bo->transport.all<protocol::PeerData>().empty());

    ann->send(protocol::SendPeerData{start.tournamentId, annId, score});
    const auto relayed = bo->transport.last<protocol::PeerData>();
    EXPECT_EQ(relayed.sender.id, annId);
    // SendPeerData holds no name, so the server adds the one from Ann's hello.
    EXPECT_EQ(relayed.sender.name, "Ann");
    ann->send(protocol::ReportScore{start.tournamentId, annId, 100});
    ann->send(protocol::ReportScore{start.tournamentId, annId, 99});
    EXPECT_EQ(ann->transport.last<protocol::Error>().code, ErrorCode::SCORE_DECREASED);
    ann->send(protocol::Welcome{"x", "y"});
    EXPECT_EQ(ann->transport.last<protocol::Error>().code, ErrorCode::UNEXPECTED_MESSAGE);
}

TEST_F(ConnectionTest, messagesAboveTheRateAreDroppedWithOneErrorASecond) {
    auto client = welcomed("Ann"); // the hello took one of the 20
    for (int i = 0; i < 100; ++i) {
        client->send(protocol::Ping{static_cast<uint32_t>(i)});
    }
    // Virtual time stands still in the loop, so nothing refills: 20 minus the hello leaves 19
    // answers, and the other 81 pings share one error.
    EXPECT_EQ(client->transport.all<protocol::Pong>().size(), 19u);
    ASSERT_EQ(client->transport.all<protocol::Error>().size(), 1u);
    EXPECT_EQ(client->transport.all<protocol::Error>()[0].code, ErrorCode::RATE_LIMITED);
    timers.advance(1s); // ten more tokens
    for (int i = 0; i < 100; ++i) {
        client->send(protocol::Ping{static_cast<uint32_t>(i)});
    }
    // Totals since the start: 19 and the ten refilled tokens make 29 answers, and the new second
    // allows a second error.
    EXPECT_EQ(client->transport.all<protocol::Pong>().size(), 29u);
    EXPECT_EQ(client->transport.all<protocol::Error>().size(), 2u);
    EXPECT_FALSE(client->connection->closing());
}

TEST_F(ConnectionTest, leaderboardsKeepTheBestScorePerName) {
    auto ann = welcomed("Ann");
    auto bo = welcomed("Bo");
    const std::string total = "leaderboard_total_score";
    ann->send(protocol::SubmitLeaderboardScore{total, 500});
    // The lower 300 must not replace Ann's 500, and Bo's 3 below goes to another board.
    ann->send(protocol::SubmitLeaderboardScore{total, 300});
    bo->send(protocol::SubmitLeaderboardScore{total, 700});
    bo->send(protocol::SubmitLeaderboardScore{"leaderboard_level", 3});
    ann->send(protocol::QueryLeaderboard{total});
    const auto top = ann->transport.last<protocol::LeaderboardTop>();
    EXPECT_EQ(top.entries, (std::vector<protocol::LeaderboardEntry>{{"Bo", 700}, {"Ann", 500}}));
    // Only the boards the service keeps, and only scores they can hold.
    const struct {
        const char* what;
        protocol::SubmitLeaderboardScore submitted;
        ErrorCode expected;
    } refused[] = {
        {"an invented board", {"mine", 10}, ErrorCode::BAD_LEADERBOARD},
        {"no board", {"", 10}, ErrorCode::BAD_LEADERBOARD},
        {"a forged score", {total, 4'000'000'000}, ErrorCode::IMPLAUSIBLE_SCORE},
        {"a negative score", {total, -5}, ErrorCode::IMPLAUSIBLE_SCORE},
    };
    // Bo has sent a hello and two scores, and these four rows make seven of the 20 messages
    // allowed while the clock stands still; many more rows would run into RATE_LIMITED.
    for (const auto& c : refused) {
        bo->send(c.submitted);
        EXPECT_EQ(bo->transport.last<protocol::Error>().code, c.expected) << c.what;
    }
    ann->send(protocol::QueryLeaderboard{"mine"});
    EXPECT_EQ(ann->transport.last<protocol::Error>().code, ErrorCode::BAD_LEADERBOARD);
    ann->send(protocol::QueryLeaderboard{total});
    EXPECT_EQ(ann->transport.last<protocol::LeaderboardTop>().entries, top.entries);
}

TEST_F(ConnectionTest, closingAConnectionMidGameIsAForfeitTheOtherIsToldOf) {
    // A client of the first revision is served as before: no message it cannot read.
    for (const uint16_t revision : {uint16_t(1), protocol::PROTOCOL_REVISION}) {
        SCOPED_TRACE(revision);
        auto ann = welcomed("Ann");
        auto bo = welcomed("Bo", revision);
        ann->send(protocol::FindMatch{});
        bo->send(protocol::FindMatch{});
        const std::string annId = ann->connection->playerId();
        // Destroying the client destroys its connection, which is how a lost link looks to the
        // Service. Ann's id was copied before, as it is needed below.
        ann.reset();
        const auto told = bo->transport.all<protocol::OpponentLeft>();
        if (revision == 1) {
            EXPECT_TRUE(told.empty());
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].player.id, annId);
            EXPECT_EQ(told[0].player.name, "Ann");
        }
        timers.advance(120s);
        const auto end = bo->transport.last<protocol::TournamentEnd>();
        EXPECT_EQ(end.reason, protocol::EndReason::TIME_UP) << "the one left plays on to the end";
        // Both players stay in the ranking, the one who left in last place and marked as
        // forfeited.
        ASSERT_EQ(end.ranking.size(), 2u);
        EXPECT_TRUE(end.ranking[1].forfeited);
        EXPECT_EQ(end.ranking[1].name, "Ann");
    }
}
