/*
 * Drives the results screen that follows a level, and checks what it shows, what it stores and
 * where it leads. A test fills the shared game record, enters the screen through the fixture,
 * advances time or touches nodes by name, then reads back labels, stored settings, logged native
 * calls, or the save through SQLite. Order matters: the helper that fills the record also picks
 * free play, so another mode is set after it, and both come before entering, because entering
 * itself rewrites the record. Screens entered one after another in a test share that record and
 * those settings, so a repeated case sets its starting values again.
 */
#include "MenuTestSupport.h"

#include "BuildSettings.h"
#include "TournamentEndData.h"
#include "dialogs/DefinitionPanel.h"
#include "dialogs/NoticeDialog.h"
#include "results/LevelClearedScene.h"
#include "store/GameHistory.h"
#include "ui/CustomLabel.h"
#include "ui/LetterBanner.h"

#include "engine/Label.h"
#include "engine/NotificationCenter.h"
#include "engine/View.h"

#include <sqlite3.h>

using namespace engine;
using menutest::MenuScreenTest;

namespace {

// Nodes are looked up by name on the running screen, so a test depends on the names in the layout
// and not on its structure. The lookups return plain values for a node that is not there, which
// lets a test fail with a message instead of following a null pointer.
class LevelClearedTest : public MenuScreenTest {
protected:
    // A solo level with three found words out of five.
    void prepareLevel(int level, int strikes) {
        // Free play is set on each call, so a test of versus or graduation must call setMode after
        // this helper or its choice is lost.
        mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
        mSharedGameData.setLevel(level);
        mSharedGameData.setNumStrikes(strikes);
        mSharedGameData.setInProgress(1);
        mSharedGameData.setLetterBank("TACSERT");
        mSharedGameData.setRequiredWord("CREST");
        // The two scores belong together: 1325 in all less 325 for this level means the level
        // began at 1000, the figure the count-up test relies on.
        mSharedGameData.setRoundScore("325");
        mSharedGameData.setTotalScore("1325");
        mSharedGameData.setWordList({"CAT", "ACT", "CREST", "SCAT", "TEAS"});
        // The order differs from the word list on purpose of the columns: found words are expected
        // as CAT, CREST, ACT, the order of this list, while SCAT and TEAS, absent here, are the
        // missed ones.
        mSharedGameData.setUsedWordList({"CAT", "CREST", "ACT"});
    }
    // Fill the record before calling this: building the screen moves the level on and replaces the
    // letter bank, so values set later miss what the screen did on entry. The results argument
    // matters to versus games, and solo tests leave it empty.
    LevelClearedScene* enter(GameData::GameResults results = {}) {
        show(LevelClearedScene::scene(results));
        return built(LevelClearedScene::sharedScene(), "the level cleared screen");
    }
    std::string text(const std::string& name) const {
        const Label* label = find<Label>(name);
        // A missing label yields a text with its name in it, so a comparison fails and says which
        // node was absent.
        return label ? label->getString() : "<missing " + name + ">";
    }
    bool visible(const std::string& name) const {
        const Node* node = find(name);
        // False stands for a hidden node and for one that does not exist, so EXPECT_FALSE on this
        // cannot tell the two apart; a true result proves both that it exists and that it shows.
        return node && node->isEffectivelyVisible();
    }
    // A word's definition, then its online page from the definition's button.
    void lookUpOnline(const std::string& slot) {
        tap(find(slot));
        // ASSERT leaves only this helper, not the test that called it: without a panel the second
        // tap is skipped, and the caller carries on to its own checks.
        ASSERT_NE(find(DefinitionPanel::NODE_NAME), nullptr) << slot;
        tap(find("definitionOnline"));
    }
    // Slots are numbered from 1. A slot missing from the layout gives the placeholder of text(),
    // which differs from the empty string of an unused slot, so a column comparison checks that
    // the slots exist too.
    std::vector<std::string> column(const std::string& prefix) const {
        std::vector<std::string> words;
        for (int i = 1; i <= LevelClearedScene::WORD_SLOTS; ++i)
            words.push_back(text(prefix + std::to_string(i)));
        return words;
    }
    static std::vector<std::string> padded(std::vector<std::string> words) {
        // Resizing appends empty strings, the text expected in unused slots: two missed words
        // become those two followed by blanks up to WORD_SLOTS. A longer list would be cut to the
        // same length.
        words.resize(LevelClearedScene::WORD_SLOTS);
        return words;
    }
};

// The stored count goes up by one per screen and returns to zero when the new value is a multiple
// of six. So 5 becomes 6, shows the ad and is stored as 0, and 11 becomes 12 and does the same,
// while 6 becomes 7 and is stored unreduced.
TEST_F(LevelClearedTest, EverySixthResultsScreenShowsTheInterstitial) {
    struct Case {
        int before;
        int stored;
        bool ad;
    };
    for (const Case& c :
         {Case{0, 1, false}, Case{4, 5, false}, Case{5, 0, true}, Case{11, 0, true}, Case{6, 7, false}}) {
        // Without this the ad logged by one case would still be found in the next, and the case
        // after 11 would look as if it had shown one too.
        mNativeCalls.clear();
        UserDefault::getInstance().setIntegerForKey("gamesPlayed", c.before);
        prepareLevel(0, 0);
        enter();
        EXPECT_EQ(setting("gamesPlayed"), c.stored) << "after " << c.before;
        EXPECT_EQ(called("showInterstitialAd"), c.ad) << "after " << c.before;
    }
}

// Here the count is never seeded, so it must start from nothing and carry over from screen to
// screen: it runs 1 to 5, then 0, twice, which puts the ads at indexes 5 and 11.
TEST_F(LevelClearedTest, TwelveScreensInARowShowTwoInterstitials) {
    int ads = 0;
    for (int i = 0; i < 12; ++i) {
        mNativeCalls.clear();
        // The record is filled anew for each screen because the one before has already moved the
        // level on and blanked the bank.
        prepareLevel(i, 0);
        enter();
        ads += called("showInterstitialAd") ? 1 : 0;
        if (i == 5 || i == 11) {
            EXPECT_TRUE(called("showInterstitialAd")) << "screen " << i + 1;
        }
    }
    EXPECT_EQ(ads, 2);
}

TEST_F(LevelClearedTest, ClearedLevelAdvancesCountsAndSavesTheGame) {
    UserDefault::getInstance().setIntegerForKey("CURRENT_SCREEN", 0);
    // Seeded with a value unrelated to the level, so that the later 5 proves the setting was
    // raised by one and not copied from the level number, which becomes 3.
    UserDefault::getInstance().setIntegerForKey("gradeLevel", 4);
    prepareLevel(2, 1);
    LevelClearedScene* screen = enter();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isGameOver());
    // Levels are stored from zero: the record held 2 on entry, so the player has just cleared the
    // level shown as 3, and the record now points at the next one.
    EXPECT_EQ(text("message"), "LEVEL 3");
    EXPECT_EQ(mSharedGameData.getLevel(), 3);
    EXPECT_EQ(mSharedGameData.getLastLevel(), 2);
    // The record gets the marker BLANK while the label still shows TACSERT, so the screen must
    // take the old bank for display before it overwrites it.
    EXPECT_EQ(mSharedGameData.getLetterBank(), "BLANK");
    EXPECT_EQ(mSharedGameData.isInProgress(), 1);
    EXPECT_EQ(text("letterBank"), "TACSERT");
    EXPECT_EQ(text("requiredWord"), "CREST");
    EXPECT_EQ(text("scoreTotalCount"), "1325");
    EXPECT_EQ(text("roundTotalCount"), "325");
    EXPECT_EQ(setting("gradeLevel"), 5);
    EXPECT_EQ(setting("CURRENT_SCREEN"), 3);
    EXPECT_EQ(setting("LAST_SCREEN"), 3);
    EXPECT_TRUE(visible("strike1"));
    EXPECT_FALSE(visible("strike2"));
    EXPECT_TRUE(visible("redo"));
    // The right edge of one button is compared with the left edge of the other, so touching edges
    // count as a failure as well as overlap. Both boxes are in their parent's coordinates, which
    // makes this meaningful only while the buttons share a parent.
    EXPECT_LT(find("quit")->getBoundingBox().getMaxX(), find("redo")->getBoundingBox().getMinX())
        << "MAIN MENU and NEXT LEVEL side by side";

