/*
 * Drives a lobby by hand: fake participants collect what they are sent in lists, and virtual
 * timers move only when a test advances them, so waits of minutes take no real time and their
 * edges can be checked to the millisecond. The lobby tests share one fixture whose service owns
 * the lobby and the recordings. A call such as findMatch or relay gives back an error or nothing,
 * and its effects are then read from the participants. The last test leaves the lobby out and
 * checks the recording store against a database file that is closed and opened again.
 */
#include "FakeParticipant.h"

#include "protocol/PeerUpdate.h"
#include "service/RecordingStore.h"
#include "service/Service.h"
#include "service/VirtualTimers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace server;
using namespace std::chrono_literals;
using protocol::ErrorCode;
using protocol::PeerUpdate;

namespace {

// The last field is isBot, so the players made here count as people.
protocol::PlayerInfo person(const std::string& name, const std::string& id) {
    return {name, id, "", false};
}

class LobbyTest : public ::testing::Test {
protected:
    // The waits below are built on these two lengths: a bot comes after 8 s, and a tournament ends
    // 120 s after its start.
    static ServiceConfig makeConfig() {
        ServiceConfig config;
        config.serverId = "s";
        config.botWait = 8s;
        config.tournamentLength = 120s;
        return config;
    }

    // The timers stand before the service because members are built in order and the service is
    // given the timers when it is constructed.
    VirtualTimers timers;
    Service service{makeConfig(), timers};
    Lobby& lobby = service.lobby();
    FakeParticipant ann;
    FakeParticipant bo;
};

// What a bot sent, as (second, kind, value), from the peer data a person received.
std::vector<std::tuple<int64_t, PeerUpdate::Kind, int32_t>> updatesOf(const FakeParticipant& player,
                                                                      const std::vector<TimePoint>& times) {
    // Entry i of times belongs to message i of player.data, so times must be at least as long as
    // data. The first field is in milliseconds: an arrival 1.5 s into the game gives 1500.
    std::vector<std::tuple<int64_t, PeerUpdate::Kind, int32_t>> updates;
    for (size_t i = 0; i < player.data.size(); ++i) {
        const auto update = PeerUpdate::fromBytes(player.data[i].data);
        updates.emplace_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(times[i].time_since_epoch()).count(),
            update->kind, update->value);
    }
    return updates;
}

} // namespace

TEST_F(LobbyTest, twoWaitingPlayersAreMatchedIntoOneTournament) {
    // findMatch returns an optional error, so false means that the request was accepted.
    EXPECT_FALSE(lobby.findMatch(person("Ann", "p1"), ann));
    // The queued message carries the bot wait in seconds, here the 8 of makeConfig.
    EXPECT_EQ(ann.queued, std::vector<uint16_t>{8});
    EXPECT_TRUE(ann.starts.empty());
    // The second request makes the match within the call itself: both starts are there before any
    // timer moves.
    EXPECT_FALSE(lobby.findMatch(person("Bo", "p2"), bo));
    ASSERT_EQ(ann.starts.size(), 1u);
    ASSERT_EQ(bo.starts.size(), 1u);
    EXPECT_EQ(ann.starts[0], bo.starts[0]);
    EXPECT_EQ(ann.starts[0].players.size(), 2u);
    EXPECT_FALSE(ann.starts[0].players[1].isBot);
    EXPECT_EQ(lobby.findMatch(person("Ann", "p1"), ann), ErrorCode::ALREADY_IN_MATCH);
    // Goes past the 8 s bot wait, so a bot timer left over from Ann's time in the queue would have
    // fired by now.
    timers.advance(10s);
    EXPECT_EQ(lobby.tournamentCount(), 1u) << "no bot joins a matched pair";

    const std::string id = ann.starts[0].tournamentId;
    EXPECT_FALSE(lobby.relay("p1", id, PeerUpdate{PeerUpdate::Kind::SCORE, 25}.toBytes()));
    EXPECT_EQ(bo.data.size(), 1u);
    // Two ways to be refused: a player of a running tournament naming an unknown one, and an
    // unknown player naming the running one.
    EXPECT_EQ(lobby.relay("p1", "s-t99", {1}), ErrorCode::NOT_IN_TOURNAMENT);
    EXPECT_EQ(lobby.reportScore("p3", id, 5), ErrorCode::NOT_IN_TOURNAMENT);
}

