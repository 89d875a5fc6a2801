/*
 * Drives a VersusRound against a fake tournament service, from the start record through messages,
 * clock and a leaving opponent. What the round sends is read from the service's lists; what it
 * receives is posted through the NotificationCenter, so registerForEvents has to come before
 * deliver. Tests that deliver messages also call start first, because a packet from a sender
 * outside the tournament is refused. Results show in the nodes the fixture shares with the round,
 * in the seed of mGame and in the log that mArea collects.
 */
#include "versus/VersusRound.h"
#include "TournamentP2PData.h"
#include "TournamentStartData.h"
#include "model/GameData.h"
#include "model/Rand.h"
#include "versus/OpponentScoreUpdate.h"
#include "versus/OpponentStrikeUpdate.h"

#include "ModelTestSupport.h"
#include "support/FakeTournamentService.h"

#include "engine/Label.h"
#include "engine/NotificationCenter.h"

#include <gtest/gtest.h>

using engine::Label;
using engine::Node;
using engine::RefPtr;
namespace Notification = nextpeer::TournamentNotification;

namespace {

class VersusRoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake is installed before the round is built, and TearDown destroys the round before
        // uninstalling the fake, so the round never outlives the service it talks to.
        mService = &FakeTournamentService::install();
        mService->inTournament = true;
        mService->timeLeft = 120;
        for (RefPtr<Label>* label :
             {&mPlayer1, &mPlayer2, &mP1Score, &mP2Score, &mNextPeerTimer, &mGameTimer})
            *label = Label::create();
        for (RefPtr<Node>* node : {&mStrike1, &mStrike2, &mStrike3, &mIcon})
            *node = Node::create();
        mRound = std::make_unique<VersusRound>(VersusRound::Nodes{mPlayer1, mPlayer2, mP1Score, mP2Score,
                                                                  mStrike1, mStrike2, mStrike3,
                                                                  mNextPeerTimer, mIcon, mGameTimer});
        mGame.setRandomSeed(0);
    }
    void TearDown() override {
        mRound.reset();
        FakeTournamentService::uninstall();
        engine::AutoreleasePool::getInstance().clear();
    }

    // The last flag of each player marks a robot. The defaults give a fixed seed and id; tests
    // pass others where a record has to differ from an earlier one.
    RefPtr<nextpeer::TournamentStartData> record(int seconds, std::vector<nextpeer::TournamentPlayer> players,
                                                 uint32_t seed = 4242, const std::string& id = "t-1") {
        RefPtr<nextpeer::TournamentStartData> start = nextpeer::TournamentStartData::create();
        start->tournamentUuid = id;
        start->tournamentTimeSeconds = seconds;
        start->tournamentRandomSeed = seed;
        start->players = std::move(players);
        // Counted from the stored list, because the parameter has already been moved from.
        start->numberOfPlayers = static_cast<int>(start->players.size());
        return start;
    }
    // One human opponent, id-2, for 120 seconds: the plain case that the other tests vary.
    RefPtr<nextpeer::TournamentStartData> liveRecord(uint32_t seed = 4242, const std::string& id = "t-1") {
        return record(120, {{"Rival", "id-2", "", false}}, seed, id);
    }
    // Observers run before postNotification returns, so a test can check the labels on its next
    // line.
    void deliver(const std::string& sender, const std::vector<uint8_t>& bytes) {
        RefPtr<nextpeer::TournamentP2PData> packet = nextpeer::TournamentP2PData::create();
        packet->playerId = sender;
        packet->message = bytes;
        engine::NotificationCenter::getInstance().postNotification(Notification::INCOMING_DATA_PACKET,
                                                                   packet);
    }
    std::vector<bool> opponentStrikes() const {
        return {mStrike1->isVisible(), mStrike2->isVisible(), mStrike3->isVisible()};
    }

    // Declared first, so it is built before mGame and destroyed after it.
    ModelTestArea mArea;
    FakeTournamentService* mService = nullptr;
    RefPtr<Label> mPlayer1, mPlayer2, mP1Score, mP2Score, mNextPeerTimer, mGameTimer;
    RefPtr<Node> mStrike1, mStrike2, mStrike3, mIcon;
    std::unique_ptr<VersusRound> mRound;
    GameData mGame;
    // start takes the limit by reference. 121 differs from the 110 that a 120-second tournament
    // gives, so a limit left alone can be told from one that was set.
    int mTimeLimit = 121;
};

} // namespace

