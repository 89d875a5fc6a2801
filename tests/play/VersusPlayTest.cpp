/*
 * Plays tournament games on the real play screen with a fake service in place of the tournament. A
 * start record builds the scene, posted notifications bring the opponent's packets and the
 * tournament's end, and the fake keeps what the screen pushes, reports and forfeits. The fake has
 * to be installed and the mode set to versus before a scene is built, which the fixture's set-up
 * does. The tests then read the labels, the shared game data and the settings store to see what
 * each event led to.
 */
#include "PlayScreenFixture.h"

#include "TournamentEndData.h"
#include "TournamentP2PData.h"
#include "TournamentStartData.h"
#include "dialogs/DialogBox.h"
#include "model/MTRand_int32.h"
#include "results/LevelClearedScene.h"
#include "store/WordDatabase.h"
#include "versus/OpponentScoreUpdate.h"
#include "versus/OpponentStrikeUpdate.h"
#include "versus/VersusDialogs.h"

#include "support/FakeTournamentService.h"

#include "engine/NotificationCenter.h"

using engine::RefPtr;
using playtest::PlayScreenTest;
namespace Notification = nextpeer::TournamentNotification;

namespace {

// A seed whose first bank drawn is the first bank: the fixture's only one.
uint32_t seedForFirstBank() {
    // Tries seeds from 1 upwards and returns the first whose opening draw is a multiple of the
    // bank count, so that draw modulo the count is 0. The loop has no upper limit and ends with
    // the first match.
    MTRand_int32 generator;
    for (uint32_t seed = 1;; ++seed) {
        generator.seed(seed);
        if (generator() % WordDatabase::VERSUS_BANK_COUNT == 0)
            return seed;
    }
}

// Adds a running tournament to the play screen's fixture. The service pointer is valid from SetUp
// until TearDown uninstalls the fake, and a test changes the tournament's state through it.
class VersusPlayTest : public PlayScreenTest {
protected:
    // The base fixture comes first. The mode is set here rather than in each test because the
    // scene is built from a start record only afterwards.
    void SetUp() override {
        PlayScreenTest::SetUp();
        mService = &FakeTournamentService::install();
        mService->inTournament = true;
        mService->timeLeft = 120;
        mService->playerName = "Bartholomews";
        mSharedGameData.setMode(GameData::VERSUS_MODE);
    }
    // Undoes SetUp in reverse: the fake goes before the base fixture is torn down.
    void TearDown() override {
        FakeTournamentService::uninstall();
        PlayScreenTest::TearDown();
    }

    // Each call counts up, so two records in one test get different ids, "t-1" and then "t-2". The
    // local id is fixed at "me", so the player list needs an entry with that id for the round to
    // know its own player.
    RefPtr<nextpeer::TournamentStartData> record(std::vector<nextpeer::TournamentPlayer> players,
                                                 int seconds = 120) {
        RefPtr<nextpeer::TournamentStartData> start = nextpeer::TournamentStartData::create();
        start->tournamentUuid = "t-" + std::to_string(++mTournaments);
        start->tournamentTimeSeconds = seconds;
        start->tournamentRandomSeed = seedForFirstBank();
        start->players = std::move(players);
        start->localPlayerId = "me";
        return start;
    }
    // Steps after handing over the scene, so that the screen returned is the one now running.
    GameScene* startVersus(RefPtr<nextpeer::TournamentStartData> start) {
        engine::Director::getInstance()->runWithScene(GameScene::scene(start));
        step(2);
        return screen();
    }
    GameScene* startAgainstRival() {
        return startVersus(record({{"Bartholomews", "me", "", false}, {"Maximiliana1", "rival", "", false}}));
    }
    // Posts the bytes just as an arriving packet would be announced. The screen has handled them
    // by the time this returns, so a caller can check labels without stepping first.
    void deliver(const std::vector<uint8_t>& bytes, const std::string& sender = "rival") {
        RefPtr<nextpeer::TournamentP2PData> packet = nextpeer::TournamentP2PData::create();
        packet->playerId = sender;
        packet->message = bytes;
        engine::NotificationCenter::getInstance().postNotification(Notification::INCOMING_DATA_PACKET,
                                                                   packet);
    }