TEST_F(LobbyTest, aBotReplaysTheBuiltInGameOnItsTimeline) {
    lobby.findMatch(person("Ann", "p1"), ann);
    // Checks both sides of the limit: nothing at 7999 ms, a start at exactly 8000 ms.
    timers.advance(7999ms);
    EXPECT_TRUE(ann.starts.empty());
    timers.advance(1ms);
    ASSERT_EQ(ann.starts.size(), 1u);
    const protocol::TournamentStart start = ann.starts[0];
    ASSERT_EQ(start.players.size(), 2u);
    EXPECT_TRUE(start.players[1].isBot);

    std::vector<TimePoint> arrivals;
    // No time has passed since the start was delivered, so this is the moment the bot's timeline
    // begins.
    const TimePoint startedAt = timers.now();
    // 1200 steps of 100 ms make the full 120 s, so the last step also brings the tournament's end.
    for (int tick = 0; tick < 1200; ++tick) { // 120 s in steps of 0.1 s
        const size_t before = ann.data.size();
        timers.advance(100ms);
        for (size_t i = before; i < ann.data.size(); ++i) {
            // A message is noted with the end of the step it came in: one sent at 1250 ms would be
            // noted as 1300. The exact comparison below therefore needs recorded times that are
            // multiples of 100 ms.
            arrivals.push_back(TimePoint(timers.now() - startedAt));
        }
    }
    // Every recorded update arrives at its recorded time (to the step), stamped with the bot.
    const Recording builtIn = RecordingStore::builtIn();
    std::vector<std::tuple<int64_t, PeerUpdate::Kind, int32_t>> expected;
    for (const Recording::Event& event : builtIn.events) {
        // A score report goes to the tournament and not to the opponent, so it is left out here
        // and checked through the final ranking instead.
        if (event.kind != Recording::Kind::SCORE_REPORT) {
            expected.emplace_back(event.at.count(),
                                  event.kind == Recording::Kind::SCORE_UPDATE ? PeerUpdate::Kind::SCORE
                                                                              : PeerUpdate::Kind::STRIKES,
                                  static_cast<int32_t>(event.value));
        }
    }
    EXPECT_EQ(updatesOf(ann, arrivals), expected);
    EXPECT_EQ(ann.data[0].sender.id, start.players[1].id);
    EXPECT_TRUE(ann.data[0].sender.isBot);
    ASSERT_EQ(ann.ends.size(), 1u);
    // Ann reported no score, so the bot is expected in first place.
    EXPECT_EQ(ann.ends[0].ranking[0].score, builtIn.finalScore) << "the bot reports its recorded score";
}

TEST_F(LobbyTest, aFinishedGameBecomesTheNextBotsRecording) {
    lobby.findMatch(person("Ann", "p1"), ann);
    lobby.findMatch(person("Bo", "p2"), bo);
    const std::string id = ann.starts[0].tournamentId;
    // Ann's events fall at 3 s and 5 s of the game. The 120 s after them bring the clock to 125 s,
    // past the tournament's end, which is when the recording is counted.
    timers.advance(3s);
    lobby.relay("p1", id, PeerUpdate{PeerUpdate::Kind::SCORE, 75}.toBytes());
    lobby.reportScore("p1", id, 75);
    timers.advance(2s);
    lobby.relay("p1", id, PeerUpdate{PeerUpdate::Kind::STRIKES, 1}.toBytes());
    timers.advance(120s);
    // Bo sent nothing, so of the two games only Ann's counts.
    EXPECT_EQ(service.recordings().count(), 1) << "only a game with events is kept";
    EXPECT_EQ(lobby.tournamentCount(), 0u);

    FakeParticipant cy;
    lobby.findMatch(person("Cy", "p3"), cy);
    // Nobody else is waiting, so after 8 s Cy gets a bot, which replays the one stored game.
    timers.advance(8s);
    ASSERT_EQ(cy.starts.size(), 1u);
    // The replay keeps the recorded spacing: the score after 3 s and the strike 2 s later. The
    // score report Ann made at 3 s must not reach Cy as a second message.
    timers.advance(3s);
    ASSERT_EQ(cy.data.size(), 1u);
    EXPECT_EQ(PeerUpdate::fromBytes(cy.data[0].data), (PeerUpdate{PeerUpdate::Kind::SCORE, 75}));
    timers.advance(2s);
    ASSERT_EQ(cy.data.size(), 2u);
    EXPECT_EQ(PeerUpdate::fromBytes(cy.data[1].data), (PeerUpdate{PeerUpdate::Kind::STRIKES, 1}));
}