TEST_F(VersusRoundTest, StartShowsBothNamesCutAndTakesTheTournamentsTime) {
    mService->playerName = "Bartholomews"; // 12 characters
    // The limit becomes 120 seconds less a margin of 10. This player's name is cut to 7 characters
    // and the opponent's to 9, so the same length of 12 gives Barthol and Maximilia.
    EXPECT_EQ(mRound->start(record(120, {{"Maximiliana1", "id-2", "", false}}), mGame, mTimeLimit), "");
    EXPECT_EQ(mTimeLimit, 110);
    EXPECT_EQ(mPlayer1->getString(), "Barthol");
    EXPECT_EQ(mPlayer2->getString(), "Maximilia");
    EXPECT_TRUE(mPlayer2->isVisible());
    EXPECT_TRUE(mP2Score->isVisible());
    EXPECT_EQ(mRound->getGameState().getPlayerCount(), 1u);

    // Names exactly as long as the limit stay whole, which catches a cut made one character too
    // early.
    EXPECT_EQ(VersusRound::cutName("Seven77", 7), "Seven77");
    EXPECT_EQ(VersusRound::cutName("NineChars", 9), "NineChars");

    // The game ends the tournament itself: the round keeps its own limit.
    int limit = 121;
    auto controlled = liveRecord();
    controlled->tournamentIsGameControlled = true;
    EXPECT_EQ(mRound->start(controlled, mGame, limit), "");
    EXPECT_EQ(limit, 121);
    EXPECT_TRUE(mRound->isGameControlled());
}

TEST_F(VersusRoundTest, TheServiceListingThisPlayerToo) {
    // Listed second, as the second player matched sees it: the opponent is the other one.
    auto start = record(120, {{"Rival", "id-2", "", true}, {"Me", "id-1", "", false}});
    // localPlayerId tells the round which entry is this player; that entry is left out of the game
    // state, so the count is 1 and id-1 is unknown there.
    start->localPlayerId = "id-1";
    ASSERT_EQ(mRound->start(start, mGame, mTimeLimit), "");
    EXPECT_EQ(mPlayer2->getString(), "Rival");
    EXPECT_EQ(mRound->getGameState().getPlayerCount(), 1u);
    EXPECT_EQ(mRound->getGameState().getPlayer("id-1"), nullptr);
    EXPECT_EQ(mGame.getRandomSeed(), 0u) << "the opponent is a robot";

    // Leaving this player out empties the list, so the record is refused just like one that names
    // nobody.
    auto alone = record(120, {{"Me", "id-1", "", false}}, 7, "t-5");
    alone->localPlayerId = "id-1";
    EXPECT_NE(mRound->start(alone, mGame, mTimeLimit).find("no players"), std::string::npos);
}

