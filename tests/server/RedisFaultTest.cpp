// Scaled-out processes through the faults of a real deployment: Redis restarting, a process killed
// or stopped with players in play or waiting, two processes given one id.

#include "RedisProcess.h"
#include "ServerProcess.h"
#include "TestClient.h"

#include "protocol/ClientMessages.h"
#include "protocol/PeerUpdate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using protocol::EndReason;
using protocol::PeerUpdate;
using server::TestClient;

namespace {

// Each test gets its own Redis, while the server processes are locals of the test body. They are
// therefore gone before the fixture, and the Redis with it, is destroyed.
class RedisFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (RedisProcess::binary().empty()) {
            // A skip or a failed assertion in SetUp keeps the test body from running, so the tests
            // can use redis without checking it.
            GTEST_SKIP() << "redis-server is not installed (scripts/install-deps installs it)";
        }
        redis = std::make_unique<RedisProcess>();
        ASSERT_TRUE(redis->ready());
    }

    // One second for --alive-seconds keeps short the time until a dead process is noticed. The
    // default bot wait of 30 s is longer than the waits for a match, so a test that wants a bot
    // passes a smaller value.
    std::unique_ptr<ServerProcess> server(const std::string& id, int tournamentSeconds,
                                          const std::string& botWait = "30") {
        return std::make_unique<ServerProcess>(
            std::vector<std::string>{"--redis", redis->address(), "--server-id", id, "--alive-seconds", "1",
                                     "--tournament-seconds", std::to_string(tournamentSeconds), "--bot-wait",
                                     botWait},
            id);
    }

    // A player with its hello done.
    static TestClient player(const ServerProcess& process, const std::string& name) {
        TestClient client;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(client.connect("127.0.0.1", process.port()));
        EXPECT_FALSE(client.hello(name, process.bankHash()).empty());
        return client;
    }

    // Checks the condition at least once, then about every 20 ms, and gives false once the limit
    // has passed. The condition may itself talk to Redis, so the real wait can be somewhat longer
    // than the limit.
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // EXISTS answers with the number of keys found, so ":1" means that the process's heartbeat key
    // is there.
    bool alive(const std::string& id) { return redis->command({"EXISTS", "quillory:alive:" + id}) == ":1"; }

    // first waits in the shared queue, then second asks: second's process owns the tournament.
    std::optional<protocol::TournamentStart> matchAcross(TestClient& first, TestClient& second) {
        first.send(protocol::FindMatch{});
        EXPECT_TRUE(first.expect<protocol::MatchQueued>(2s));
        // Waits for the entry in Redis itself before second asks. If second asked earlier, it
        // could be queued as well, and which process owns the match would be left to chance.
        EXPECT_TRUE(waitFor([&] { return redis->listLength("quillory:queue") == 1; }, 2s));
        second.send(protocol::FindMatch{});
        auto firstStart = first.expect<protocol::TournamentStart>(3s);
        auto secondStart = second.expect<protocol::TournamentStart>(3s);
        // Both players must have received the very same start. A missing or differing one gives
        // nullopt, which the caller reports.
        if (!firstStart || !secondStart || !(*firstStart == *secondStart)) {
            return std::nullopt;
        }
        return firstStart;
    }

    // Ann on east and Bo on west in one tournament, owned by west.
    struct Across {
        // Members are destroyed in reverse order, so the clients disconnect before the processes
        // they talk to are stopped.
        std::unique_ptr<ServerProcess> east, west;
        TestClient ann, bo;
        protocol::TournamentStart start;
    };
    // Gives false when a process did not come up or no common match was made. Bo asks second,
    // which is what makes west the owner.
    bool playAcross(Across& across, int tournamentSeconds) {
        across.east = server("east", tournamentSeconds);
        across.west = server("west", tournamentSeconds);
        if (!across.east->running() || !across.west->running()) {
            return false;
        }
        across.ann = player(*across.east, "Ann");
        across.bo = player(*across.west, "Bo");
        const auto start = matchAcross(across.ann, across.bo);
        // On failure start is left empty, so it may be used only after a true result.
        across.start = start.value_or(protocol::TournamentStart{});
        return start.has_value();
    }

    std::unique_ptr<RedisProcess> redis;
};

} // namespace