    // The save is read with plain SQLite calls, so a mistake shared by the game's own reading and
    // writing code cannot hide a wrong row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DatabaseHelper::getDBPath(DatabaseHelper::RESUME_DB, 0).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT level, in_progress, letter_bank FROM ResumeFree", -1, &row, nullptr);
    // Columns can be read only after a step has returned a row, hence the hard stop here.
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(row, 0), 3);
    EXPECT_EQ(sqlite3_column_int(row, 1), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)), "BLANK");
    // The text of a column lives only until its statement is finalized, so the comparison comes
    // first. The statement must go before the connection, as sqlite3_close refuses to close one
    // that still has statements open.
    sqlite3_finalize(row);
    sqlite3_close(db);
}

TEST_F(LevelClearedTest, ScoresCountUpAndConfettiGreetsOnlyAClearedLevel) {
    // Counts direct children of the current screen. The shared scene is fetched on each call, so
    // the same lambda serves the later screens of this test as well.
    const auto confetti = [] {
        const auto& children = LevelClearedScene::sharedScene()->getChildren();
        return std::count_if(children.begin(), children.end(),
                             [](const Node* child) { return child->getName() == "confetti"; });
    };
    prepareLevel(2, 1); // 325 this level, 1325 in all
    enter();
    const Label* round = find<Label>("roundTotalCount");
    const Label* total = find<Label>("scoreTotalCount");
    ASSERT_TRUE(round && total);
    EXPECT_EQ(round->getString(), "325") << "the values are there at once";
    EXPECT_EQ(total->getString(), "1325");
    // The shown string is what the running count displays, while getString already holds the final
    // value. Both are read before any time passes, to catch the count at its start.
    EXPECT_LT(std::stoll(round->getShownString()), 325);
    EXPECT_GE(std::stoll(total->getShownString()), 1000) << "the total climbs from where the level began";
    EXPECT_LT(std::stoll(total->getShownString()), 1325);
    // The count must be over within 0.8 seconds, which is still before the confetti is due.
    stepSeconds(0.8f);
    EXPECT_EQ(round->getShownString(), "325");
    EXPECT_EQ(total->getShownString(), "1325");
    EXPECT_EQ(confetti(), 0);
    stepSeconds(1.0f); // the banner's seventeenth letter has landed
    EXPECT_EQ(confetti(), 2);
    // This makes 3.5 seconds since entry: the pieces must have removed themselves from the screen,
    // not merely faded, because the lambda counts nodes.
    stepSeconds(1.7f);
    EXPECT_EQ(confetti(), 0) << "gone by itself";

    // A touch ends the count at once.
    show(Scene::create()); // the report leaving resets the level's score
    prepareLevel(3, 0);
    enter();
    // Guards the next check: had the count already ended, the touch would prove nothing.
    ASSERT_NE(find<Label>("scoreTotalCount")->getShownString(), "1325");
    tapAt(Vec2(2, 2));
    EXPECT_EQ(find<Label>("scoreTotalCount")->getShownString(), "1325");
    // A game lost to strikes throws nothing.
    show(Scene::create());
    prepareLevel(4, 3);
    enter();
    // Well past the 1.8 seconds at which a cleared level had its confetti, so a count of zero is
    // not just a matter of looking too early.
    stepSeconds(2.5f);
    EXPECT_EQ(confetti(), 0);
}