    FakeTournamentService* mService = nullptr;
    int mTournaments = 0;
};

TEST_F(VersusPlayTest, ATournamentStartsARoundOnItsBankWithBothPlayers) {
    startAgainstRival();
    EXPECT_EQ(mSharedGameData.getLetterBank(), "PLANETS");
    // The margin is 10 seconds: 120 - 10 = 110.
    EXPECT_EQ(screen()->getTimeLimit(), 110) << "the tournament's 120 s less its margin";
    // Both names have twelve letters and are cut to their place on the board, the local one to
    // seven letters and the rival's to nine.
    EXPECT_EQ(text("player1"), "Barthol");
    EXPECT_EQ(text("player2"), "Maximilia");
    EXPECT_TRUE(visible("p2Score"));
    EXPECT_FALSE(visible("strike1_2"));
    stepSeconds(2.1f);
    EXPECT_TRUE(visible("nextPeerTimer"));
    EXPECT_TRUE(visible("nextPeerIcon"));

    // The tournament started before the round (the dashboard showed the opponent): the round
    // keeps to the tournament's clock.
    mService->timeLeft = 100;
    stepSeconds(2.0f);
    EXPECT_EQ(text("nextPeerTimer"), "90");
    // 100 seconds left less the margin of 10 gives 90. The lower bound of 89 allows for one tick
    // of the round's own clock after it was set.
    EXPECT_LE(screen()->getTimeRemaining(), 90);
    EXPECT_GE(screen()->getTimeRemaining(), 89);
    // Ten seconds left less the margin of ten leaves the round nothing, although its own clock had
    // far more to go.
    mService->timeLeft = 10;
    stepSeconds(4.0f);
    EXPECT_EQ(screen()->getTimeRemaining(), 0) << "the round ends with the tournament's margin";
}

TEST_F(VersusPlayTest, WordsAndStrikesReachTheOpponentAndNoApplesAreEarned) {
    startAgainstRival();
    // Taken before the first word, since a versus word must leave the apple count as it was.
    const int applesBefore = apples();
    spellAndConfirm("PLANET");
    step(2);
    ASSERT_FALSE(mService->pushed.empty());
    // The expected packet is built from the label, so the opponent is sent the same number the
    // local player sees.
    const std::string shown = text("p1Score");
    EXPECT_EQ(mService->pushed.back(), OpponentScoreUpdate::createWithHero(std::stoi(shown))->toByteVector());
    ASSERT_FALSE(mService->reportedScores.empty());
    EXPECT_EQ(mService->reportedScores.back(), static_cast<uint32_t>(mSharedGameData.getTotalScoreInt()));
    EXPECT_EQ(apples(), applesBefore);

    spellAndConfirm("PLANET"); // used: a strike
    step(2);
    // The strike packet carries the total number of strikes, here 1.
    EXPECT_EQ(mService->pushed.back(), OpponentStrikeUpdate::createWithHero(1)->toByteVector());
}

TEST_F(VersusPlayTest, TheOpponentsScoreAndStrikesShowAsTheyArrive) {
    startAgainstRival();
    deliver(OpponentScoreUpdate::createWithHero(1250)->toByteVector());
    // The label's text is the final score at once, while getShownString gives the number on
    // display, which climbs to it within about 0.6 seconds.
    EXPECT_EQ(text("p2Score"), "1250");
    step(3);
    EXPECT_LT(std::stoll(label("p2Score")->getShownString()), 1250) << "counting up to it";
    stepSeconds(0.6f);
    EXPECT_EQ(label("p2Score")->getShownString(), "1250");
    deliver(OpponentStrikeUpdate::createWithHero(2)->toByteVector());
    EXPECT_TRUE(visible("strike1_2"));
    EXPECT_TRUE(visible("strike2_2"));
    EXPECT_FALSE(visible("strike3_2"));
    // A strike packet sets the count rather than adding to it: 2 lights the first two marks, and 0
    // puts them out again.
    deliver(OpponentStrikeUpdate::createWithHero(0)->toByteVector());
    EXPECT_FALSE(visible("strike1_2") || visible("strike2_2") || visible("strike3_2"));
    // This sender is not among the tournament's players, so the score stays at 1250.
    deliver(OpponentScoreUpdate::createWithHero(9999)->toByteVector(), "stranger");
    EXPECT_EQ(text("p2Score"), "1250");
}

TEST_F(VersusPlayTest, TheTournamentsEndTakesTheGameToItsTally) {
    startAgainstRival();
    spellAndConfirm("PLANET");
    deliver(OpponentScoreUpdate::createWithHero(75)->toByteVector());
    // The service must already say that the tournament is over when the end is announced, as the
    // screen may ask it while handling the notification.
    mService->inTournament = false;
    mService->timeLeft = 0;
    engine::NotificationCenter::getInstance().postNotification(Notification::TOURNAMENT_ENDED,
                                                               nextpeer::TournamentEndData::create());
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
    stepSeconds(1.5f);
    // PLANET scores more than the rival's 75, so the tally counts a win.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("wins", 0), 1);
    EXPECT_EQ(mSharedGameData.getPlayer2Score(), "75");
}

TEST_F(VersusPlayTest, ALostConnectionReachesTheReportAsLostAndCountsNothing) {
    startAgainstRival();
    spellAndConfirm("PLANET");
    mService->inTournament = false;
    RefPtr<nextpeer::TournamentEndData> lost = nextpeer::TournamentEndData::create();
    lost->connectionLost = true;
    lost->message = "The connection to the tournament was lost.";
    // Kept from before the notification, because the results are read from the play screen while
    // the next scene is taking over.
    GameScene* play = screen();
    engine::NotificationCenter::getInstance().postNotification(Notification::TOURNAMENT_ENDED, lost);
    EXPECT_EQ(play->getLevelResults().result, GameData::GameResults::CONNECTION_LOST);
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
    stepSeconds(1.5f);
    engine::Scene* report = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(report, nullptr);
    EXPECT_NE(report->findNodeByName(LevelClearedScene::CONNECTION_LOST_NAME), nullptr)
        << "the report says why";
    // Asks whether the keys exist rather than for their values: a lost connection must not write
    // even a zero.
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("wins"));
    EXPECT_FALSE(engine::UserDefault::getInstance().hasKey("loses"));
}