TEST_F(LobbyTest, cancelLeavesTheQueueAndNoBotComes) {
    lobby.findMatch(person("Ann", "p1"), ann);
    EXPECT_FALSE(lobby.cancel("p1"));
    EXPECT_EQ(ann.cancelled, 1);
    EXPECT_EQ(lobby.cancel("p1"), ErrorCode::NOT_QUEUED);
    // Well past the 8 s at which a bot would have come had the cancel left its timer working.
    timers.advance(20s);
    EXPECT_TRUE(ann.starts.empty());
    lobby.findMatch(person("Bo", "p2"), bo);
    EXPECT_TRUE(bo.starts.empty()) << "the cancelled player is not matched";
    // Only Bo is counted as waiting.
    EXPECT_EQ(lobby.waitingCount(), 1u);
}

TEST_F(LobbyTest, aPlayerWhoLeftWhileWaitingIsNotMatched) {
    lobby.findMatch(person("Ann", "p1"), ann);
    // Unlike cancel, this is the path of a player who goes away altogether. The queue entry has to
    // go too, or Bo would be matched with someone absent.
    lobby.leave("p1");
    lobby.findMatch(person("Bo", "p2"), bo);
    EXPECT_TRUE(bo.starts.empty());
    EXPECT_TRUE(ann.starts.empty());
}

TEST_F(LobbyTest, aForfeiterCanLookForTheNextMatchAtOnce) {
    lobby.findMatch(person("Ann", "p1"), ann);
    lobby.findMatch(person("Bo", "p2"), bo);
    const std::string first = ann.starts[0].tournamentId;
    EXPECT_FALSE(lobby.forfeit("p1", first));
    // The first forfeit already took Ann out, so a repeated one finds her in no tournament.
    EXPECT_EQ(lobby.forfeit("p1", first), ErrorCode::NOT_IN_TOURNAMENT);
    EXPECT_FALSE(lobby.findMatch(person("Ann", "p1"), ann));
    // Bo is still playing the first game and cannot be her opponent, so her second start comes
    // from the bot wait.
    timers.advance(8s);
    ASSERT_EQ(ann.starts.size(), 2u);
    EXPECT_NE(ann.starts[1].tournamentId, first);
    EXPECT_TRUE(bo.ends.empty()) << "Bo's game goes on";
}

TEST_F(LobbyTest, stopAllEndsEveryTournament) {
    lobby.findMatch(person("Ann", "p1"), ann);
    lobby.findMatch(person("Bo", "p2"), bo);
    lobby.stopAll();
    // No time was advanced, so this end comes from stopAll and not from the clock.
    ASSERT_EQ(ann.ends.size(), 1u);
    EXPECT_EQ(ann.ends[0].reason, protocol::EndReason::SERVER_STOPPING);
}

TEST(RecordingStore, keepsTheNewestGamesAcrossOpeningsAndReplaysOnlyPlausibleOnes) {
    const auto path =
        std::filesystem::temp_directory_path() / ("recordings-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    // A fixed seed makes the picks the same on each run.
    std::mt19937_64 random(1);
    auto game = [](uint32_t score) {
        Recording made;
        made.playerName = "Ann";
        made.finalScore = score;
        made.events = {{1500ms, Recording::Kind::SCORE_UPDATE, score},
                       {1500ms, Recording::Kind::SCORE_REPORT, score}};
        return made;
    };
    Recording forfeited = game(5);
    forfeited.forfeited = true;
    {
        // The inner block closes the store and its worker before the same file is opened again
        // below.
        StoreWorker worker(path.string());
        RecordingStore store(worker, 3, 1000);
        // With nothing stored, pick falls back to the built-in game.
        EXPECT_EQ(store.pick(random).events, RecordingStore::builtIn().events);
        EXPECT_TRUE(store.save(forfeited));
        EXPECT_EQ(store.pick(random).events, RecordingStore::builtIn().events) << "forfeits are not replayed";
        // The forged score stands for a game stored before scores were checked.
        for (uint32_t score : {75u, 4'000'000'000u, 100u, 150u}) {
            EXPECT_TRUE(store.save(game(score)));
        }
        // Five games were saved, the forfeited one included. The newest three are those scoring
        // 4,000,000,000, 100 and 150.
        EXPECT_EQ(store.count(), 3) << "only the newest three are kept";
    }
    StoreWorker worker(path.string());
    RecordingStore reopened(worker, 3, 1000);
    std::set<uint32_t> picked;
    for (int i = 0; i < 50; ++i) {
        picked.insert(reopened.pick(random).finalScore);
    }
    // Of the three games kept, the one scoring 4,000,000,000 is stored but never picked. Fifty
    // draws give both others ample chance to appear.
    EXPECT_EQ(picked, (std::set<uint32_t>{100, 150}));
    std::filesystem::remove(path);
}