TEST_F(LevelClearedTest, ThirdStrikeEndsTheGameAndResetsTheRecord) {
    UserDefault::getInstance().setIntegerForKey("gradeLevel", 7);
    prepareLevel(4, 3);
    LevelClearedScene* screen = enter();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_EQ(screen->getBannerLabel()->getString(), "You are Quillory!");
    EXPECT_FALSE(visible("redo"));
    EXPECT_TRUE(visible("quit"));
    const Node* quit = find("quit");
    // The position is in the parent's coordinates, so it is compared with half the parent's width
    // and not with the screen's. One unit of tolerance allows for rounding.
    EXPECT_NEAR(quit->getPositionX(), quit->getParent()->getContentSize().width / 2, 1.0f)
        << "alone, MAIN MENU stands in the middle of the row";
    EXPECT_EQ(setting("gradeLevel"), 0);
    EXPECT_EQ(mSharedGameData.getLevel(), 0);
    // The record is already back at zero strikes, yet the third mark is expected to show further
    // down: the marks tell of the game just lost and must not be redrawn from the reset record.
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 0);
    EXPECT_EQ(mSharedGameData.getHints(), 3);
    EXPECT_EQ(mSharedGameData.getTotalScore(), "0");
    EXPECT_EQ(mSharedGameData.isInProgress(), 0);
    EXPECT_TRUE(visible("strike3"));
    // The headline comes back once the banner has gone.
    stepSeconds(4.0f);
    EXPECT_EQ(text("message"), "YOU'RE QUILLORY!");
    EXPECT_TRUE(visible("message"));
    EXPECT_FALSE(screen->getBannerLabel()->isVisible());
}

TEST_F(LevelClearedTest, TheGameOverReportShowsThePersonalBestOfTheGamesOnThisDevice) {
    {
        // The helper lives in its own block, so it is destroyed before the screen opens the same
        // database.
        DatabaseHelper db;
        db.createDBIfMissing(DatabaseHelper::RESUME_DB, DatabaseHelper::currentPlatform());
        ASSERT_EQ(db.openDB(DatabaseHelper::RESUME_DB), 0);
        // The higher total is recorded first, so the expected 4100 can come only from taking the
        // maximum: the latest game would give 1325.
        for (const char* total : {"4100", "1325"}) { // an earlier game, then this one (its third strike)
            GameData finished;
            finished.setTotalScore(total);
            ASSERT_TRUE(GameHistory::record(db, finished, 1));
        }
    }
    // Two strikes are the last count that still clears a level, and with history already stored,
    // only the missing game over keeps the labels hidden.
    prepareLevel(4, 2);
    enter();
    EXPECT_FALSE(visible("personalBest")) << "a level cleared is no game over";
    EXPECT_FALSE(visible("personalBestCount"));

    prepareLevel(4, 3);
    enter();
    EXPECT_TRUE(visible("personalBest"));
    EXPECT_EQ(text("personalBest"), "Personal Best");
    EXPECT_EQ(text("personalBestCount"), "4100");
}

TEST_F(LevelClearedTest, EveryEndOfPlayLeavesTheRecordAndTheSaveWithoutABank) {
    // A cleared level, three strikes, a versus game: the next play screen must draw a fresh bank.
    struct Ending {
        const char* name;
        GameData::GameMode mode;
        int strikes;
    };
    for (const Ending& ending :
         {Ending{"cleared", GameData::FREE_PLAY_MODE, 1},
          Ending{"three strikes", GameData::FREE_PLAY_MODE, 3}, Ending{"versus", GameData::VERSUS_MODE, 0}}) {
        prepareLevel(2, ending.strikes);
        // Has to follow prepareLevel, which sets free play for each ending.
        mSharedGameData.setMode(ending.mode);
        enter();
        EXPECT_EQ(mSharedGameData.getLetterBank(), "BLANK") << ending.name;
        EXPECT_EQ(text("letterBank"), "TACSERT") << ending.name << ": the report still shows it";
        // Replacing the screen triggers the second save, so the row read below is the one written
        // on leaving; a bank restored to the record in between would show up here.
        show(Scene::create()); // leaving saves the game once more

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DatabaseHelper::getDBPath(DatabaseHelper::RESUME_DB, 0).c_str(), &db),
                  SQLITE_OK);
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db, "SELECT letter_bank FROM ResumeFree", -1, &row, nullptr);
        ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), "BLANK") << ending.name;
        sqlite3_finalize(row);
        sqlite3_close(db);
    }
}

TEST_F(LevelClearedTest, StrikeMarksFollowTheCount) {
    prepareLevel(0, 0);
    LevelClearedScene* screen = enter();
    // One screen takes all the counts in turn, so marks must be switched off as well as on: the
    // step from 3 to 4 fails if old marks are merely left standing.
    for (int strikes : {-1, 0, 1, 2, 3, 4}) {
        screen->updateStrikes(strikes);
        // Marks add up: a count of 2 lights marks 1 and 2. Counts outside 1 to 3 light none, so 4
        // is not treated as 3.
        const int expected = strikes >= 1 && strikes <= 3 ? strikes : 0;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(visible("strike" + std::to_string(i)), i <= expected)
                << strikes << " strikes, mark " << i;
    }
}

TEST_F(LevelClearedTest, GraduationTrackShowsTheReportCardHeader) {
    prepareLevel(2, 1);
    mSharedGameData.setMode(GameData::GRADUATION_MODE);
    LevelClearedScene* screen = enter();
    // The headline is hidden while the banner runs, so the report card is asked for only after the
    // banner has gone.
    stepSeconds(4.0f);
    screen->showReportCard(true);
    EXPECT_EQ(text("message"), "REPORT CARD");
    EXPECT_TRUE(visible("redo"));
    EXPECT_FALSE(visible("completedWords1"));
    EXPECT_FALSE(visible("strike1"));
    // The same call with false must bring the words and strikes back, so the header hides them
    // without discarding them.
    screen->showReportCard(false);
    EXPECT_TRUE(visible("completedWords1"));
    EXPECT_TRUE(visible("strike1"));
    // The strikes are changed in the record after the screen was built, so updateHeader has to
    // read them afresh; with three it takes NEXT LEVEL away and marks the game as no longer in
    // progress.
    mSharedGameData.setNumStrikes(3);
    screen->updateHeader(true);
    EXPECT_FALSE(visible("redo"));
    EXPECT_EQ(mSharedGameData.isInProgress(), 0);
}