TEST_F(VersusRoundTest, AnUnfitStartRecordStartsNothingAndSaysWhy) {
    // A proper start comes first, so that each refused record has something to spoil. The bad
    // records carry seed 7, which would show against the 4242 set here, and the limit, opponent
    // name and player list must also stay as they were.
    ASSERT_EQ(mRound->start(liveRecord(), mGame, mTimeLimit), "");
    const uint32_t seed = mGame.getRandomSeed();
    mPlayer2->setString("Rival");
    struct Case {
        RefPtr<nextpeer::TournamentStartData> record;
        const char* why;
    };
    const std::vector<Case> cases = {
        {record(120, {}, 7, "t-2"), "no players"},
        {record(-5, {{"Other", "id-3", "", false}}, 7, "t-3"), "negative"},
        {nullptr, "no start record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        mArea.clearLog();
        int limit = 121;
        const std::string why = mRound->start(c.record, mGame, limit);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // The reason is logged as well as returned. The log is cleared for each case, so the count
        // belongs to that case alone.
        EXPECT_EQ(mArea.countLog(c.why), 1);
        EXPECT_EQ(limit, 121);
        EXPECT_EQ(mGame.getRandomSeed(), seed);
        EXPECT_EQ(mPlayer2->getString(), "Rival");
        EXPECT_NE(mRound->getGameState().getPlayer("id-2"), nullptr);
    }
}

TEST_F(VersusRoundTest, BothPlayersOfATournamentDrawTheSameBank) {
    ASSERT_EQ(mRound->start(liveRecord(99), mGame, mTimeLimit), "");
    EXPECT_EQ(mGame.getRandomSeed(), 99u);
    // The first draw after start has to equal the first draw after seeding with 99 by hand. Two
    // players given the same seed therefore draw alike, without exchanging a bank.
    const unsigned long mine = nextpeer::Rand::generate(0, 6317);
    nextpeer::Rand::seed(99);
    EXPECT_EQ(nextpeer::Rand::generate(0, 6317), mine);

    // Having played before, with the source moved on, a new tournament still draws from its seed.
    nextpeer::Rand::generate();
    // Same seed but a new id: start has to seed the source again, or the extra draw above would
    // shift the result.
    ASSERT_EQ(mRound->start(liveRecord(99, "t-9"), mGame, mTimeLimit), "");
    EXPECT_EQ(nextpeer::Rand::generate(0, 6317), mine);

    // Against a bot, the bank is anyone's and no seed is kept.
    ASSERT_EQ(
        mRound->start(record(120, {{"Rival", "id-2", "", false}, {"Bot", "b", "", true}}), mGame, mTimeLimit),
        "");
    // One robot among the players is enough to set the seed to 0, even beside a human opponent.
    EXPECT_EQ(mGame.getRandomSeed(), 0u);
}

TEST_F(VersusRoundTest, ScoresAndStrikesGoToTheOpponentOnlyInATournament) {
    ASSERT_EQ(mRound->start(liveRecord(), mGame, mTimeLimit), "");
    // The score sent is the one reported, whatever a label shows.
    mP1Score->setString("99");
    // sendScore both pushes a message to the opponent and reports the score to the service, while
    // sendStrikes only pushes. Hence two packets below but one reported score.
    mRound->sendScore(1250);
    mRound->sendStrikes(3);
    ASSERT_EQ(mService->pushed.size(), 2u);
    EXPECT_EQ(mService->pushed[0], (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0, 0xE2, 0x04, 0, 0}));
    EXPECT_EQ(mService->pushed[1], (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    EXPECT_EQ(mService->reportedScores, std::vector<uint32_t>{1250});

    // Both calls go by the service's state at the time of sending, so a round that was started
    // still sends and reports nothing once the tournament is over.
    mService->inTournament = false;
    mRound->sendScore(1400);
    mRound->sendStrikes(1);
    EXPECT_EQ(mService->pushed.size(), 2u);
    EXPECT_EQ(mService->reportedScores.size(), 1u);
}

TEST_F(VersusRoundTest, TheOpponentsMessagesShowItsScoreAndStrikes) {
    ASSERT_EQ(mRound->start(liveRecord(), mGame, mTimeLimit), "");
    // Empty handlers are enough here, because the round deals with score and strike packets
    // itself.
    mRound->registerForEvents({});
    deliver("id-2", OpponentScoreUpdate::createWithHero(275)->toByteVector());
    EXPECT_EQ(mP2Score->getString(), "275");

    // Counts 1 to 3 light that many marks, beginning with mStrike1; 4 and -1 light none, as 0
    // does. The list returns to 3 before trying 4, so marks that fail to go out would be noticed.
    const std::vector<std::pair<int, std::vector<bool>>> strikes = {
        {1, {true, false, false}},  {2, {true, true, false}}, {3, {true, true, true}},
        {0, {false, false, false}}, {3, {true, true, true}},  {4, {false, false, false}},
        {-1, {false, false, false}}};
    for (const auto& [count, shown] : strikes) {
        SCOPED_TRACE(count);
        deliver("id-2", OpponentStrikeUpdate::createWithHero(count)->toByteVector());
        EXPECT_EQ(opponentStrikes(), shown);
    }
    EXPECT_GE(mArea.countLog("Player2 update (score=275, strikes="), 1);
}

TEST_F(VersusRoundTest, AnOpponentWhoLeftIsShownAsGoneWithItsLastScore) {
    ASSERT_EQ(mRound->start(liveRecord(), mGame, mTimeLimit), "");
    mRound->registerForEvents({});
    deliver("id-2", OpponentScoreUpdate::createWithHero(275)->toByteVector());
    RefPtr<nextpeer::TournamentP2PData> left = nextpeer::TournamentP2PData::create();
    // The id decides: id-9 is not in the start record, so the first post is ignored. The same
    // record is then given the opponent's id and posted again.
    left->playerId = "id-9";
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.postNotification(Notification::OPPONENT_LEFT, left);
    EXPECT_FALSE(mRound->hasOpponentLeft()) << "a stranger's leaving changes nothing";
    left->playerId = "id-2";
    left->playerName = "Rival";
    center.postNotification(Notification::OPPONENT_LEFT, left);
    EXPECT_TRUE(mRound->hasOpponentLeft());
    EXPECT_EQ(mPlayer2->getString(), VersusRound::OPPONENT_LEFT_TEXT);
    EXPECT_EQ(mP2Score->getString(), "275");
    // The text takes the place of the opponent's name, so it has to fit into the same number of
    // characters.
    EXPECT_LE(std::string(VersusRound::OPPONENT_LEFT_TEXT).size(), VersusRound::OPPONENT_NAME_SHOWN);
}

TEST_F(VersusRoundTest, BadOrLatePacketsChangeNothingAndAreLoggedOnce) {
    ASSERT_EQ(mRound->start(liveRecord(), mGame, mTimeLimit), "");
    mRound->registerForEvents({});
    // Gives the opponent a known state, 50 points and one strike, that every later check compares
    // with.
    deliver("id-2", OpponentScoreUpdate::createWithHero(50)->toByteVector());
    deliver("id-2", OpponentStrikeUpdate::createWithHero(1)->toByteVector());
    struct Case {
        const char* what;
        std::string sender;
        // Held by value: createWithHero reuses its buffer, and the stranger's bytes must still be
        // intact when the loop delivers them.
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"short", "id-2", {1, 0, 0, 0, 1, 0, 0, 0, 9, 0}, "no message"},
        {"unknown type", "id-2", {1, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}, "no message"},
        {"unknown version", "id-2", {2, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0}, "no message"},
        {"stranger", "id-77", OpponentScoreUpdate::createWithHero(999)->toByteVector(),
         "not in the tournament"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mArea.clearLog();
        deliver(c.sender, c.bytes);
        EXPECT_EQ(mP2Score->getString(), "50");
        EXPECT_EQ(opponentStrikes(), (std::vector<bool>{true, false, false}));
        // The total is checked as well as the matching text, so a packet that also logged
        // something else would fail.
        EXPECT_EQ(mArea.log().size(), 1u);
        EXPECT_EQ(mArea.countLog(c.logged), 1);
    }

    // The round is still registered and the packets are well formed and from the known opponent,
    // so only the service's state can make it drop them.
    mService->inTournament = false;
    deliver("id-2", OpponentScoreUpdate::createWithHero(600)->toByteVector());
    deliver("id-2", OpponentStrikeUpdate::createWithHero(3)->toByteVector());
    EXPECT_EQ(mP2Score->getString(), "50") << "a packet outside a tournament changes nothing";
    EXPECT_EQ(opponentStrikes(), (std::vector<bool>{true, false, false}));

    // The tournament is switched back on so that unhookEvents alone explains why 700 does not
    // appear.
    mService->inTournament = true;
    mRound->unhookEvents();
    deliver("id-2", OpponentScoreUpdate::createWithHero(700)->toByteVector());
    EXPECT_EQ(mP2Score->getString(), "50");
}

TEST_F(VersusRoundTest, TheClockShowsTheTournamentsTimeLessTheMargin) {
    mGameTimer->setString("121");
    // The same margin of ten applies to the clock: 95 - 10 = 85, on both timers and in
    // timeLeftForRound.
    mService->timeLeft = 95;
    mRound->showTournamentClock();
    EXPECT_TRUE(mNextPeerTimer->isVisible());
    EXPECT_TRUE(mIcon->isVisible());
    EXPECT_EQ(mNextPeerTimer->getString(), "85");
    EXPECT_EQ(mGameTimer->getString(), "85");
    EXPECT_EQ(mRound->timeLeftForRound(), 85);

    // 17 - 10 = 7, padded with a zero to two digits.
    mService->timeLeft = 17;
    mRound->showTournamentClock();
    EXPECT_EQ(mGameTimer->getString(), "07");

    // 4 - 10 would be -6; timeLeftForRound stops at 0 instead of going negative.
    mService->timeLeft = 4;
    mRound->showTournamentClock();
    EXPECT_EQ(mGameTimer->getString(), "07") << "past the margin the labels keep their last value";
    EXPECT_EQ(mRound->timeLeftForRound(), 0);

    mRound->hideTournamentClock();
    EXPECT_FALSE(mNextPeerTimer->isVisible());
    EXPECT_FALSE(mIcon->isVisible());
}

TEST_F(VersusRoundTest, TheServicesNewsReachesTheScreensHandlers) {
    int started = 0, ended = 0, gone = 0;
    nextpeer::TournamentStartData* startedWith = nullptr;
    // The handlers are given in the order started, ended, dashboard gone. They capture locals by
    // reference while the round lives on until TearDown, so the empty registration at the end also
    // drops them before those locals are gone.
    mRound->registerForEvents({[&](nextpeer::TournamentStartData* r) { ++started, startedWith = r; },
                               [&](engine::Ref*) { ++ended; }, [&] { ++gone; }});
    auto start = liveRecord();
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.postNotification(Notification::TOURNAMENT_STARTED, start);
    center.postNotification(Notification::TOURNAMENT_ENDED);
    center.postNotification(Notification::DASHBOARD_DID_DISAPPEAR);
    EXPECT_EQ(started, 1);
    // The handler receives the very record that was posted, not a copy.
    EXPECT_EQ(startedWith, start.get());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(gone, 1);
    mRound->registerForEvents({});
    center.postNotification(Notification::TOURNAMENT_ENDED);
    EXPECT_EQ(ended, 1) << "registering again replaces the handlers";
}
