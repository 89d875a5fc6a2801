// Two quillory-server processes sharing one Redis: players on different processes are matched and
// relay to each other.

#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <thread>

using namespace server;
using namespace std::chrono_literals;
using protocol::PeerUpdate;

TEST(RedisScaleOut, playersOnTwoProcessesAreMatchedAndRelayToEachOther) {
    if (RedisProcess::binary().empty()) {
        GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    }
    RedisProcess redis;
    ASSERT_TRUE(redis.ready());
    // The 30 s bot wait is far longer than the test's own waits, so a match made here is between
    // the two people.
    const std::vector<std::string> common = {"--redis", redis.address(), "--tournament-seconds",
                                             "2",       "--bot-wait",    "30"};
    // Works on a copy, so each process gets the common arguments and only its own id.
    auto with = [&](const std::string& id) {
        auto arguments = common;
        arguments.insert(arguments.end(), {"--server-id", id});
        return arguments;
    };
    // Ann plays from a browser (WebSocket) on east, Bo from the desktop (TCP) on west.
    auto eastArguments = with("east");
    // Port 0 lets the system choose, and webSocketPort() later tells which port it was.
    eastArguments.insert(eastArguments.end(), {"--ws-listen", "127.0.0.1:0"});
    ServerProcess east(eastArguments, "east");
    ServerProcess west(with("west"), "west");
    ASSERT_TRUE(east.running()) << east.log();
    ASSERT_TRUE(west.running()) << west.log();

    TestClient ann;
    TestClient bo;
    ASSERT_TRUE(ann.connectWebSocket("127.0.0.1", east.webSocketPort()));
    ASSERT_TRUE(bo.connect("127.0.0.1", west.port()));
    ASSERT_FALSE(ann.hello("Ann", east.bankHash()).empty());
    ASSERT_FALSE(bo.hello("Bo", west.bankHash()).empty());
    // Player ids start with the id of the process that gave them out, so ids from two processes
    // cannot be the same.
    EXPECT_EQ(ann.playerId().rfind("east-", 0), 0u);
    EXPECT_EQ(bo.playerId().rfind("west-", 0), 0u);

    ann.send(protocol::FindMatch{});
    ASSERT_TRUE(ann.expect<protocol::MatchQueued>(2s));
    // Ann is in the shared queue before Bo asks, so Bo's process makes the match.
    for (int i = 0; i < 200 && redis.listLength("quillory:queue") != 1; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(redis.listLength("quillory:queue"), 1);
    bo.send(protocol::FindMatch{});
    const auto annStart = ann.expect<protocol::TournamentStart>(3s);
    const auto boStart = bo.expect<protocol::TournamentStart>(3s);
    ASSERT_TRUE(annStart && boStart) << east.log() << west.log();
    // Both players must see the same tournament, with the same players in the same order.
    EXPECT_EQ(*annStart, *boStart);
    EXPECT_EQ(annStart->tournamentId.rfind("west-", 0), 0u) << "the process that made the match runs it";

    const auto update = PeerUpdate{PeerUpdate::Kind::SCORE, 200}.toBytes();
    // West runs the tournament, so this update goes from the remote player to the owner's side,
    // and the one Bo sends below goes the other way.
    ann.send(protocol::SendPeerData{annStart->tournamentId, ann.playerId(), update});
    const auto atBo = bo.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(atBo);
    EXPECT_EQ(atBo->sender.id, ann.playerId());
    // Ann said her name only to east, so it must have reached west along with the match.
    EXPECT_EQ(atBo->sender.name, "Ann");
    EXPECT_EQ(atBo->data, update);
    bo.send(protocol::SendPeerData{boStart->tournamentId, bo.playerId(), update});
    const auto atAnn = ann.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(atAnn);
    EXPECT_EQ(atAnn->sender.id, bo.playerId());

    // Checks made by the owning process come back to the remote player.
    ann.send(protocol::ReportScore{annStart->tournamentId, ann.playerId(), 200});
    // A score may not go down: 200 is accepted and 100 after it is refused. West does the
    // checking, so the error has to travel back to east.
    ann.send(protocol::ReportScore{annStart->tournamentId, ann.playerId(), 100});
    const auto refused = ann.expect<protocol::Error>(2s);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, protocol::ErrorCode::SCORE_DECREASED);

    // The tournament lasts 2 s, so its end falls well within these 4 s.
    const auto annEnd = ann.expect<protocol::TournamentEnd>(4s);
    const auto boEnd = bo.expect<protocol::TournamentEnd>(4s);
    ASSERT_TRUE(annEnd && boEnd);
    EXPECT_EQ(*annEnd, *boEnd);
    EXPECT_EQ(annEnd->ranking[0].playerId, ann.playerId());
    // The refused 100 has not replaced the 200.
    EXPECT_EQ(annEnd->ranking[0].score, 200u);
    // An exit status of 0 shows that each process shut down in an orderly way.
    EXPECT_EQ(east.stop(), 0);
    EXPECT_EQ(west.stop(), 0);
}