TEST_F(LevelClearedTest, BannerLettersRiseOneAfterAnother) {
    prepareLevel(9, 0);
    LevelClearedScene* screen = enter();
    LetterBanner* banner = screen->getBannerLabel();
    // Stored level 9 reads as 10, which makes the text 18 letters long: 5 for the word, 2 for the
    // number, 9 for the last word and 2 spaces. The last letter therefore has index 17.
    ASSERT_EQ(banner->getString(), "Level 10 Completed");
    ASSERT_EQ(banner->getLetterCount(), 18u);
    EXPECT_FALSE(visible("message"));
    EXPECT_FALSE(visible("bus"));
    // Taken before time moves, this is the height from which the letters rise.
    const float start = banner->getLetter(17)->getPositionY();
    stepSeconds(1.0f);
    // After one second the first letter has landed, so its height serves as the target for the
    // others, and the test needs no fixed coordinate.
    const float targetY = banner->getLetter(0)->getPositionY();
    EXPECT_NE(targetY, start);
    EXPECT_NE(banner->getLetter(17)->getPositionY(), targetY) << "the last letter is still rising";
    stepSeconds(0.8f);
    EXPECT_FLOAT_EQ(banner->getLetter(17)->getPositionY(), targetY);
    // Two seconds after the seventeenth letter lands the banner gives way to the headline.
    stepSeconds(1.7f);
    // At 3.5 seconds the banner still stands and at 3.8 it is gone. With the two second pause this
    // places the landing of the seventeenth letter between 1.5 and 1.8 seconds.
    EXPECT_TRUE(banner->isVisible());
    stepSeconds(0.3f);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_TRUE(visible("message"));
    EXPECT_TRUE(visible("bus"));
}

TEST_F(LevelClearedTest, MovingLettersDependOnTheBannerLength) {
    // Lengths 17 to 19, which fit level numbers of one, two and three digits, move every letter.
    // Length 20, as in a text with the number 1000, falls back to 17.
    EXPECT_EQ(LevelClearedScene::movingLetterCount(17), 17u);
    EXPECT_EQ(LevelClearedScene::movingLetterCount(18), 18u);
    EXPECT_EQ(LevelClearedScene::movingLetterCount(19), 19u);
    EXPECT_EQ(LevelClearedScene::movingLetterCount(20), 17u);
    // Stored level 99 is shown as 100, the first number with three digits, which gives 5 + 1 + 3 +
    // 1 + 9 = 19 letters.
    prepareLevel(99, 0);
    EXPECT_EQ(enter()->getBannerLabel()->getString().size(), 19u);
}

TEST_F(LevelClearedTest, VersusTallyCountsOnlyWhenTheTournamentEndsOnThisScreen) {
    struct Case {
        const char* mine;
        const char* theirs;
        const char* key;
    };
    for (const Case& c :
         {Case{"500", "500", "ties"}, Case{"900", "500", "wins"}, Case{"100", "500", "loses"}}) {
        // All three tallies start at 2, so a count added to the wrong one is seen just as well as
        // a missing one.
        for (const char* key : {"wins", "loses", "ties"})
            UserDefault::getInstance().setIntegerForKey(key, 2);
        prepareLevel(0, 1);
        mSharedGameData.setMode(GameData::VERSUS_MODE);
        mSharedGameData.setTotalScore(c.mine);
        mSharedGameData.setPlayer2Score(c.theirs);
        // The opponent's score is passed in the results as well as set in the record. The zero in
        // front sets no flag, meaning the tournament is still running when the screen opens.
        enter(GameData::GameResults{0, std::atoi(c.theirs)});
        EXPECT_EQ(text("message"), "Game Over");
        // In a versus game the label that holds the total in solo play carries the opponent's
        // score.
        EXPECT_EQ(text("scoreTotalCount"), c.theirs);
        EXPECT_EQ(setting(c.key), 2) << "nothing counted before the end";
        NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended");
        // The second post checks that a screen counts its tournament once, however often the end
        // is reported.
        NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended");
        EXPECT_EQ(setting(c.key), 3) << c.key << ": counted once";
        for (const char* other : {"wins", "loses", "ties"}) {
            // Compared as std::string because both sides are char pointers, and comparing those
            // would compare addresses, not letters.
            if (std::string(other) != c.key) {
                EXPECT_EQ(setting(other), 2) << other;
            }
        }
    }
    // An end reported after the screen has gone counts nothing.
    show(Scene::create());
    // The last case of the loop was the loss, which left that tally at 3. A screen still listening
    // after its removal would raise it to 4.
    NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended");
    EXPECT_EQ(setting("loses"), 3);
}

TEST_F(LevelClearedTest, VersusTallyOfATournamentOverBeforeTheScreenOrLost) {
    prepareLevel(0, 1);
    mSharedGameData.setMode(GameData::VERSUS_MODE);
    mSharedGameData.setTotalScore("900");
    mSharedGameData.setPlayer2Score("500");
    // With this flag no notification is needed: the result, 900 against 500, is counted during
    // entry, and the end reported later must find it already counted.
    enter(GameData::GameResults{GameData::GameResults::TOURNAMENT_OVER, 500});
    EXPECT_EQ(setting("wins"), 1) << "counted on entry";
    NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended");
    EXPECT_EQ(setting("wins"), 1) << "and only once";

    // The connection went down: who won is not known, so nothing is counted.
    enter(GameData::GameResults{0, 500});
    // The RefPtr keeps the object alive while the notification is delivered and until the end of
    // the test.
    RefPtr<nextpeer::TournamentEndData> lost = nextpeer::TournamentEndData::create();
    lost->connectionLost = true;
    lost->message = "The connection to the tournament was lost.";
    NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended", lost);
    EXPECT_EQ(setting("wins"), 1);
    // Asks whether the key exists instead of reading zero, so even writing an unchanged tally
    // would fail.
    EXPECT_FALSE(UserDefault::getInstance().hasKey("loses"));
    EXPECT_FALSE(UserDefault::getInstance().hasKey("ties"));
    EXPECT_EQ(text("roundTotalCount"), mSharedGameData.getRoundScore())
        << "the player's own result still shows";
}

