// The real quillory-server over loopback sockets.

#include "ServerProcess.h"
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <signal.h>
#include <unistd.h>

using namespace server;
using namespace std::chrono_literals;
using protocol::ErrorCode;
using protocol::PeerUpdate;

namespace {

// The payload of a SendPeerData message, in the form a client sends it to report its running
// score.
std::vector<uint8_t> scoreUpdate(int32_t score) {
    return PeerUpdate{PeerUpdate::Kind::SCORE, score}.toBytes();
}

// Two greeted clients, each with the start message it received. matchedPair() fills this by
// position, so the order of the members matters.
struct Pair {
    TestClient ann;
    TestClient bo;
    protocol::TournamentStart annStart;
    protocol::TournamentStart boStart;
};

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. The hello carries
// the server's own bank hash, and an empty reply counts as a failure.
TestClient player(const ServerProcess& server, const std::string& name) {
    TestClient client;
    EXPECT_TRUE(client.connect("127.0.0.1", server.port()));
    EXPECT_FALSE(client.hello(name, server.bankHash()).empty()) << server.log();
    return client;
}

Pair matchedPair(const ServerProcess& server) {
    Pair pair{player(server, "Ann"), player(server, "Bo"), {}, {}};
    pair.ann.send(protocol::FindMatch{});
    // Ann must be known to be in the queue before Bo asks. The two use separate connections, so
    // without this wait their requests could arrive in either order.
    EXPECT_TRUE(pair.ann.expect<protocol::MatchQueued>(2s));
    pair.bo.send(protocol::FindMatch{});
    auto annStart = pair.ann.expect<protocol::TournamentStart>(2s);
    auto boStart = pair.bo.expect<protocol::TournamentStart>(2s);
    EXPECT_TRUE(annStart && boStart);
    // A missing start has already failed the test above; the empty default keeps the code from
    // reading an empty optional.
    pair.annStart = annStart.value_or(protocol::TournamentStart{});
    pair.boStart = boStart.value_or(protocol::TournamentStart{});
    return pair;
}

} // namespace

TEST(ServerSockets, aMatchedPairPlaysOneTournamentToItsEnd) {
    // The bot wait of 30 seconds is far longer than the test, so the second seat goes to Bo and
    // not to a bot.
    ServerProcess server({"--tournament-seconds", "2", "--bot-wait", "30"});
    ASSERT_TRUE(server.running()) << server.log();
    Pair pair = matchedPair(server);
    EXPECT_EQ(pair.annStart, pair.boStart);
    EXPECT_EQ(pair.annStart.timeSeconds, 2u);
    EXPECT_FALSE(pair.annStart.gameControlled);
    const std::string id = pair.annStart.tournamentId;
    const std::string annId = pair.ann.playerId();

    pair.ann.send(protocol::SendPeerData{id, annId, scoreUpdate(75)});
    const auto relayed = pair.bo.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(relayed);
    EXPECT_EQ(relayed->sender.id, annId);
    EXPECT_EQ(relayed->sender.name, "Ann");
    EXPECT_EQ(relayed->data, scoreUpdate(75));

    // Cy is greeted by the server but plays in no tournament, which the foreign tournament row
    // needs.
    TestClient cy = player(server, "Cy");
    // Each row breaks one rule and expects the error on the connection that sent the frame. The
    // last row depends on the update above: 70 is refused because Ann already stands at 75.
    const struct {
        const char* what;
        TestClient& from;
        std::vector<uint8_t> frame;
        ErrorCode expected;
    } refused[] = {
        {"forged sender", pair.ann,
         protocol::encode(protocol::SendPeerData{id, pair.bo.playerId(), scoreUpdate(1)}),
         ErrorCode::FORGED_SENDER},
        {"foreign tournament", cy, protocol::encode(protocol::ReportScore{id, cy.playerId(), 10}),
         ErrorCode::NOT_IN_TOURNAMENT},
        {"falling score", pair.ann, protocol::encode(protocol::SendPeerData{id, annId, scoreUpdate(70)}),
         ErrorCode::SCORE_DECREASED},
    };
    for (const auto& c : refused) {
        c.from.sendBytes(c.frame);
        const auto error = c.from.expect<protocol::Error>(2s);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->code, c.expected) << c.what;
    }
    pair.ann.send(protocol::ReportScore{id, annId, 75});
    pair.bo.send(protocol::ReportScore{id, pair.bo.playerId(), 25});

    // Four seconds leave room for the two-second tournament and the delivery of its end.
    const auto annEnd = pair.ann.expect<protocol::TournamentEnd>(4s);
    const auto boEnd = pair.bo.expect<protocol::TournamentEnd>(4s);
    ASSERT_TRUE(annEnd && boEnd);
    EXPECT_EQ(*annEnd, *boEnd);
    EXPECT_EQ(annEnd->reason, protocol::EndReason::TIME_UP);
    ASSERT_EQ(annEnd->ranking.size(), 2u);
    EXPECT_EQ(annEnd->ranking[0].playerId, annId);
    EXPECT_EQ(annEnd->ranking[0].score, 75u);
    EXPECT_EQ(annEnd->ranking[1].score, 25u);
    // Bo has already taken the one genuine update, so a relayed forgery or falling score would
    // show up here as a second one.
    EXPECT_TRUE(pair.bo.expect<protocol::PeerData>(100ms) == std::nullopt) << "nothing forged reached Bo";
}