TEST_F(RedisFaults, aRedisRestartMidTournamentAndBetweenMatchesIsRidden) {
    Across game;
    ASSERT_TRUE(playAcross(game, 2));
    auto& [east, west, ann, bo, start] = game;

    // Mid-tournament: both players still get their end, the one away from the owner included.
    redis->kill();
    // start() returns true only once Redis answers again. What it held before the kill is lost, so
    // the servers have to carry on with an empty one.
    ASSERT_TRUE(redis->start());
    const auto boEnd = bo.expect<protocol::TournamentEnd>(4s);
    // Bo is connected to the owner, while Ann's end has to cross from west to east, so she is
    // given more time.
    const auto annEnd = ann.expect<protocol::TournamentEnd>(8s);
    ASSERT_TRUE(boEnd && annEnd) << east->log();
    EXPECT_EQ(annEnd->reason, EndReason::TIME_UP);
    EXPECT_EQ(annEnd->tournamentId, start.tournamentId);

    // Between matches, with Redis away: two players of one process meet each other, not robots.
    redis->kill();
    TestClient cy = player(*east, "Cy");
    ann.send(protocol::FindMatch{});
    cy.send(protocol::FindMatch{});
    // The 3 s allowed are far below the 30 s bot wait, so a start within them must come from Ann
    // and Cy meeting on east.
    const auto local = cy.expect<protocol::TournamentStart>(3s);
    ASSERT_TRUE(local) << east->log();
    ASSERT_EQ(local->players.size(), 2u);
    EXPECT_FALSE(local->players[0].isBot || local->players[1].isBot);

    // Redis back: both processes beat again and the shared queue and relay work across them.
    ASSERT_TRUE(redis->start());
    // The restarted Redis began empty, so a heartbeat key found now was written after the restart.
    ASSERT_TRUE(waitFor([&] { return alive("east") && alive("west"); }, 5s)) << east->log() << west->log();
    TestClient dee = player(*east, "Dee");
    TestClient eve = player(*west, "Eve");
    const auto across = matchAcross(dee, eve);
    ASSERT_TRUE(across) << east->log() << west->log();
    const auto update = PeerUpdate{PeerUpdate::Kind::SCORE, 75}.toBytes();
    // Eve is on west and Dee on east, so the update can arrive only if east listens to Redis
    // again.
    eve.send(protocol::SendPeerData{across->tournamentId, eve.playerId(), update});
    const auto atDee = dee.expect<protocol::PeerData>(2s);
    ASSERT_TRUE(atDee) << "the subscription is back";
    EXPECT_EQ(atDee->data, update);
}

TEST_F(RedisFaults, aKilledProcessIsTakenAsGoneByTheOther) {
    for (const bool ownerKilled : {true, false}) {
        SCOPED_TRACE(ownerKilled ? "the owner is killed" : "the other process is killed");
        // The first pass ends with the survivor's player queued again and one process killed.
        // Clearing Redis keeps such leftovers from the second pass, which uses the same ids.
        redis->command({"FLUSHALL"});
        Across game;
        // With a tournament of 60 s, an end that arrives within the 10 s below cannot be the
        // clock's.
        ASSERT_TRUE(playAcross(game, 60));
        auto& [east, west, ann, bo, start] = game;
        bo.send(protocol::ReportScore{start.tournamentId, bo.playerId(), 75});
        ann.send(protocol::ReportScore{start.tournamentId, ann.playerId(), 25});
        // Reports that are accepted get no answer to wait for here, and Ann's has to travel to
        // west, so both are given a moment before the crash.
        std::this_thread::sleep_for(200ms);

        // The owner is west in both passes. Only the choice of which process dies, and so which
        // player is left alone, changes.
        ServerProcess& dead = ownerKilled ? *west : *east;
        ServerProcess& survivor = ownerKilled ? *east : *west;
        TestClient& alone = ownerKilled ? ann : bo;
        const std::string goneId = ownerKilled ? bo.playerId() : ann.playerId();
        dead.crash();
        if (ownerKilled) {
            // The end comes once the owner's heartbeat has been missing a while, long before the
            // tournament's own minute is up.
            const auto end = ann.expect<protocol::TournamentEnd>(10s);
            ASSERT_TRUE(end) << survivor.log();
            EXPECT_EQ(end->reason, EndReason::ALL_FINISHED);
            ASSERT_EQ(end->ranking.size(), 2u);
            // Ann comes first with 25 points although Bo reported 75: a player whose process died
            // counts as having forfeited.
            EXPECT_EQ(end->ranking[0].playerId, ann.playerId());
            EXPECT_FALSE(end->ranking[0].forfeited);
            EXPECT_EQ(end->ranking[1].playerId, goneId);
            EXPECT_TRUE(end->ranking[1].forfeited);
        } else {
            // With the owner alive the tournament goes on, and Bo is told that his opponent left
            // instead of getting an end.
            const auto left = bo.expect<protocol::OpponentLeft>(10s);
            ASSERT_TRUE(left) << survivor.log();
            EXPECT_EQ(left->player.id, goneId);
            // Ann is already counted as gone, so Bo's forfeit leaves nobody playing and the end
            // comes at once.
            bo.send(protocol::Forfeit{start.tournamentId, bo.playerId()});
            const auto end = bo.expect<protocol::TournamentEnd>(2s);
            ASSERT_TRUE(end);
            // Both players have left by now, so the test looks the entry up by id and does not
            // rely on a place in the ranking.
            const auto gone =
                std::find_if(end->ranking.begin(), end->ranking.end(),
                             [&](const protocol::RankEntry& e) { return e.playerId == goneId; });
            ASSERT_NE(gone, end->ranking.end());
            EXPECT_TRUE(gone->forfeited) << "the dead process's player left";
        }
        // Free to play again at once.
        alone.send(protocol::FindMatch{});
        EXPECT_TRUE(alone.expect<protocol::MatchQueued>(2s));
    }
}