// A versus game whose link to the tournament was lost says so over its report, whether it was lost
// on the play screen or on this one, and counts nothing; the back key closes the notice first.
TEST_F(LevelClearedTest, ALostConnectionIsExplainedOverTheReport) {
    prepareLevel(0, 1);
    mSharedGameData.setMode(GameData::VERSUS_MODE);
    mSharedGameData.setTotalScore("900");
    // The play screen hands the loss over as a flag in the results, so the notice must be up on
    // entry without any notification.
    enter(GameData::GameResults{GameData::GameResults::CONNECTION_LOST, 0});
    ASSERT_TRUE(visible(LevelClearedScene::CONNECTION_LOST_NAME)) << "lost on the play screen";
    EXPECT_EQ(text("scoreTotalCount"), "-") << "the opponent's score is not known";
    // An ordinary end arriving after the loss must not be counted either: the flag given on entry
    // outlasts it.
    NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended");
    EXPECT_FALSE(UserDefault::getInstance().hasKey("wins"));
    EXPECT_FALSE(UserDefault::getInstance().hasKey("loses"));
    backKey();
    EXPECT_FALSE(visible(LevelClearedScene::CONNECTION_LOST_NAME));
    EXPECT_EQ(screenClass(), "LevelClearedScene") << "the first back key only closes the notice";

    // A fresh screen without the flag starts with no notice, so the one seen below can come only
    // from the notification.
    enter(GameData::GameResults{0, 0});
    EXPECT_FALSE(visible(LevelClearedScene::CONNECTION_LOST_NAME));
    RefPtr<nextpeer::TournamentEndData> lost = nextpeer::TournamentEndData::create();
    lost->connectionLost = true;
    lost->message = "The connection to the tournament was lost.";
    NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended", lost);
    EXPECT_TRUE(visible(LevelClearedScene::CONNECTION_LOST_NAME)) << "lost on this screen";
    tap(find(NoticeDialog::CLOSE_NAME));
    EXPECT_FALSE(visible(LevelClearedScene::CONNECTION_LOST_NAME));
    EXPECT_FALSE(UserDefault::getInstance().hasKey("loses"));
}

TEST_F(LevelClearedTest, AfterTheTallyQuitShowsTheWinLossCounts) {
    UserDefault::getInstance().setIntegerForKey("wins", 4);
    UserDefault::getInstance().setIntegerForKey("ties", 1);
    prepareLevel(0, 1);
    mSharedGameData.setMode(GameData::VERSUS_MODE);
    mSharedGameData.setTotalScore("100");
    mSharedGameData.setPlayer2Score("500");
    // The player has 100 against 500, so the end adds a loss to a tally that was never set, and
    // the counts shown become 4, 1 and 1.
    enter(GameData::GameResults{0, 500});
    NotificationCenter::getInstance().postNotification("nextpeer_tournament_ended");
    tap(find("quit"));
    // The change of screen is animated, so the class of the new one is read only after the page
    // turn has had time to finish.
    stepSeconds(1.5f);
    ASSERT_EQ(screenClass(), "WinLossScene");
    EXPECT_EQ(text("winsCount"), "4");
    EXPECT_EQ(text("losesCount"), "1");
    EXPECT_EQ(text("tiesCount"), "1");

    // Before the tournament has ended there is nothing new to show: quit goes to the menu.
    prepareLevel(0, 1);
    mSharedGameData.setMode(GameData::VERSUS_MODE);
    enter(GameData::GameResults{0, 500});
    tap(find("quit"));
    stepSeconds(1.5f);
    EXPECT_EQ(screenClass(), "MainMenuScene");
}

TEST_F(LevelClearedTest, FoundWordsListTheFirstEighteenInOrderAndMissedWordsTheRest) {
    std::vector<std::string> found;
    // Makes twenty distinct words, WA to WT, two more than the eighteen expected in the column.
    for (int i = 0; i < 20; ++i)
        found.push_back(std::string("W") + static_cast<char>('A' + i));
    prepareLevel(0, 0);
    std::vector<std::string> all = found;
    // The missed word goes in between found ones, so the test fails if the columns are cut from
    // the word list by position.
    all.insert(all.begin() + 3, "MISSA");
    all.push_back("MISSB");
    mSharedGameData.setWordList(all);
    mSharedGameData.setUsedWordList(found);
    enter();
    EXPECT_EQ(column("completedWords"), padded(std::vector<std::string>(found.begin(), found.begin() + 18)));
    // WS and WT do not fit in the found column, but they must not spill over here: the missed
    // words are those absent from the used list, not those left undisplayed.
    EXPECT_EQ(column("missedWords"), padded({"MISSA", "MISSB"}));
}

TEST_F(LevelClearedTest, EmptyWordListsShowEmptyColumnsAndTouchesDoNothing) {
    prepareLevel(0, 0);
    mSharedGameData.setWordList({});
    mSharedGameData.setUsedWordList({});
    enter();
    EXPECT_EQ(column("completedWords"), padded({}));
    EXPECT_EQ(column("missedWords"), padded({}));
    // The slots exist although they are blank, so they can be touched, and an empty word must open
    // neither a panel nor a page.
    tap(find("missedWords1"));
    tap(find("completedWords1"));
    EXPECT_TRUE(WebView::getOpenedAddresses().empty());
    EXPECT_FALSE(visible("htmlBar"));
}

