/*
 * Plays tournaments in process, with virtual time and fake participants that store what they are
 * sent. The fixture starts a 120 second game for p1 and p2; a test then relays updates, reports
 * scores, lets players go or moves the clock, and reads the result from the fakes' lists and from
 * recordings(). An accepted call gives a Refusal that tests as false, and a refused one compares
 * equal to its ErrorCode. Time moves only through timers.advance(), so event times can be compared
 * exactly.
 */
#include "FakeParticipant.h"

#include "protocol/PeerUpdate.h"
#include "service/ScoreBounds.h"
#include "service/Tournament.h"
#include "service/VirtualTimers.h"

#include <gtest/gtest.h>

using namespace server;
using namespace std::chrono_literals;
using protocol::EndReason;
using protocol::ErrorCode;
using protocol::PeerUpdate;

namespace {

// Equal scores give equal bytes, so a second call can serve as the expected value for what was
// relayed.
std::vector<uint8_t> scoreUpdate(int32_t score) {
    return PeerUpdate{PeerUpdate::Kind::SCORE, score}.toBytes();
}
std::vector<uint8_t> strikeUpdate(int32_t strikes) {
    return PeerUpdate{PeerUpdate::Kind::STRIKES, strikes}.toBytes();
}

class TournamentTest : public ::testing::Test {
protected:
    // The callback captures this and counts in endCalls, which lets a test check that the end is
    // announced once and not per player.
    TournamentTest() : tournament("t1", "Versus", 120s, timers, [this](Tournament&) { ++endCalls; }) {
        tournament.addPlayer({"Ann", "p1", "", false}, &ann);
        tournament.addPlayer({"Bo", "p2", "", false}, &bo);
        tournament.start(0xC0FFEE);
    }

    // Keep tournament last. Members are built in this order and destroyed in reverse, so the
    // timers, fakes and counter it was given exist for its whole life.
    VirtualTimers timers;
    FakeParticipant ann;
    FakeParticipant bo;
    int endCalls = 0;
    Tournament tournament;
};

} // namespace

TEST_F(TournamentTest, bothPlayersGetTheSameStartRecord) {
    // ASSERT leaves the test on failure, so the indexing below never reads an empty vector.
    ASSERT_EQ(ann.starts.size(), 1u);
    ASSERT_EQ(bo.starts.size(), 1u);
    EXPECT_EQ(ann.starts[0], bo.starts[0]);
    const protocol::TournamentStart& start = ann.starts[0];
    EXPECT_EQ(start.tournamentId, "t1");
    EXPECT_EQ(start.timeSeconds, 120u);
    EXPECT_EQ(start.seed, 0xC0FFEEu);
    EXPECT_FALSE(start.gameControlled);
    ASSERT_EQ(start.players.size(), 2u);
    EXPECT_EQ(start.players[1].name, "Bo");
}