TEST_F(RedisFaults, aForfeitAwayFromTheOwnerIsAnsweredAtOnce) {
    Across game;
    ASSERT_TRUE(playAcross(game, 60));
    // Ann is on east and the tournament on west. The 2 s limit shows that she need not wait for
    // the end of the 60 s game.
    game.ann.send(protocol::Forfeit{game.start.tournamentId, game.ann.playerId()});
    const auto end = game.ann.expect<protocol::TournamentEnd>(2s);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->reason, EndReason::FORFEITED);
}

TEST_F(RedisFaults, aStoppedProcessLeavesNoGhostInTheQueue) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "SIGKILL" : "SIGTERM");
        redis->command({"FLUSHALL"});
        auto east = server("east", 60);
        // West gives a bot after 1 s, so Bo soon gets an opponent. East keeps the 30 s wait, so
        // Ann is still queued when her process goes.
        auto west = server("west", 60, "1");
        ASSERT_TRUE(east->running() && west->running());
        TestClient ann = player(*east, "Ann");
        ann.send(protocol::FindMatch{});
        ASSERT_TRUE(ann.expect<protocol::MatchQueued>(2s));
        ASSERT_TRUE(waitFor([&] { return redis->listLength("quillory:queue") == 1; }, 2s));
        if (killed) {
            east->crash();
        } else {
            EXPECT_EQ(east->stop(), 0);
            // Read once with no waiting: after a clean stop the entry must be gone by the time the
            // process has exited.
            EXPECT_EQ(redis->listLength("quillory:queue"), 0) << "a clean stop takes its players out";
        }
        // A killed process cannot take its own entry out, so the queue is given up to 8 s to
        // become empty. Bo asks only after that.
        ASSERT_TRUE(waitFor([&] { return redis->listLength("quillory:queue") == 0; }, 8s));
        TestClient bo = player(*west, "Bo");
        bo.send(protocol::FindMatch{});
        const auto start = bo.expect<protocol::TournamentStart>(4s);
        ASSERT_TRUE(start);
        ASSERT_EQ(start->players.size(), 2u);
        // Which place the bot takes is not fixed here. It is enough that one of the two players is
        // a bot.
        EXPECT_TRUE(start->players[0].isBot || start->players[1].isBot) << "never the ghost of Ann";
    }
}

TEST_F(RedisFaults, aLiveIdRefusesASecondProcessAndRestartsHandOutNewIds) {
    auto east = server("east", 60);
    ASSERT_TRUE(east->running());
    const std::string words = east->directory() + "/second-words.db";
    ServerProcess::writeWordDatabase(words);
    // Started with the id that east is using, the second process is expected to exit by itself. It
    // gets its own word database so that the shared id is what it is refused for.
    const auto [status, output] = ServerProcess::runToExit(
        {"--listen", "127.0.0.1:0", "--db", ":memory:", "--word-db", words, "--redis", redis->address(),
         "--server-id", "east", "--alive-seconds", "1"});
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("in use by another live process"), std::string::npos) << output;

    // The client is a temporary and disconnects at the end of this statement. Only the id is kept.
    const std::string first = player(*east, "Ann").playerId();
    EXPECT_EQ(east->stop(), 0);
    // A clean stop frees the id at once, so a new process may take it over.
    auto again = server("east", 60);
    ASSERT_TRUE(again->running()) << again->log();
    const std::string second = player(*again, "Ann").playerId();
    // rfind with position 0 can match only at the beginning, so this checks that the id starts
    // with the server's name.
    EXPECT_EQ(first.rfind("east-", 0), 0u);
    // Same server id and same player name, yet a restarted process must not give out a player id
    // used before.
    EXPECT_NE(first, second);
}