TEST_F(LevelClearedTest, TouchingAWordShowsItsOfflineDefinitionAtOnce) {
    prepareLevel(0, 0);
    mSharedGameData.setUsedWordList({"CATS", "ACT"});
    // QZXV is in the word list but not found, so it lands in the first missed slot, where the test
    // later needs a word without a dictionary entry.
    mSharedGameData.setWordList({"CATS", "ACT", "QZXV"});
    enter();
    tap(find("completedWords1"));
    auto* panel = find<DefinitionPanel>(DefinitionPanel::NODE_NAME);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text("definitionWord"), "CATS");
    // Finding the text at position 0 means the panel begins with it. The entry is that of the
    // singular, so CATS has to be traced back to its base form.
    EXPECT_EQ(panel->getShownText().rfind("noun (cat): feline mammal", 0), 0u) << panel->getShownText();
    EXPECT_TRUE(WebView::getOpenedAddresses().empty()) << "no network needed";
    for (const char* under : {"redo", "quit", "missedWords1"})
        tap(find(under));
    // The same pointer proves that no touch closed the panel or replaced it with one for another
    // word.
    EXPECT_EQ(find<DefinitionPanel>(DefinitionPanel::NODE_NAME), panel) << "the panel takes every touch";
    backKey();
    EXPECT_EQ(find(DefinitionPanel::NODE_NAME), nullptr);
    EXPECT_EQ(screenClass(), "LevelClearedScene") << "the back key closed the panel only";

    tap(find("missedWords1"));
    EXPECT_EQ(find<DefinitionPanel>(DefinitionPanel::NODE_NAME)->getShownText(),
              DefinitionPanel::NO_ENTRY_TEXT);
    tap(find("definitionClose"));
    EXPECT_EQ(find(DefinitionPanel::NODE_NAME), nullptr);
    EXPECT_TRUE(WebView::getOpenedAddresses().empty());
}

TEST_F(LevelClearedTest, ADamagedDictionarySaysItCannotBeReadAndKeepsTheOnlineButton) {
    // The override is written before the screen is entered, so the lookup meets a file of 4096
    // equal bytes in place of the word data. The panel must report this differently from a word
    // that merely has no entry.
    writeOverride(WordDefinitions::FILE_NAME, std::string(4096, 'x'));
    prepareLevel(0, 0);
    mSharedGameData.setUsedWordList({"CATS"});
    mSharedGameData.setWordList({"CATS", "ACT"});
    enter();
    tap(find("completedWords1"));
    auto* panel = find<DefinitionPanel>(DefinitionPanel::NODE_NAME);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getShownText(), DefinitionPanel::UNREADABLE_TEXT);
    ASSERT_TRUE(visible("definitionOnline"));
    tap(find("definitionOnline"));
    ASSERT_EQ(WebView::getOpenedAddresses().size(), 1u);
    // The address is built from the prefix and the word in small letters, so it does not depend on
    // the damaged file.
    EXPECT_EQ(WebView::getOpenedAddresses().back(), std::string(BuildSettings::DICTIONARY_PREFIX) + "cats");
}

TEST_F(LevelClearedTest, TouchingAWordOpensItsDictionaryPage) {
    prepareLevel(0, 0);
    // Mixed case in the list shows that the address is put into small letters whatever the case of
    // the word.
    mSharedGameData.setUsedWordList({"Cat", "ACT"});
    mSharedGameData.setWordList({"Cat", "ACT", "SCAT"});
    // The achievement is unlocked only for a signed-in player, so this is set before the lookup.
    mSignedIn = true;
    enter();
    lookUpOnline("completedWords1");
    ASSERT_EQ(WebView::getOpenedAddresses().size(), 1u);
    EXPECT_EQ(WebView::getOpenedAddresses().back(), std::string(BuildSettings::DICTIONARY_PREFIX) + "cat");
    EXPECT_TRUE(called("unlockAchievement achievement_look_it_up"));
    EXPECT_TRUE(called("hideAd"));
    EXPECT_TRUE(visible("htmlBar"));
    // The page needs a moment to load even at the default speed, and the close button appears only
    // once the load is done.
    step(2);
    EXPECT_TRUE(visible("htmlButton")) << "the close button follows the finished load";
    EXPECT_FALSE(visible("progressBar"));

    tap(find("htmlButton"));
    EXPECT_FALSE(visible("htmlBar"));
    EXPECT_FALSE(visible("htmlButton"));
    // A second lookup after closing shows that the bar and its button were put back into a state
    // from which another page can open.
    lookUpOnline("missedWords1");
    EXPECT_EQ(WebView::getOpenedAddresses().back(), std::string(BuildSettings::DICTIONARY_PREFIX) + "scat");
}

TEST_F(LevelClearedTest, OpenDictionaryPageTakesEveryTouchButItsCloseButton) {
    // Slows the load to one second so that the first pass of the loop touches the screen while the
    // page is still loading.
    WebView::setBrowserLoadTime(1.0f);
    prepareLevel(0, 0);
    enter();
    lookUpOnline("completedWords1");
    ASSERT_EQ(WebView::getOpenedAddresses().size(), 1u);
    for (bool loaded : {false, true}) {
        if (loaded)
            stepSeconds(1.2f);
        for (const char* under : {"redo", "quit", "missedWords1", "completedWords2"})
            tap(find(under));
        // As long as the page turn to the game takes at the end of this test, so a touch that did
        // get through would have changed the screen by the time of the check.
        stepSeconds(1.2f);
        EXPECT_EQ(screenClass(), "LevelClearedScene") << loaded;
        EXPECT_EQ(WebView::getOpenedAddresses().size(), 1u) << loaded;
    }
    ASSERT_TRUE(visible("htmlButton"));
    tap(find("htmlButton"));
    EXPECT_FALSE(visible("htmlBar"));
    tap(find("redo"));
    stepSeconds(1.2f);
    EXPECT_EQ(screenClass(), "GameScene") << "closed, NEXT LEVEL works again";
}