TEST_F(TournamentTest, relayReachesTheOtherPlayerStampedWithTheSender) {
    EXPECT_FALSE(tournament.relay("p1", scoreUpdate(250)));
    ASSERT_EQ(bo.data.size(), 1u);
    EXPECT_TRUE(ann.data.empty());
    EXPECT_EQ(bo.data[0].sender.id, "p1");
    EXPECT_EQ(bo.data[0].sender.name, "Ann");
    EXPECT_EQ(bo.data[0].data, scoreUpdate(250));
    // Bytes that are not a score or strike update are relayed as they are.
    EXPECT_FALSE(tournament.relay("p2", {1, 2, 3}));
    // at() throws if nothing arrived, where an index would read past the end.
    EXPECT_EQ(ann.data.at(0).data, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(TournamentTest, refusesFallingScoresStrikesOutOfRangeAndStrangers) {
    // Both ways of sending a score are raised to 300 first, so each has something to fall from:
    // 299 by relay and 10 by report.
    EXPECT_FALSE(tournament.relay("p1", scoreUpdate(300)));
    EXPECT_FALSE(tournament.reportScore("p1", 300));
    // The calls run in table order while the array is built, before the loop compares the first
    // result.
    const struct {
        const char* what;
        Refusal got;
        ErrorCode expected;
    } cases[] = {
        {"falling score update", tournament.relay("p1", scoreUpdate(299)), ErrorCode::SCORE_DECREASED},
        {"falling reported score", tournament.reportScore("p1", 10), ErrorCode::SCORE_DECREASED},
        {"strikes 4", tournament.relay("p1", strikeUpdate(4)), ErrorCode::STRIKES_OUT_OF_RANGE},
        {"strikes -1", tournament.relay("p1", strikeUpdate(-1)), ErrorCode::STRIKES_OUT_OF_RANGE},
        {"a player not in it", tournament.relay("p9", scoreUpdate(1)), ErrorCode::NOT_IN_TOURNAMENT},
        {"a stranger's score", tournament.reportScore("p9", 1), ErrorCode::NOT_IN_TOURNAMENT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
    // The one delivery is the accepted 300. Reporting a score sends the other player nothing.
    EXPECT_EQ(bo.data.size(), 1u) << "refused updates are not relayed";
    // 3 is the highest count accepted, and reaching it does not end the game.
    EXPECT_FALSE(tournament.relay("p1", strikeUpdate(3)));
    EXPECT_FALSE(tournament.finished());
}

TEST_F(TournamentTest, endsForBothAtItsTimeWithTheRanking) {
    tournament.reportScore("p1", 400);
    tournament.reportScore("p2", 900);
    // One second short of the limit: 120 - 119 leaves 1, and nobody has been sent an end.
    timers.advance(119s);
    EXPECT_TRUE(ann.ends.empty());
    EXPECT_EQ(tournament.secondsLeft(), 1);
    timers.advance(1s);
    ASSERT_EQ(ann.ends.size(), 1u);
    ASSERT_EQ(bo.ends.size(), 1u);
    EXPECT_EQ(ann.ends[0], bo.ends[0]);
    EXPECT_EQ(ann.ends[0].reason, EndReason::TIME_UP);
    ASSERT_EQ(ann.ends[0].ranking.size(), 2u);
    EXPECT_EQ(ann.ends[0].ranking[0].playerId, "p2");
    EXPECT_EQ(ann.ends[0].ranking[0].score, 900u);
    EXPECT_EQ(endCalls, 1);
    // After the end even a member is answered as a stranger, though 500 would be a rise for p1.
    EXPECT_EQ(tournament.relay("p1", scoreUpdate(500)), ErrorCode::NOT_IN_TOURNAMENT);
}

TEST_F(TournamentTest, aLeaverForfeitsAndTheOtherPlaysToTheEnd) {
    tournament.reportScore("p1", 800);
    timers.advance(30s);
    tournament.leave("p1");
    EXPECT_FALSE(tournament.finished());
    EXPECT_FALSE(tournament.relay("p2", scoreUpdate(100)));
    EXPECT_TRUE(ann.data.empty()) << "nothing is delivered to a player who left";
    ASSERT_EQ(bo.left.size(), 1u);
    EXPECT_EQ(bo.left[0].player.id, "p1");
    // 30 s before the leave and 90 s here make the full 120 s, so leaving neither shortens nor
    // restarts the clock.
    timers.advance(90s);
    ASSERT_EQ(bo.ends.size(), 1u);
    EXPECT_TRUE(ann.ends.empty());
    const auto& ranking = bo.ends[0].ranking;
    // A forfeit does not cost the place: the 800 reported before leaving still ranks above the
    // other player, and only the flag tells the difference.
    EXPECT_EQ(ranking[0].playerId, "p1");
    EXPECT_TRUE(ranking[0].forfeited);
    EXPECT_FALSE(ranking[1].forfeited);
    EXPECT_TRUE(tournament.recordings()[0].forfeited);
}

TEST_F(TournamentTest, aForfeiterIsToldAtOnceAndTheLastForfeitEndsIt) {
    EXPECT_FALSE(tournament.forfeit("p1"));
    // Unlike leave(), forfeit() sends the player an end record at once, with no time advanced.
    ASSERT_EQ(ann.ends.size(), 1u);
    EXPECT_EQ(ann.ends[0].reason, EndReason::FORFEITED);
    EXPECT_TRUE(bo.ends.empty());
    ASSERT_EQ(bo.left.size(), 1u) << "the other is told and plays on";
    EXPECT_EQ(tournament.forfeit("p1"), ErrorCode::NOT_IN_TOURNAMENT);
    EXPECT_FALSE(tournament.forfeit("p2"));
    EXPECT_TRUE(tournament.finished());
    EXPECT_EQ(bo.ends.back().reason, EndReason::FORFEITED);
    EXPECT_EQ(endCalls, 1);
}

TEST_F(TournamentTest, recordsEachPlayersTimeline) {
    timers.advance(5s);
    tournament.relay("p1", scoreUpdate(25));
    tournament.reportScore("p1", 25);
    timers.advance(2500ms);
    tournament.relay("p1", strikeUpdate(1));
    // Bytes that are neither a score nor a strike update leave no event in the recording.
    tournament.relay("p1", {9, 9});
    const auto games = tournament.recordings();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].playerName, "Ann");
    EXPECT_EQ(games[0].finalScore, 25u);
    // Times count from the start: 5 s, then 5 s + 2.5 s = 7500 ms. A relayed and a reported score
    // are separate kinds, so the same 25 is listed twice.
    const std::vector<Recording::Event> expected = {
        {5000ms, Recording::Kind::SCORE_UPDATE, 25},
        {5000ms, Recording::Kind::SCORE_REPORT, 25},
        {7500ms, Recording::Kind::STRIKE_UPDATE, 1},
    };
    EXPECT_EQ(games[0].events, expected);
    EXPECT_TRUE(games[1].events.empty());
}

TEST_F(TournamentTest, anUnchangedScoreIsRelayedAgainAndRecordedOnce) {
    EXPECT_FALSE(tournament.relay("p1", scoreUpdate(300)));
    EXPECT_FALSE(tournament.relay("p1", scoreUpdate(300))) << "equal is not lower";
    EXPECT_FALSE(tournament.reportScore("p1", 300));
    EXPECT_FALSE(tournament.reportScore("p1", 300));
    // Repeats are delivered but must not make the recording grow: 200 equal strikes leave one
    // event.
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(tournament.relay("p1", strikeUpdate(1)));
    }
    // 2 score relays and 200 strike relays.
    EXPECT_EQ(bo.data.size(), 202u);
    const std::vector<Recording::Event> expected = {
        {0ms, Recording::Kind::SCORE_UPDATE, 300},
        {0ms, Recording::Kind::SCORE_REPORT, 300},
        {0ms, Recording::Kind::STRIKE_UPDATE, 1},
    };
    EXPECT_EQ(tournament.recordings()[0].events, expected);
}

TEST_F(TournamentTest, scoresBeyondTheBanksOrRisingTooFastAreRefused) {
    // No bounds set: an update's value is unsigned, so 2^31 is a rise, not a fall.
    EXPECT_FALSE(tournament.relay("p2", PeerUpdate{PeerUpdate::Kind::SCORE, INT32_MIN}.toBytes()));
    // The end callback may be null; this game runs to its end without one.
    Tournament bounded("t2", "Versus", 120s, timers, nullptr);
    // 10000 caps the score and 2000 limits how fast it rises. At 0 s 2000 passes and 2001 does
    // not; after 5 s 10000 passes and 10001 does not.
    bounded.setScoreBounds(ScoreBounds{10000, 2000});
    FakeParticipant cy, dee;
    bounded.addPlayer({"Cy", "p3", "", false}, &cy);
    bounded.addPlayer({"Dee", "p4", "", false}, &dee);
    bounded.start(1);
    EXPECT_FALSE(bounded.reportScore("p3", 2000)) << "one best word in the first second";
    EXPECT_EQ(bounded.reportScore("p3", 2001), ErrorCode::IMPLAUSIBLE_SCORE);
    EXPECT_EQ(bounded.relay("p3", scoreUpdate(2001)), ErrorCode::IMPLAUSIBLE_SCORE);
    timers.advance(5s);
    EXPECT_FALSE(bounded.relay("p3", scoreUpdate(10000)));
    EXPECT_EQ(bounded.relay("p3", scoreUpdate(10001)), ErrorCode::IMPLAUSIBLE_SCORE);
    // This fits a uint32_t but not an int32_t, so it must be compared as unsigned to be seen as
    // too high.
    EXPECT_EQ(bounded.reportScore("p3", 4'000'000'000u), ErrorCode::IMPLAUSIBLE_SCORE);
    EXPECT_EQ(dee.data.size(), 1u) << "refused updates are not relayed";
    timers.advance(120s);
    const auto games = bounded.recordings();
    // The final score is the reported 2000, not the 10000 that was only relayed.
    EXPECT_EQ(games[0].finalScore, 2000u);
    EXPECT_TRUE(games[0].complete) << "played to the end";
}

TEST_F(TournamentTest, aBotNeverKeepsATournamentGoingAlone) {
    FakeParticipant bot, cy;
    Tournament withBot("t3", "Versus", 120s, timers, nullptr);
    withBot.addPlayer({"Cy", "p3", "", false}, &cy);
    // The last field marks a bot. Once p3 leaves, only the bot remains and the game ends without
    // waiting for its 120 s.
    withBot.addPlayer({"Robo", "b1", "", true}, &bot);
    withBot.start(1);
    withBot.leave("p3");
    EXPECT_TRUE(withBot.finished());
    ASSERT_EQ(bot.ends.size(), 1u);
    EXPECT_EQ(bot.ends[0].reason, EndReason::ALL_FINISHED);
    EXPECT_FALSE(withBot.recordings()[0].complete) << "a game left early is no bot's recording";
}