TEST(RedisScaleOut, oneLeaderboardForEveryProcess) {
    if (RedisProcess::binary().empty()) {
        GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
    }
    RedisProcess redis;
    ASSERT_TRUE(redis.ready());
    ServerProcess east({"--redis", redis.address(), "--server-id", "east"}, "east");
    ServerProcess west({"--redis", redis.address(), "--server-id", "west"}, "west");
    ASSERT_TRUE(east.running() && west.running());
    const std::string board = "leaderboard_total_score";
    TestClient ann;
    TestClient bo;
    ASSERT_TRUE(ann.connect("127.0.0.1", east.port()) && bo.connect("127.0.0.1", west.port()));
    ASSERT_FALSE(ann.hello("Ann", east.bankHash()).empty());
    ASSERT_FALSE(bo.hello("Bo", west.bankHash()).empty());
    ann.send(protocol::SubmitLeaderboardScore{board, 500});
    // Lower than the 500 just sent. The board is expected to keep a player's best score, neither
    // the latest nor the sum.
    ann.send(protocol::SubmitLeaderboardScore{board, 300});
    bo.send(protocol::SubmitLeaderboardScore{board, 700});
    // Nothing confirms a submitted score here, so both processes get a moment to write theirs
    // before the board is read.
    std::this_thread::sleep_for(200ms);
    // Highest score first, with one entry for each player.
    const std::vector<protocol::LeaderboardEntry> expected = {{"Bo", 700}, {"Ann", 500}};
    // Ann reads through east and Bo through west, so each answer must hold a score that was given
    // to the other process.
    for (TestClient* reader : {&ann, &bo}) {
        reader->send(protocol::QueryLeaderboard{board});
        const auto top = reader->expect<protocol::LeaderboardTop>(2s);
        ASSERT_TRUE(top);
        EXPECT_EQ(top->entries, expected) << "each process sees the other's scores";
    }

    // A score given while Redis is away reaches the board once it is back.
    redis.kill();
    // East cannot write this score now and has to hold it until Redis answers again.
    ann.send(protocol::SubmitLeaderboardScore{board, 900});
    std::this_thread::sleep_for(100ms);
    // Redis comes back empty, so the earlier scores may be missing from the board. That is why
    // only its first entry is checked at the end.
    ASSERT_TRUE(redis.start());
    std::optional<protocol::LeaderboardTop> top;
    // Asks up to 50 times with 100 ms between, and stops once 900 leads. Bo asks west while Ann
    // gave her score to east, so seeing it there shows that it went through Redis.
    for (int i = 0; i < 50 && !(top && !top->entries.empty() && top->entries[0].score == 900); ++i) {
        std::this_thread::sleep_for(100ms);
        bo.send(protocol::QueryLeaderboard{board});
        top = bo.expect<protocol::LeaderboardTop>(2s);
    }
    // Checked before the entry is read, since the loop may also end with no answer or an empty
    // board.
    ASSERT_TRUE(top && !top->entries.empty()) << east.log();
    EXPECT_EQ(top->entries[0], (protocol::LeaderboardEntry{"Ann", 900}));
}