TEST_F(LevelClearedTest, LookingUpAWordSignedOutUnlocksNothing) {
    prepareLevel(0, 0);
    mSignedIn = false;
    enter();
    lookUpOnline("completedWords1");
    EXPECT_EQ(WebView::getOpenedAddresses().size(), 1u) << "the page opens all the same";
    EXPECT_TRUE(called("isSignedIn"));
    // Matching the prefix covers every achievement, not just the one for looking up a word.
    EXPECT_TRUE(std::none_of(mNativeCalls.begin(), mNativeCalls.end(), [](const std::string& call) {
        return call.rfind("unlockAchievement", 0) == 0;
    }));
}

TEST_F(LevelClearedTest, OnlyWordsOfTheLevelReachAnAddress) {
    prepareLevel(0, 0);
    LevelClearedScene* screen = enter();
    // A word must equal an entry of the level as a whole: three of these begin with CAT or its
    // letters and are still refused, as are the empty word and DOG, which is a plain word but not
    // in this level. Nothing is opened for a refused word, not even the panel.
    for (const char* word : {"DOG", "", "CAT/../x", "CAT?q=1", "C AT"})
        EXPECT_FALSE(screen->lookUpWord(word)) << word;
    EXPECT_TRUE(WebView::getOpenedAddresses().empty());
    EXPECT_EQ(find(DefinitionPanel::NODE_NAME), nullptr);
    EXPECT_TRUE(screen->lookUpWord("SCAT")) << "a missed word of the bank";
}

// A seven-letter word keeps to its column, clear of the word beside it.
TEST_F(LevelClearedTest, LongWordsKeepToTheirColumn) {
    prepareLevel(0, 0);
    std::vector<std::string> found(18, "MOM");
    found[0] = "WWWWWWW"; // the widest seven letters
    found[1] = "MMMMMMM";
    mSharedGameData.setUsedWordList(found);
    mSharedGameData.setWordList(found);
    enter();
    for (int row = 1; row <= 2; ++row) {
        const Node* word = find("completedWords" + std::to_string(row));
        // The slots stand in two blocks of nine, so the neighbour of slot 1 is slot 10, and that
        // of slot 2 is slot 11.
        const Node* beside = find("completedWords" + std::to_string(row + 9));
        ASSERT_TRUE(word && beside);
        // The right edge is converted to world space, which includes the scale of the label, so a
        // word shrunk to fit is measured as drawn and not at its full width.
        const float right = word->convertToWorldSpace(Vec2(word->getContentSize().width, 0)).x;
        EXPECT_LT(right, beside->convertToWorldSpace(Vec2(0, 0)).x) << row;
    }
}