TEST(ServerSockets, aLeaverForfeitsAndTheOtherGameRunsToItsEnd) {
    ServerProcess server({"--tournament-seconds", "2", "--bot-wait", "30"});
    ASSERT_TRUE(server.running()) << server.log();
    Pair pair = matchedPair(server);
    const std::string annId = pair.ann.playerId();
    pair.ann.send(protocol::ReportScore{pair.annStart.tournamentId, annId, 500});
    // Gives the server time to take in the score before the connection closes.
    std::this_thread::sleep_for(200ms);
    pair.ann.close();
    pair.bo.send(protocol::SendPeerData{pair.boStart.tournamentId, pair.bo.playerId(), scoreUpdate(25)});
    EXPECT_FALSE(pair.bo.expect<protocol::Error>(300ms)) << "Bo's game goes on";
    const auto end = pair.bo.expect<protocol::TournamentEnd>(4s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, protocol::EndReason::TIME_UP);
    ASSERT_EQ(end->ranking.size(), 2u);
    // Ann's 500 keeps her first in the ranking although she left; only the flag marks the forfeit.
    EXPECT_EQ(end->ranking[0].playerId, annId);
    EXPECT_TRUE(end->ranking[0].forfeited);
    EXPECT_FALSE(end->ranking[1].forfeited);
}

TEST(ServerSockets, aFinishedGameIsReplayedByTheBotOnItsTimeline) {
    // The wait of 0.3 seconds is long enough for Bo to join Ann first, and short enough for Cy to
    // get a bot soon.
    ServerProcess server({"--tournament-seconds", "2", "--bot-wait", "0.3"});
    ASSERT_TRUE(server.running()) << server.log();
    {
        // The block ends this pair's part before Cy asks for a match, so the recorded game is the
        // one left to meet him.
        Pair pair = matchedPair(server);
        const std::string id = pair.annStart.tournamentId;
        std::this_thread::sleep_for(300ms);
        pair.ann.send(protocol::SendPeerData{id, pair.ann.playerId(), scoreUpdate(75)});
        // The pauses add up: the score goes out about 300 ms after the start and the strike about
        // 700 ms after it, the times expected of the bot below.
        std::this_thread::sleep_for(400ms);
        pair.ann.send(protocol::SendPeerData{id, pair.ann.playerId(),
                                             PeerUpdate{PeerUpdate::Kind::STRIKES, 1}.toBytes()});
        // The recording must be of a finished game, so wait for its end.
        ASSERT_TRUE(pair.ann.expect<protocol::TournamentEnd>(4s));
    }
    TestClient cy = player(server, "Cy");
    const auto asked = std::chrono::steady_clock::now();
    cy.send(protocol::FindMatch{});
    const auto start = cy.expect<protocol::TournamentStart>(3s);
    const auto startedAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(start);
    // Slightly under the 300 ms wait, to allow for the time the messages take.
    EXPECT_GE(startedAt - asked, 250ms) << "the bot comes after the wait";
    ASSERT_EQ(start->players.size(), 2u);
    // The bot may hold either seat.
    const protocol::PlayerInfo bot = start->players[0].isBot ? start->players[0] : start->players[1];
    EXPECT_TRUE(bot.isBot);

    const std::pair<std::chrono::milliseconds, PeerUpdate> expected[] = {
        {300ms, {PeerUpdate::Kind::SCORE, 75}}, {700ms, {PeerUpdate::Kind::STRIKES, 1}}};
    for (const auto& [at, update] : expected) {
        const auto data = cy.expect<protocol::PeerData>(2s);
        ASSERT_TRUE(data);
        // Measured from the moment Cy received his start. With a tolerance of 150 ms, the first
        // update may arrive from 150 to 450 ms and the second from 550 to 850 ms.
        const auto arrived = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - startedAt);
        EXPECT_EQ(data->sender.id, bot.id);
        EXPECT_EQ(PeerUpdate::fromBytes(data->data), update);
        EXPECT_NEAR(arrived.count(), at.count(), 150) << "replayed on the recorded timeline";
    }
}