TEST_F(VersusPlayTest, AnUnfitStartRecordStartsNoRoundAndSaysWhy) {
    // The only player listed is the local one, so there is no opponent and the record is refused.
    startVersus(record({{"Bartholomews", "me", "", false}}));
    EXPECT_TRUE(logContains("No versus game: The tournament lists no players."));
    // The seed would have picked PLANETS, so any other value shows that no bank was dealt.
    EXPECT_NE(mSharedGameData.getLetterBank(), "PLANETS");
    EXPECT_TRUE(visible("lockerDialog") || logContains("lists no players"));
}

// Leaving a running tournament forfeits the game: the back key and MAIN MENU ask first; the back
// key on the question keeps the game, its button forfeits.
TEST_F(VersusPlayTest, LeavingATournamentForfeitsItOnlyOnceConfirmed) {
    GameScene* playing = startAgainstRival();
    stepSeconds(2.1f);
    // The pointer and the question's reference are kept for the whole test, to compare the same
    // objects before and after the forfeit.
    engine::Node* clock = playing->getBoundNode("nextPeerTimer");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(clock->isVisible());
    ConfirmDialog& question = playing->getForfeitQuestion();
    playing->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    ASSERT_TRUE(question.isShown());
    EXPECT_EQ(mService->forfeits, 0);
    tapTile(tileFor('A'));
    EXPECT_EQ(playing->getWord().size(), 0) << "the board under the question takes no touch";
    // With the question open, the same key answers it with no instead of asking again.
    playing->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_FALSE(question.isShown());
    EXPECT_EQ(mService->forfeits, 0);
    EXPECT_EQ(nextScreenClass(), "GameScene");
    spellAndConfirm("ANT"); // the game goes on
    EXPECT_EQ(playing->getUsedWords().size(), 1u);

    tapNode(node("mainMenuButton"));
    ASSERT_TRUE(question.isShown());
    // The dialog's button is the one step here that reaches the service, so the count goes from 0
    // to 1.
    tapNode(question.getDialog()->getButton());
    EXPECT_EQ(mService->forfeits, 1);
    EXPECT_FALSE(clock->isVisible());
}

// The versus notices close on the back key and forfeit nothing; only with none open does the back
// key ask about leaving.
TEST_F(VersusPlayTest, TheBackKeyClosesTheWaitingAndWordsMissedNoticesAndForfeitsNothing) {
    GameScene* playing = startAgainstRival();
    VersusDialogs& dialogs = playing->getVersusDialogs();
    // Finding every word of the bank ends the local player's part early, which opens the waiting
    // notice.
    for (const std::string& word : playing->getBankWords())
        spellAndConfirm(word);
    ASSERT_NE(dialogs.getWaitingDialog(), nullptr);
    playing->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    // The getter gives null once the notice has closed, so it doubles as the test for being open.
    EXPECT_EQ(dialogs.getWaitingDialog(), nullptr);
    EXPECT_FALSE(playing->getForfeitQuestion().isShown());

    playing->showResultsDialog(); // as the level's time-out opens it
    ASSERT_NE(dialogs.getResultsDialog(), nullptr);
    playing->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(dialogs.getResultsDialog(), nullptr);
    EXPECT_EQ(mService->forfeits, 0);
    EXPECT_FALSE(playing->getForfeitQuestion().isShown());
    EXPECT_EQ(nextScreenClass(), "GameScene");

    // Both notices are closed by now, so this third press gets through to the question. Asking
    // forfeits nothing yet.
    playing->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_TRUE(playing->getForfeitQuestion().isShown());
    EXPECT_EQ(mService->forfeits, 0);
}

} // namespace