// The card, its two headers and its rows are one unit at every aspect from 4:3 to 9:19.5: the
// headers print in the card's red band, every row on the card below it.
TEST_F(LevelClearedTest, TheReportCardKeepsItsHeadersAndRowsOnItAtEveryAspect) {
    const struct {
        float width, height, scaleX, scaleY;
    } displays[] = {
        {1080, 1920, 1, 1}, {1080, 2400, 1, 1.25f}, {1242, 2688, 1.15f, 1.4f}, {1536, 2048, 1, 1}};
    for (const auto& d : displays) {
        engine::View* view = engine::View::create("Quillory");
        view->setFrameSize(d.width, d.height);
        // Design size equals frame size, so one unit is one pixel and the stored factors alone
        // account for the scaling.
        view->setDesignResolutionSize(d.width, d.height, engine::ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(view);
        // The factors are stored before entering because the layout is built with them during
        // entry.
        UserDefault::getInstance().setFloatForKey("scaleX", d.scaleX);
        UserDefault::getInstance().setFloatForKey("scaleY", d.scaleY);
        prepareLevel(0, 0);
        std::vector<std::string> many(18, "CAT");
        mSharedGameData.setUsedWordList(many);
        enter();
        const Node* card = find("reportCard");
        ASSERT_NE(card, nullptr);
        const Rect box = card->getBoundingBox();
        // The band is taken as the top 8 percent of the card: on a card 1000 high whose top is at
        // 1200 it would end at 1120. Headers must lie above that height and rows below it.
        const float band = box.getMaxY() - 0.08f * box.size.height; // the red band's lower edge
        const std::string at = std::to_string(int(d.width)) + "x" + std::to_string(int(d.height));
        for (const char* header : {"wordsFound", "wordsMissed"}) {
            const Node* node = find(header);
            ASSERT_NE(node, nullptr) << header;
            const float y = node->convertToWorldSpace(Vec2(0, node->getContentSize().height / 2)).y;
            EXPECT_GT(y, band) << header << " at " << at;
            EXPECT_LT(y, box.getMaxY()) << header << " at " << at;
        }
        for (int i = 1; i <= LevelClearedScene::WORD_SLOTS; ++i) {
            for (const std::string prefix : {"completedWords", "missedWords"}) {
                const Node* slot = find(prefix + std::to_string(i));
                ASSERT_NE(slot, nullptr) << prefix << i;
                // The middle of a slot is tested, not its edges, which also works for blank slots
                // that have little or no width.
                const Vec2 middle = slot->convertToWorldSpace(
                    Vec2(slot->getContentSize().width / 2, slot->getContentSize().height / 2));
                EXPECT_LT(middle.y, band) << prefix << i << " at " << at;
                EXPECT_GT(middle.y, box.getMinY()) << prefix << i << " at " << at;
                EXPECT_GT(middle.x, box.getMinX()) << prefix << i << " at " << at;
                EXPECT_LT(middle.x, box.getMaxX()) << prefix << i << " at " << at;
            }
        }
    }
}

// On a display whose image factors differ the page still starts right under the bar, and while
// the browser shows the page the panel says so instead of standing empty.
TEST_F(LevelClearedTest, TheOpenPageFillsTheScreenUnderItsBar) {
    // Two different factors are needed: with equal ones, mixing up width and height would leave
    // the page in the right place.
    engine::UserDefault::getInstance().setFloatForKey("scaleX", 0.9375f);
    engine::UserDefault::getInstance().setFloatForKey("scaleY", 1.25f);
    prepareLevel(0, 0);
    LevelClearedScene* screen = enter();
    lookUpOnline("completedWords1");
    stepSeconds(0.5f);
    engine::WebView* page = screen->getWebView();
    const Node* bar = find("htmlBar");
    ASSERT_TRUE(page && bar && page->isVisible());
    // The local origin is the lower left corner, so (0, 0) gives the bottom of the bar, while the
    // top of the page is found at its content height.
    const float barBottom = bar->convertToWorldSpace(Vec2(0, 0)).y;
    const float pageTop = page->convertToWorldSpace(Vec2(0, page->getContentSize().height)).y;
    EXPECT_NEAR(pageTop, barBottom, 1.0f);
    EXPECT_NEAR(page->convertToWorldSpace(Vec2(0, 0)).y, 0.0f, 1.0f);
    EXPECT_NE(page->getShownText().find("open in your browser"), std::string::npos) << page->getShownText();
}

TEST_F(LevelClearedTest, SlowPageIsStoppedAfterThirtySecondsAndTheLocalPageShown) {
    // Twice the thirty second limit, so the page cannot finish by itself and only the timeout can
    // end the load.
    WebView::setBrowserLoadTime(60.0f);
    prepareLevel(0, 0);
    LevelClearedScene* screen = enter();
    lookUpOnline("completedWords1");
    // The two steps stop at 29.5 and 30.5 seconds, one on each side of the limit.
    stepSeconds(29.5f);
    EXPECT_TRUE(screen->getWebView()->isLoading());
    EXPECT_TRUE(visible("progressBar"));
    EXPECT_FALSE(visible("htmlButton"));
    stepSeconds(1.0f);
    EXPECT_FALSE(screen->getWebView()->isLoading());
    // After the timeout the view holds the local page, which counts as loaded: the close button
    // appears and the player is not stuck behind the progress bar.
    EXPECT_EQ(screen->getWebView()->getCurrentUrl(), "test.html");
    EXPECT_NE(screen->getWebView()->getShownText().find("could not be opened"), std::string::npos);
    EXPECT_TRUE(visible("htmlButton"));
    EXPECT_FALSE(visible("progressBar"));
}

TEST_F(LevelClearedTest, BackKeyClosesThePageThenLeavesForTheMenu) {
    prepareLevel(0, 0);
    enter();
    lookUpOnline("completedWords2");
    ASSERT_TRUE(visible("htmlBar"));
    // Clears the calls made while the page opened, so the one that shows the ad again must come
    // from closing it.
    mNativeCalls.clear();
    backKey();
    EXPECT_FALSE(visible("htmlBar"));
    EXPECT_TRUE(called("showAd"));
    EXPECT_EQ(screenClass(), "LevelClearedScene");
    backKey();
    backKey(); // during the page turn: ignored
    stepSeconds(1.2f);
    EXPECT_EQ(screenClass(), "MainMenuScene");
}

TEST_F(LevelClearedTest, BackKeyDuringTheBannerLeavesCleanly) {
    prepareLevel(0, 0);
    enter();
    stepSeconds(0.5f);
    // Leaves while letters are still rising, and the second key falls in the page turn. Time then
    // runs to 3.8 seconds after entry, when the banner would have given way to the headline, so
    // timed steps left over from the old screen would come due here.
    backKey();
    stepSeconds(0.3f);
    backKey();
    stepSeconds(3.0f);
    EXPECT_EQ(screenClass(), "MainMenuScene");
    // The shared pointer has to be cleared with the screen, or later callers would reach a
    // destroyed object.
    EXPECT_EQ(LevelClearedScene::sharedScene(), nullptr);
}

TEST_F(LevelClearedTest, MissingLayoutNodesAreLoggedAndTheScreenStillWorks) {
    // Replaces the layout before entry with one that holds a single node the screen does not know
    // and none of those it expects, so both kinds of mismatch are logged.
    writeOverride("LevelClearedScene.ccbi",
                  R"({"format": "quillory-layout", "version": 1, "root": {"class": "LevelClearedScene",
                      "children": [{"class": "Sprite", "name": "mystery", "image": "bus.png"}]}})");
    prepareLevel(3, 0);
    LevelClearedScene* screen = enter();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(logContains("mystery"));
    EXPECT_TRUE(logContains("the layout lacks message"));
    EXPECT_EQ(mSharedGameData.getLevel(), 4);
    // The banner has its text even with this layout, so the screen makes it itself; the record
    // moves on as well, since neither depends on nodes from the file.
    EXPECT_EQ(screen->getBannerLabel()->getString(), "Level 4 Completed");
    stepSeconds(4.0f);
    backKey();
    stepSeconds(1.2f);
    EXPECT_EQ(screenClass(), "MainMenuScene");
}

} // namespace

TEST_F(LevelClearedTest, BonusWordsAreCountedApartAndNeverMissed) {
    prepareLevel(2, 0);
    // Neither word is in the level's word list, so they are counted in their own label and both
    // columns stay as they would be without them.
    mSharedGameData.setBonusWordList({"TAE", "SECT"});
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(text("bonusWords"), "Bonus Words");
    EXPECT_EQ(text("bonusWordCount"), "2");
    EXPECT_TRUE(visible("bonusWordCount"));
    EXPECT_EQ(column("completedWords"), padded({"CAT", "CREST", "ACT"}));
    EXPECT_EQ(column("missedWords"), padded({"SCAT", "TEAS"}));
}