TEST(ServerSockets, aForgedScoreReachesNeitherTheBoardsNorTheBots) {
    ServerProcess server({"--tournament-seconds", "1", "--bot-wait", "0.2"});
    ASSERT_TRUE(server.running()) << server.log();
    // Fits in the unsigned fields, but the cast to int32_t for the peer update wraps it to
    // 4000000000 - 4294967296 = -294967296, so that message carries a negative score.
    constexpr uint32_t FORGED = 4'000'000'000u;
    {
        Pair pair = matchedPair(server);
        const std::string id = pair.annStart.tournamentId;
        const std::string annId = pair.ann.playerId();
        pair.ann.send(protocol::ReportScore{id, annId, FORGED});
        pair.ann.send(protocol::SendPeerData{id, annId, scoreUpdate(static_cast<int32_t>(FORGED))});
        pair.ann.send(protocol::SubmitLeaderboardScore{"leaderboard_total_score", FORGED});
        // Three messages, three errors: the game report, the peer update and the board submission
        // are each refused. The connection stays open, as the honest report after them shows.
        for (int i = 0; i < 3; ++i) {
            const auto error = pair.ann.expect<protocol::Error>(2s);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, ErrorCode::IMPLAUSIBLE_SCORE);
        }
        pair.ann.send(protocol::ReportScore{id, annId, 25});
        const auto end = pair.ann.expect<protocol::TournamentEnd>(3s);
        ASSERT_TRUE(end);
        EXPECT_EQ(end->ranking[0].score, 25u);
        pair.ann.send(protocol::QueryLeaderboard{"leaderboard_total_score"});
        const auto top = pair.ann.expect<protocol::LeaderboardTop>(2s);
        ASSERT_TRUE(top);
        // An empty board shows that the refused submission was not stored, and that the
        // tournament's 25 does not go there by itself.
        EXPECT_TRUE(top->entries.empty());
    }
    TestClient cy = player(server, "Cy");
    cy.send(protocol::FindMatch{});
    // Cy sends no score, so his game only has to run out. A bot that had recorded a forged value
    // would end above the 25 that was accepted.
    const auto end = cy.expect<protocol::TournamentEnd>(4s);
    ASSERT_TRUE(end);
    for (const protocol::RankEntry& entry : end->ranking) {
        EXPECT_LE(entry.score, 25u) << entry.name;
    }
}

TEST(ServerSockets, clientsBeyondTheDescriptorsOrTheirAddressesShareAreToldSo) {
    // In the first row the connection limit of 1000 is out of reach, so the descriptors run out
    // first. In the second, a descriptor limit of 0 leaves the process limit alone and only the
    // share per address counts.
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int descriptorLimit;
        ErrorCode refusal;
    } cases[] = {
        {"out of descriptors (ulimit -n 40)", {"--max-connections", "1000"}, 40, ErrorCode::SERVER_FULL},
        {"--max-per-address 3", {"--max-per-address", "3"}, 0, ErrorCode::ADDRESS_FULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServerProcess server(c.arguments, "full", c.descriptorLimit);
        ASSERT_TRUE(server.running()) << server.log();
        std::vector<TestClient> clients(60);
        for (TestClient& client : clients) {
            // Connecting succeeds even for clients that will be refused, because the refusal comes
            // as a message on an open connection.
            ASSERT_TRUE(client.connect("127.0.0.1", server.port()));
        }
        std::this_thread::sleep_for(500ms); // every refusal has been sent by now
        size_t refused = 0;
        for (TestClient& client : clients) {
            // After the sleep a refusal is already waiting in the socket, so a short wait is
            // enough and 60 clients do not add up to a long test.
            if (const auto answer = client.expect<protocol::Refused>(1ms)) {
                EXPECT_EQ(answer->reason, c.refusal);
                ++refused;
            }
        }
        // The bounds cover both rows. With 40 descriptors at least 60 - 40 = 20 clients cannot be
        // held, and with 3 per address 60 - 3 = 57 are refused.
        EXPECT_GE(refused, 20u) << server.log();
        EXPECT_LE(refused, 57u) << "those that fit are served";
        // Room again once clients go.
        clients.clear();
        // The server needs a moment to notice the closed connections and give back their places.
        std::this_thread::sleep_for(200ms);
        TestClient again;
        ASSERT_TRUE(again.connect("127.0.0.1", server.port()));
        EXPECT_FALSE(again.hello("Ann", server.bankHash()).empty()) << server.log();
        const std::string log = server.log();
        size_t lines = 0;
        // Starting again at at + 1 moves past the match just counted. Far more clients than three
        // were refused, so a line for each would break the limit below.
        for (size_t at = log.find("refused"); at != std::string::npos; at = log.find("refused", at + 1)) {
            ++lines;
        }
        EXPECT_LE(lines, 3u) << "the log line is rate-limited";
    }
}

TEST(ServerSockets, stopsCleanlyOnSigterm) {
    // Neither the 60-second game nor the bot wait can end within the test, so the end seen below
    // comes from the stop.
    ServerProcess server({"--tournament-seconds", "60", "--bot-wait", "30"});
    ASSERT_TRUE(server.running()) << server.log();
    Pair pair = matchedPair(server);
    // A hang-up (log rotation) is no stop.
    kill(server.pid(), SIGHUP);
    // The answer shows that the server still reads and writes after the signal, which a mere look
    // at the process would not.
    pair.ann.send(protocol::Ping{7});
    ASSERT_TRUE(pair.ann.expect<protocol::Pong>(2s)) << server.log();
    EXPECT_EQ(server.stop(), 0);
    // Read after the process has exited: what it sent before closing is still in the client's
    // socket. The helper's drain time of 0 seconds ends the running game at once.
    const auto end = pair.ann.expect<protocol::TournamentEnd>(2s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, protocol::EndReason::SERVER_STOPPING);
    const auto refused = pair.bo.expect<protocol::Refused>(2s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, ErrorCode::SHUTTING_DOWN);
    EXPECT_TRUE(pair.bo.closedWithin(1s));
}

TEST(ServerCommandLine, helpListsTheOptionsAndBadInputStopsWithAReason) {
    const std::string words =
        std::filesystem::temp_directory_path() / ("words-" + std::to_string(getpid()) + ".db");
    ServerProcess::writeWordDatabase(words);
    const auto [helpStatus, help] = ServerProcess::runToExit({"--help"});
    EXPECT_EQ(helpStatus, 0);
    // SIGHUP is not an option but must also be explained in the help text.
    for (const char* option :
         {"--listen", "--db", "--bot-wait", "--tournament-seconds", "--redis", "--max-frame", "--max-output",
          "--idle-timeout", "--read-timeout", "--rate", "--max-connections", "--log-level", "--word-db",
          "--keep-recordings", "--leaderboard", "--max-per-address", "--alive-seconds", "SIGHUP"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Status 2 goes with a rejected option or an unusable server database, and 1 with a word
    // database that cannot be read. The database rows give a valid listen address, and the --db
    // row a good word database, so that only the path under test is wrong.
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    } bad[] = {
        {{"--bogus"}, 2, "unknown option"},
        {{"--listen", "nowhere"}, 2, "--listen needs a valid value"},
        {{"--rate", "-5"}, 2, "--rate needs a valid value"},
        {{"--word-db", "/nonexistent/words.db", "--listen", "127.0.0.1:0"},
         1,
         "cannot read the word database"},
        {{"--db", "/nonexistent/dir/server.db", "--listen", "127.0.0.1:0", "--word-db", words},
         2,
         "cannot use the database /nonexistent/dir/server.db"},
        {{"--leaderboard", "no-maximum"}, 2, "--leaderboard needs a valid value"},
    };
    for (const auto& c : bad) {
        // runToExit() has no time limit, so each row has to make the server end by itself; one
        // that started up normally would hang the test.
        const auto [status, output] = ServerProcess::runToExit(c.arguments);
        EXPECT_EQ(status, c.status) << c.arguments[0];
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
}
