/*
 * Plays the game screen through simulated touches and stepped time, then checks labels, node
 * visibility, the shared game data and the rows written to the resume store. A test usually calls
 * start(), plays words with spellAndConfirm(), moves the clock with stepSeconds(), and uses
 * relaunch() to stand for a new run that reads what the last one saved. Banks, layouts and display
 * settings are read while the screen loads, so a test that changes them does so before start().
 * Delays are bracketed: one step ends just short of the deadline, and a small second step crosses
 * it.
 */
#include "PlayScreenFixture.h"

#include "engine/AnimationManager.h"
#include "engine/MenuItem.h"

#include <cmath>

using namespace playtest;

namespace {
constexpr int PLANETS_WORDS = 8;
}

// --- round lifecycle and timers

TEST_F(PlayScreenTest, FreshSoloGameShowsSixtyAtOnceAndFiftyNineASecondLater) {
    // The clock shows the full 60 before any time has passed. The step of 1.02 seconds goes
    // slightly past the first tick, so rounding in the summed frame times cannot leave the clock
    // one tick behind.
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(screen()->isBankLoaded());
    EXPECT_EQ(text("gameTimer"), "60");
    EXPECT_FALSE(visible("resumeBG"));
    EXPECT_EQ(screen()->getLetterBank().getString(), "PLANETS");
    EXPECT_EQ(screen()->getRequiredWord(), "PLANET");
    EXPECT_EQ(text("helpMessage"), "8 WORDS TO GO!");
    stepSeconds(1.02f);
    EXPECT_EQ(text("gameTimer"), "59");
    EXPECT_EQ(text("level"), "LEVEL 1");
    EXPECT_TRUE(visible("mainMenuButton"));
    EXPECT_TRUE(visible("pauseButton"));
    EXPECT_EQ(mSharedGameData.isInProgress(), 1);
}

// The required word has been found, so running out of time brings no X. The hand-over is
// bracketed: 61.95 seconds after the start the play screen is still current, and at 62.15 the next
// one has been asked for.
TEST_F(PlayScreenTest, TimeOutWithTheRequiredWordLeadsToTheLevelClearedScreenTwoSecondsLater) {
    start();
    spellAndConfirm("PLANET");
    stepSeconds(60.05f);
    EXPECT_EQ(text("gameTimer"), "00");
    EXPECT_FALSE(visible("bigX"));
    stepSeconds(1.9f);
    EXPECT_EQ(nextScreenClass(), "GameScene");
    stepSeconds(0.2f);
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
}

TEST_F(PlayScreenTest, TimeOutWithoutTheRequiredWordCostsAStrikeShownForFourSeconds) {
    start();
    stepSeconds(60.05f);
    EXPECT_EQ(text("helpMessage"), "YOU MISSED PLANET");
    EXPECT_TRUE(visible("bigX"));
    EXPECT_TRUE(visible("bigXRequired"));
    EXPECT_TRUE(visible("missedWord"));
    EXPECT_EQ(text("missedWord"), "PLANET");
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1);
    EXPECT_EQ(resumeRow().at(0).at(0), "1");
    stepSeconds(3.9f);
    EXPECT_TRUE(visible("bigX"));
    stepSeconds(0.2f);
    EXPECT_FALSE(visible("bigX"));
    stepSeconds(1.0f);
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
}

// The apple flying to the locker goes under the pause panel, not over it.
TEST_F(PlayScreenTest, TheFlyingAppleStaysUnderThePausePanel) {
    start();
    spellAndConfirm("PLANET");
    // The apple appears only once the scene has been stepped, and it has to be in flight when the
    // pause panel opens or the comparison of draw orders would prove nothing.
    step(2);
    engine::Node* apple = screen()->getChildByName("appleBonus");
    ASSERT_NE(apple, nullptr);
    ASSERT_TRUE(apple->isVisible());
    tapNode(node("pauseButton"));
    ASSERT_TRUE(visible("resumeBG"));
    EXPECT_LT(apple->getLocalZOrder(), node("resumeBG")->getLocalZOrder());
}

// The clock stands at 58 when paused, still at 58 after five paused seconds, and goes to 57 one
// second after the resume, so the paused time is not made up afterwards.
TEST_F(PlayScreenTest, PauseStopsTheClockAndResumeRestartsIt) {
    start();
    stepSeconds(2.05f);
    ASSERT_EQ(text("gameTimer"), "58");
    tapNode(node("pauseButton"));
    EXPECT_TRUE(screen()->isPaused());
    EXPECT_TRUE(visible("resumeBG"));
    EXPECT_TRUE(visible("resumeButton"));
    EXPECT_FALSE(visible("pauseButton"));
    EXPECT_FALSE(visible("newGameButton"));
    stepSeconds(5.0f);
    EXPECT_EQ(screen()->getTimeRemaining(), 58);
    tapTile(tileFor('P')); // the board sleeps under the pause panel
    EXPECT_EQ(screen()->getWord().size(), 0);
    tapNode(node("resumeButton"));
    EXPECT_FALSE(screen()->isPaused());
    EXPECT_FALSE(visible("resumeBG"));
    stepSeconds(1.0f);
    EXPECT_EQ(text("gameTimer"), "57");
}

// PLAN gives 75 and ANT 25, hence the score of 100, and two of the eight words are gone, hence six
// to go. Both the order of the words and their slots on the board have to survive the relaunch.
TEST_F(PlayScreenTest, TheSavedGameIsResumedWithItsBankUsedWordsAndTime) {
    start();
    spellAndConfirm("PLAN");
    spellAndConfirm("ANT");
    stepSeconds(10.05f);
    tapNode(node("pauseButton"));
    screen()->onBackSelected(nullptr); // saves and leaves
    // Column 3 of the saved row holds the bank's letters. In the used-words row the words fill the
    // slots in the order they were found, and "-1" marks a slot that is still empty.
    EXPECT_EQ(resumeRow().at(0).at(3), "PLANETS");
    const auto used = usedWordsRow().at(0);
    EXPECT_EQ(used.at(0), "PLAN");
    EXPECT_EQ(used.at(1), "ANT");
    EXPECT_EQ(used.at(2), "-1");

    // A new run of the screen from the main menu offers the saved game.
    relaunch();
    ASSERT_TRUE(visible("resumeBG"));
    ASSERT_TRUE(visible("resumeButton"));
    tapNode(node("resumeButton"));
    EXPECT_EQ(screen()->getLetterBank().getString(), "PLANETS");
    EXPECT_EQ(screen()->getUsedWords(), (std::vector<std::string>{"PLAN", "ANT"}));
    EXPECT_TRUE(visible("word2"));
    EXPECT_EQ(text("word2"), "ANT");
    EXPECT_EQ(text("helpMessage"), "6 WORDS TO GO!");
    EXPECT_EQ(text("p1Score"), "100");
    // Saved at 50 seconds left; the clock shows one second taken, as every refresh does.
    EXPECT_EQ(text("gameTimer"), "49");
}

// Leaving normally saves the level, but here the player has not chosen to resume yet. The whole
// row is compared, so a write that changed only the timer or the score would fail too.
TEST_F(PlayScreenTest, BackOnTheResumePanelKeepsTheSavedGame) {
    start();
    spellAndConfirm("PLAN");
    spellAndConfirm("ANT");
    screen()->onBackSelected(nullptr);
    ASSERT_EQ(usedWordsRow().at(0).at(1), "ANT");
    const auto savedRow = resumeRow();

    relaunch();
    ASSERT_TRUE(visible("resumeBG"));
    screen()->onBackSelected(nullptr); // leaves without choosing
    EXPECT_EQ(resumeRow(), savedRow);
    const auto used = usedWordsRow().at(0);
    EXPECT_EQ(used.at(0), "PLAN");
    EXPECT_EQ(used.at(1), "ANT");
}

// Reads the store while the game is still running, with no save or exit in between. The total
// grows from 75 to 100 and the timer from 57 to 55, the last change with no word to trigger it.
TEST_F(PlayScreenTest, EveryAcceptedWordAndEverySecondReachTheSavedGameAtOnce) {
    start();
    stepSeconds(3.05f);
    spellAndConfirm("PLAN");
    const auto row = resumeRow().at(0); // strikes, total score, timer, bank, in progress, level
    EXPECT_EQ(row.at(1), "75");
    EXPECT_EQ(row.at(2), "57");
    EXPECT_EQ(row.at(3), "PLANETS");
    EXPECT_EQ(row.at(4), "1");
    EXPECT_EQ(usedWordsRow().at(0).at(0), "PLAN");
    spellAndConfirm("ANT");
    EXPECT_EQ(usedWordsRow().at(0).at(1), "ANT");
    EXPECT_EQ(resumeRow().at(0).at(1), "100");
    stepSeconds(2.0f); // no word: the clock alone is saved as it goes
    EXPECT_EQ(resumeRow().at(0).at(2), "55");

    // Killed now: the next run resumes both words, their points and the clock.
    relaunch();
    // Nothing was saved on the way out, so whatever comes back was written during play. The clock
    // was stored at 55 and shows 54, one second being taken by the refresh on resume.
    tapNode(node("resumeButton"));
    EXPECT_EQ(screen()->getUsedWords(), (std::vector<std::string>{"PLAN", "ANT"}));
    EXPECT_EQ(text("p1Score"), "100");
    EXPECT_EQ(text("gameTimer"), "54");
}

// Covers saveBeforeQuit() in both situations: in ordinary play it leaves a level that is still in
// progress, and while an X shows the stored strike count stays at 1 rather than being counted
// twice.
TEST_F(PlayScreenTest, ClosingTheProgramKeepsTheLevelUnlessAStrikeShows) {
    start();
    spellAndConfirm("PLAN");
    stepSeconds(1.05f);
    screen()->saveBeforeQuit();
    EXPECT_EQ(usedWordsRow().at(0).at(0), "PLAN");
    EXPECT_EQ(resumeRow().at(0).at(4), "1"); // still in progress

    spellAndConfirm("PLA"); // a strike is saved when given; its X blocks a second write
    ASSERT_TRUE(visible("bigX"));
    screen()->saveBeforeQuit();
    EXPECT_EQ(resumeRow().at(0).at(0), "1");
}

// The words go to the resume store and the apples to the settings store: a kill between the two
// writes is settled when the level is resumed, whichever of them got through.
struct ApplesSettleCase {
    // Becomes the last part of the test's name, so it has to be unique and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    // These two flags say which of the writes got through before the kill. The test undoes the
    // others by editing the stores.
    bool wordSaved;
    bool applesFlushed;
    int applesAfterResume; // above the apples held before PLAN
};
// Shows the case by name in test output, where GoogleTest would otherwise print the bytes of the
// struct.
void PrintTo(const ApplesSettleCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplesSettleTest : public PlayScreenTest, public ::testing::WithParamInterface<ApplesSettleCase> {};

// Plays and leaves normally, so that both stores are complete, then rolls one of them back to
// imitate a kill between the two writes. The resume has to bring apples and saved words into
// agreement from either side.
TEST_P(ApplesSettleTest, ResumingALevelPaysEachSavedWordsApplesOnce) {
    start();
    const int before = apples();
    // NET pays no apples and takes the first slot, which leaves PLAN in word2. The SQL below
    // depends on this order.
    spellAndConfirm("NET");
    spellAndConfirm("PLAN"); // 2 apples
    ASSERT_EQ(apples(), before + 2);
    screen()->onBackSelected(nullptr);
    const ApplesSettleCase c = GetParam();
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // Takes the two apples of PLAN back and sets the level's own record to zero, as if neither had
    // reached the settings store. Both have to change together, since the resume must find a saved
    // word whose apples are still owed.
    if (!c.applesFlushed) {
        settings.setIntegerForKey("FREE_APPLES", settings.getIntegerForKey("FREE_APPLES", 0) - 2);
        settings.setStringForKey(LevelApples::SETTINGS_KEY, "PLANETS:0");
    }
    // Puts the empty-slot mark in place of PLAN, so the store knows only NET while the two apples
    // have been paid already.
    if (!c.wordSaved)
        runSql(resumeDbPath(), "UPDATE UsedWordsFree SET word2='-1'");

    relaunch();
    tapNode(node("resumeButton"));
    // With PLAN lost, the resume takes its two apples back, giving 0 above the start; spelling it
    // again pays them, giving 2. If the resume kept them, the second spelling would end at 4.
    EXPECT_EQ(apples(), before + c.applesAfterResume);
    EXPECT_EQ(screen()->getUsedWords().size(), c.wordSaved ? 2u : 1u);
    if (!c.wordSaved) { // spelled again, it pays once
        spellAndConfirm("PLAN");
        EXPECT_EQ(apples(), before + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(KillMoments, ApplesSettleTest,
                         ::testing::Values(ApplesSettleCase{"BothWritten", true, true, 2},
                                           ApplesSettleCase{"WordSavedApplesLost", true, false, 2},
                                           ApplesSettleCase{"ApplesPaidWordLost", false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Back is ignored rather than postponed: after two more steps the play screen is still current,
// and the X goes at its usual time of two seconds.
TEST_F(PlayScreenTest, BackWhileTheXShowsDoesNothing) {
    start();
    spellAndConfirm("PLA");
    ASSERT_TRUE(visible("bigX"));
    screen()->onBackSelected(nullptr);
    step(2);
    EXPECT_EQ(nextScreenClass(), "GameScene");
    stepSeconds(2.1f);
    EXPECT_FALSE(visible("bigX"));
}

// --- word entry by touch

TEST_F(PlayScreenTest, TouchingTilesSpellsAndTouchingAWordTileTakesItAndTheRestBack) {
    // Follows one word from entry to empty. The confirm button shows while there are letters and
    // takes the pause button's place, and PLAN turns green because the bank has it and it has not
    // been used yet.
    start();
    EXPECT_FALSE(visible("confirmButton"));
    spell("PLAN");
    EXPECT_EQ(screen()->getWord().getWordString(), "PLAN");
    EXPECT_TRUE(visible("confirmButton"));
    EXPECT_FALSE(visible("pauseButton"));
    EXPECT_EQ(screen()->getWord().getLetterAtIndex(0)->getColor(), TileColor::GREEN);

    tapTile(screen()->getWord().getLetterAtIndex(2)); // the A: A and N go home
    EXPECT_EQ(screen()->getWord().getWordString(), "PL");
    // What is left, PL, is no word of the bank, so the colour has to be worked out again for the
    // tiles that stay and not just for those that leave.
    EXPECT_EQ(screen()->getWord().getLetterAtIndex(0)->getColor(), TileColor::WHITE);

    // Kept before the word grows again, as taking back the first letter has to empty the word
    // whatever follows it.
    Letter* first = screen()->getWord().getLetterAtIndex(0);
    spell("AN");
    tapTile(first);
    EXPECT_EQ(screen()->getWord().size(), 0);
    EXPECT_FALSE(visible("confirmButton"));
    EXPECT_TRUE(visible("dragLettersMsg"));
    // Positions are compared exactly, so a tile has to be put on its stored home position; coming
    // to rest near it is not enough.
    for (int i = 0; i < GameScene::NUM_TILES; ++i) {
        Letter* tile = screen()->getTile(i);
        EXPECT_EQ(tile->getTileImage()->getPositionX(), tile->getHomeX()) << i;
        EXPECT_EQ(tile->getTileImage()->getPositionY(), tile->getHomeY()) << i;
    }
}

TEST_F(PlayScreenTest, LettersAreLaidOutAcrossTheLetterBox) {
    start();
    spell("PLANETS");
    engine::Node* box = node("letterBox");
    // The content size leaves scaling out, so the width on screen is the product of the two. The
    // left edge is half of it away from the position, which takes the box to be anchored at its
    // centre.
    const float width = box->getContentSize().width * box->getScaleX();
    const float left = box->getPositionX() - width / 2;
    // Seven centres 0.1425 of the width apart and symmetrical about the middle: 0.5 less three
    // such steps gives 0.0725. In a box 1000 wide the first tile stands 72.5 from the left edge.
    const float fractions[] = {0.0725f, 0.215f, 0.3575f, 0.5f, 0.6425f, 0.785f, 0.9275f};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(screen()->getWord().getLetterAtIndex(i)->getTileImage()->getPositionX(),
                    left + fractions[i] * width, 1.0f);
}

TEST_F(PlayScreenTest, TouchingAUsedWordSeedsANewWordFromIt) {
    start();
    spellAndConfirm("PLAN");
    // PLANETS has a single N, and it is in the unfinished word when the used word is touched. PLAN
    // can be formed only if NE is sent home first.
    spell("NE");
    tapNode(node("word1"));
    EXPECT_EQ(screen()->getWord().getWordString(), "PLAN");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(screen()->getWord().getLetterAtIndex(i)->getColor(), TileColor::USED_GREEN);
    EXPECT_TRUE(screen()->getWord().isUsed());
}

// Neither of the first two points has a tile under it. The rest checks that one finger owns the
// touch from its start to its end.
TEST_F(PlayScreenTest, TouchesOutsideTilesAndSecondFingersChangeNothing) {
    start();
    tapAt(engine::Vec2(5, 5));
    tapAt(engine::Vec2(540, 1900));
    EXPECT_EQ(screen()->getWord().size(), 0);
    // A second finger coming down while the first is held is not claimed.
    const engine::Vec2 p = centreOf(tileFor('P')->getTileImage());
    const engine::Vec2 l = centreOf(tileFor('L')->getTileImage());
    // The last argument tells the fingers apart. Finger 2 comes and goes while finger 1 is held,
    // so only P may join the word; L is free to be tapped normally afterwards.
    touch(engine::EventDispatcher::TouchPhase::BEGAN, p, 1);
    touch(engine::EventDispatcher::TouchPhase::BEGAN, l, 2);
    touch(engine::EventDispatcher::TouchPhase::ENDED, l, 2);
    touch(engine::EventDispatcher::TouchPhase::ENDED, p, 1);
    EXPECT_EQ(screen()->getWord().getWordString(), "P");
    // A cancelled touch leaves the word alone and frees the finger.
    touch(engine::EventDispatcher::TouchPhase::BEGAN, l, 3);
    touch(engine::EventDispatcher::TouchPhase::CANCELLED, l, 3);
    EXPECT_EQ(screen()->getWord().getWordString(), "P");
    tapTile(tileFor('L'));
    EXPECT_EQ(screen()->getWord().getWordString(), "PL");
}

TEST_F(PlayScreenTest, TilesIgnoreTouchesAfterTheTimeRanOut) {
    start();
    // Finding the required word avoids the strike at the end of the round, so it is the expired
    // clock that blocks the tile here and not an X on the screen.
    spellAndConfirm("PLANET");
    stepSeconds(60.05f);
    tapTile(tileFor('A'));
    EXPECT_EQ(screen()->getWord().size(), 0);
}

// --- judgement, strikes and messages

struct StrikeCase {
    const char* word;
    // Name of the caption node that is shown together with the X.
    const char* caption;
};

class StrikeCaptionTest : public PlayScreenTest, public ::testing::WithParamInterface<StrikeCase> {};

// The clock has to stand still while the X shows: it is unchanged after 1.9 seconds, the X goes
// within the next 0.2, and one further second takes exactly one off. NET is the only accepted
// word, hence seven to go in every case.
TEST_P(StrikeCaptionTest, ABadWordGivesAStrikeWithItsCaptionForTwoSeconds) {
    start();
    spellAndConfirm("NET");
    ASSERT_FALSE(visible("bigX"));
    const StrikeCase c = GetParam();
    stepSeconds(1.0f);
    spellAndConfirm(c.word);
    EXPECT_TRUE(visible("bigX"));
    EXPECT_TRUE(visible(c.caption));
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1);
    EXPECT_TRUE(visible("strike1"));
    EXPECT_FALSE(visible("strike2"));
    EXPECT_EQ(screen()->getWord().size(), 0);
    EXPECT_EQ(resumeRow().at(0).at(0), "1");
    const int frozen = screen()->getTimeRemaining();
    stepSeconds(1.9f);
    EXPECT_EQ(screen()->getTimeRemaining(), frozen);
    EXPECT_TRUE(visible("bigX"));
    stepSeconds(0.2f);
    EXPECT_FALSE(visible("bigX"));
    EXPECT_FALSE(visible(c.caption));
    EXPECT_EQ(text("helpMessage"), "7 WORDS TO GO!");
    stepSeconds(1.0f);
    EXPECT_EQ(screen()->getTimeRemaining(), frozen - 1);
}

// The three reasons for a strike: NET was confirmed earlier in the test and is used, PLA is long
// enough but not in the bank, and PL has only two letters.
INSTANTIATE_TEST_SUITE_P(Kinds, StrikeCaptionTest,
                         ::testing::Values(StrikeCase{"NET", "bigXUsed"}, StrikeCase{"PLA", "bigXInvalid"},
                                           StrikeCase{"PL", "bigXTwo"}));

// Only the display is cut short. The strike stays counted, and waiting three seconds goes past the
// point where the normal two-second timer would have fired.
TEST_F(PlayScreenTest, TouchingTheXEndsTheStrikeAtOnce) {
    start();
    spellAndConfirm("PL");
    ASSERT_TRUE(visible("bigX"));
    tapNode(node("bigX"));
    EXPECT_FALSE(visible("bigX"));
    EXPECT_FALSE(visible("bigXTwo"));
    stepSeconds(3.0f); // the cancelled strike timer does not fire later
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1);
    EXPECT_EQ(nextScreenClass(), "GameScene");
}

TEST_F(PlayScreenTest, ConfirmWhileTheXShowsDoesNothing) {
    start();
    spellAndConfirm("PL");
    ASSERT_TRUE(visible("bigX"));
    // Calls the handler directly, whether or not the button can be reached. The word is empty by
    // now, and confirming an empty word would cost a strike, so an unguarded handler would bring
    // the count to 2.
    screen()->onConfirmSelected(nullptr);
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1);
}

TEST_F(PlayScreenTest, TheThirdStrikeEndsTheGameOnlyWhenItsXGoes) {
    start();
    // Each pass waits 2.1 seconds for the X to go, because a word confirmed while it shows is
    // ignored and its strike would be lost.
    for (int i = 0; i < 2; ++i) {
        spellAndConfirm("PL");
        stepSeconds(2.1f);
    }
    spellAndConfirm("PL");
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 3);
    EXPECT_TRUE(visible("strike3"));
    stepSeconds(1.9f);
    // The third strike is counted at once, but the screen stays until the X has had its two
    // seconds. The game then stops being in progress in memory and in the store alike, so it is
    // not offered for a resume.
    EXPECT_EQ(nextScreenClass(), "GameScene");
    stepSeconds(0.2f);
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
    EXPECT_EQ(mSharedGameData.isInProgress(), 0);
    EXPECT_EQ(resumeRow().at(0).at(4), "0");
}

// The announcement replaces the count for two seconds. Afterwards the count is 7, as the required
// word is one of the eight.
TEST_F(PlayScreenTest, FindingTheRequiredWordShowsItsMessageThenTheCount) {
    start();
    spellAndConfirm("PLANET");
    EXPECT_TRUE(screen()->isRequiredWordFound());
    EXPECT_EQ(text("helpMessage"), "REQUIRED WORD!");
    // Red ink on the notepad's paper, where white would not show.
    EXPECT_EQ(label("word1")->getTextColor(), engine::Color4B(156, 28, 28, 255));
    stepSeconds(2.1f);
    EXPECT_EQ(text("helpMessage"), "7 WORDS TO GO!");
}

// Each state of the word has its own tile colour, lightness, letter colour and mark, so that it
// reads without telling hues apart: no word, a valid new word, the required word, a used word.
TEST_F(PlayScreenTest, TheWordsTilesShowItsStateByMoreThanHue) {
    start();
    struct Look {
        engine::Color3B tile;
        engine::Color3B text;
        TileMark mark;
        bool operator==(const Look&) const = default;
    };
    // Reads what is drawn rather than what the tile was told: the mark counts only if its node
    // exists and is visible, and otherwise the tile is taken to have none.
    const auto looks = [this] {
        std::vector<Look> shown;
        for (Letter* tile : screen()->getWord().getLetters()) {
            engine::Node* mark = tile->getTileImage()->findNodeByName("mark");
            const engine::Color4B text = tile->getLetterLabel()->getTextColor();
            shown.push_back({tile->getColor(), engine::Color3B(text.r, text.g, text.b),
                             mark && mark->isVisible() ? tile->getMark() : TileMark::NONE});
        }
        return shown;
    };
    const Look none{TileColor::WHITE, TileColor::DARK_GREY, TileMark::NONE};
    const Look valid{TileColor::GREEN, TileColor::DARK_GREY, TileMark::VALID};
    const Look required{TileColor::REQUIRED_GREEN, TileColor::WHITE, TileMark::REQUIRED};
    const Look used{TileColor::USED_GREEN, TileColor::DARK_GREY, TileMark::USED};

    // The word grows through the states in turn: PLA is not in the bank, PLAN is, and PLANET is
    // the required word. Comparing whole vectors also checks the number of letters and that all of
    // them changed together.
    spell("PLA");
    EXPECT_EQ(looks(), std::vector<Look>(3, none));
    spell("N");
    EXPECT_EQ(looks(), std::vector<Look>(4, valid));
    spell("ET");
    ASSERT_EQ(screen()->getWord().getWordString(), "PLANET");
    EXPECT_EQ(looks(), std::vector<Look>(6, required));
    confirm();
    // Goes through all seven tiles and not only the six that were used, so a mark left on any of
    // them is found.
    for (int i = 0; i < GameScene::NUM_TILES; ++i)
        EXPECT_EQ(screen()->getTile(i)->getMark(), TileMark::NONE) << "tile " << i << " went home marked";
    stepSeconds(2.5f);
    // The same letters now have to look used. Being used takes precedence over being the required
    // word.
    spell("PLANET");
    EXPECT_EQ(looks(), std::vector<Look>(6, used));
    // The three greens differ in lightness (CIE L*), not only in hue.
    const auto lightness = [](const engine::Color3B& c) {
        // Undoes the sRGB curve so that the channels can be added as light: small values are
        // divided by 12.92 and the rest follow the power curve.
        const auto linear = [](uint8_t v) {
            const float s = v / 255.0f;
            return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
        };
        // The channel weights add up to 1, so white gives y = 1 and a lightness of 116 - 16 = 100,
        // while black gives 0. The second formula covers very dark colours, where the cube root
        // does not apply.
        const float y = 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
        return y > 0.008856f ? 116.0f * std::cbrt(y) - 16.0f : 903.3f * y;
    };
    // Together the two checks fix an order as well as a distance: GREEN is the lightest,
    // USED_GREEN lies between, and REQUIRED_GREEN is the darkest.
    EXPECT_GT(lightness(TileColor::GREEN) - lightness(TileColor::USED_GREEN), 15.0f);
    EXPECT_GT(lightness(TileColor::USED_GREEN) - lightness(TileColor::REQUIRED_GREEN), 15.0f);
}

// --- scoring, bonuses and the used-words bank

struct ScoreCase {
    const char* word;
    int points;
    // What the word adds to the apples already held; the test subtracts the count taken before the
    // word.
    int apples;
};

class WordScoreTest : public PlayScreenTest, public ::testing::WithParamInterface<ScoreCase> {};

// The word is the first of a new game, so round score, total score and label all have to show the
// same number. The apple picture appears one step later, only if apples were paid, and is gone
// after 1.3 seconds.
TEST_P(WordScoreTest, AWordScoresByLengthAndPaysApples) {
    start();
    const int applesBefore = screen()->getConsumables().getApples(Consumables::ALL);
    const ScoreCase c = GetParam();
    spellAndConfirm(c.word);
    EXPECT_EQ(mSharedGameData.getTotalScoreInt(), c.points);
    EXPECT_EQ(mSharedGameData.getRoundScoreInt(), c.points);
    EXPECT_EQ(text("p1Score"), std::to_string(c.points));
    EXPECT_EQ(screen()->getConsumables().getApples(Consumables::ALL) - applesBefore, c.apples);
    step(1);
    EXPECT_EQ(screen()->getAppleBonusImage()->isVisible(), c.apples > 0);
    stepSeconds(1.3f);
    EXPECT_FALSE(screen()->getAppleBonusImage()->isVisible());
}

// PLANET is the required word: 4 apples for six letters and 2 more in solo play.
INSTANTIATE_TEST_SUITE_P(Lengths, WordScoreTest,
                         ::testing::Values(ScoreCase{"ANT", 25, 0}, ScoreCase{"PLAN", 75, 2},
                                           ScoreCase{"SLANT", 200, 3}, ScoreCase{"PLANET", 500, 6},
                                           ScoreCase{"PLANETS", 1000, 5}));

// The multipliers are added before they are applied: SLANT is worth 200, and 200 times (2 + 3) is
// 1000. Multiplying them with each other would give 1200.
TEST_F(PlayScreenTest, MultiplierTilesAddUpAndMultiplyTheWord) {
    start();
    tileFor('S')->updateMultiplier(2);
    tileFor('T')->updateMultiplier(3);
    spellAndConfirm("SLANT");
    EXPECT_EQ(mSharedGameData.getTotalScoreInt(), 1000);
}

TEST_F(PlayScreenTest, TheLastBankWordPaysTheLevelBonusAndHandsOverTwoSecondsLater) {
    start();
    int expected = 0;
    // Goes by the words of the fixture's bank, so the expected total follows when that bank
    // changes. Lengths 3 to 6 have their own points, and every other length is taken to be worth
    // 1000.
    for (const std::string& word : planetsBank().words) {
        spellAndConfirm(word);
        expected += word.size() == 3   ? 25
                    : word.size() == 4 ? 75
                    : word.size() == 5 ? 200
                    : word.size() == 6 ? 500
                                       : 1000;
    }
    EXPECT_EQ(mSharedGameData.getTotalScoreInt(), expected + GameScene::LEVEL_CLEARED_BONUS);
    EXPECT_TRUE(screen()->getLevelBonusLabel()->isVisible());
    EXPECT_EQ(screen()->getLevelBonusLabel()->getString(), "+5000");
    EXPECT_EQ(text("helpMessage"), "0 WORDS TO GO!");
    // The clock has to stop with the last word, or a round that is already won could still run out
    // of time during the two seconds before the hand-over.
    const int frozen = screen()->getTimeRemaining();
    stepSeconds(1.9f);
    EXPECT_EQ(screen()->getTimeRemaining(), frozen);
    EXPECT_EQ(nextScreenClass(), "GameScene");
    // Held before the hand-over so that the results can be read from the screen that was played,
    // after the next one has been asked for.
    GameScene* played = screen();
    stepSeconds(0.2f);
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
    EXPECT_EQ(played->getLevelResults().result, 0);
    EXPECT_EQ(resumeRow().at(0).at(1), std::to_string(expected + GameScene::LEVEL_CLEARED_BONUS));
}

TEST_F(PlayScreenTest, TheNineteenthWordIsScoredButNotShown) {
    // Twenty three-letter "words" of distinct letters, enough to overflow the 18 slots.
    FixtureBank big{"ABCDEFG", {}};
    const std::string letters = big.letters;
    // With i < j < k no letter repeats in a word and no word comes twice, so all can be spelled
    // from the seven tiles. There are 35 such triples, and the size check stops at 20.
    for (size_t i = 0; i < 7; ++i)
        for (size_t j = i + 1; j < 7; ++j)
            for (size_t k = j + 1; k < 7 && big.words.size() < 20; ++k)
                big.words.push_back(std::string{letters[i], letters[j], letters[k]});
    writeBanks({big});
    start();
    ASSERT_EQ(screen()->getBankWords().size(), 20u);
    // One word is left unplayed on purpose, as finding all twenty would end the level and add its
    // bonus. That also brings out the singular "1 WORD TO GO!".
    for (int i = 0; i < 19; ++i)
        spellAndConfirm(screen()->getBankWords()[static_cast<size_t>(i)]);
    EXPECT_EQ(screen()->getUsedWords().size(), 19u);
    // All nineteen words score, 19 * 25 = 475, while the board stops at its eighteenth slot, which
    // still holds the eighteenth word and is not overwritten by the next.
    EXPECT_EQ(mSharedGameData.getTotalScoreInt(), 19 * 25);
    EXPECT_EQ(text("word18"), screen()->getBankWords()[17]);
    EXPECT_EQ(text("helpMessage"), "1 WORD TO GO!");
}

// --- loading and bad input

TEST_F(PlayScreenTest, WithNoBankTheScreenSaysSoAndOffersTheMainMenu) {
    // An empty list leaves nothing to load. The screen must not count as a game in progress or
    // start a round, since a clock standing at 0 could otherwise be taken for a time-out and cost
    // a strike.
    writeBanks({});
    start();
    EXPECT_FALSE(screen()->isBankLoaded());
    EXPECT_EQ(text("helpMessage"), "NO LETTER BANK COULD BE LOADED");
    EXPECT_TRUE(visible("mainMenuButton"));
    EXPECT_FALSE(visible("resumeBG"));
    EXPECT_EQ(mSharedGameData.isInProgress(), 0);
    stepSeconds(3.0f);
    EXPECT_EQ(screen()->getTimeRemaining(), 0);
    EXPECT_FALSE(visible("bigX"));
    EXPECT_TRUE(logContains("Aborting"));
}

TEST_F(PlayScreenTest, ALayoutWithoutSomeNodesIsLoggedAndStillPlays) {
    std::ifstream in(mResources + "/Scenes/GameScene.ccbi");
    std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Renames seven nodes of different kinds, so lookups of a label, a mark, a slot, a box and a
    // caption all come back empty in one run.
    for (const char* name : {"\"gameTimer\"", "\"strike3\"", "\"helpMessage\"", "\"word1\"", "\"letterBox\"",
                             "\"lockerSprite\"", "\"bigXTwo\""}) {
        const size_t at = layout.find(std::string("\"name\": ") + name);
        // A name that has left the layout would otherwise make this test pass without taking
        // anything away.
        ASSERT_NE(at, std::string::npos) << name;
        // The text before the name, "name" in its quotes with the colon and the space, is 8
        // characters long, and the entry already carries its own quotes. The length replaced
        // therefore covers the pair exactly.
        layout.replace(at, 8 + std::string(name).size(), "\"name\": \"gone\"");
    }
    // The changed copy goes into the test's own area and is found through the search path, which
    // leaves the real layout as it is for other tests.
    const std::string dir = mArea->resources() + "trimmed";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/GameScene.ccbi") << layout;
    setSearchPaths({dir});

    start();
    EXPECT_TRUE(logContains("gameTimer"));
    ASSERT_TRUE(screen()->isBankLoaded());
    spellAndConfirm("PLAN");
    EXPECT_EQ(mSharedGameData.getTotalScoreInt(), 75);
    // The third strike mark and the caption for short words are missing here, yet three strikes
    // still have to be counted and end the game.
    for (int i = 0; i < 3; ++i) {
        spellAndConfirm("PL");
        stepSeconds(2.1f);
    }
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
}

// Every node the screen binds is missing: each entry point still runs on the empty members.
TEST_F(PlayScreenTest, ALayoutWithoutAnyBoundNodeStillRunsEveryPath) {
    std::ifstream in(mResources + "/Scenes/GameScene.ccbi");
    std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\"name\": \"";
    int renamed = 0;
    // Only node names (they follow a class); timeline names stay.
    for (size_t at = layout.find(key); at != std::string::npos; at = layout.find(key, at + 1)) {
        // Looks back to the nearest opening brace and asks whether "class" stands between it and
        // the name. An object beginning with its class and then its name is a node and is renamed;
        // one with no class before the name is left alone.
        const size_t kind = layout.find("\"class\"", layout.rfind('{', at));
        if (kind == std::string::npos || kind > at)
            continue;
        // Inserted after the opening quote, so tile1 becomes gone_tile1. The search goes on from
        // the next character, and the inserted text does not contain the key, so no name is
        // renamed twice.
        layout.insert(at + key.size(), "gone_");
        ++renamed;
    }
    // If the layout came to be written in another form, the search might match nothing and the
    // test would run on a complete screen.
    ASSERT_GT(renamed, 150);
    const std::string dir = mArea->resources() + "bare";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/GameScene.ccbi") << layout;
    setSearchPaths({dir});

    GameScene* played = start();
    ASSERT_NE(played, nullptr);
    // Confirms that the bare layout is the one in use before the calls below rely on it.
    EXPECT_EQ(node("tile1"), nullptr);
    played->onContinueSelected(nullptr);
    EXPECT_TRUE(logContains("no node named bigX"));
    ASSERT_TRUE(played->isBankLoaded());

    tapAt(engine::Vec2(540, 300));
    tapAt(engine::Vec2(540, 960));
    played->positionLetters();
    played->processLetterTouch();
    played->onConfirmSelected(nullptr); // an empty word: a strike without its X on screen
    played->onConfirmSelected(nullptr); // ignored while that strike lasts
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1);
    stepSeconds(2.1f);
    played->onPauseSelected(nullptr);
    played->onResumeSelected(nullptr);
    // The bell is given one second and the step runs a little longer, so its end is reached on the
    // bare layout as well as its start.
    played->getPowerUps().getBell().start(1.0f);
    stepSeconds(1.1f);
    played->onPauseSelected(nullptr);
    played->onResumeSelected(nullptr);
    played->storeUsedWord("PLAN");
    played->updateScore();
    played->processBonus(true);
    played->removeStrike();
    played->onLockerSelected(nullptr);
    played->getLocker().hideLocker(true);
    played->hideLetters();
    played->showLetters();
    played->refreshSupplies();
    played->refreshConsumables();
    played->getHelpOverlay().hide();
    played->updateMessage(GameScene::YOU_MISSED);
    played->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    played->saveBeforeQuit();
    stepSeconds(3.0f);

    // Three strikes end the game even without the strike marks.
    for (int i = 0; i < 3 && nextScreenClass() == "GameScene"; ++i) {
        played->onConfirmSelected(nullptr);
        stepSeconds(2.1f);
    }
    stepSeconds(1.5f);
    EXPECT_EQ(nextScreenClass(), "LevelClearedScene");
}

TEST_F(PlayScreenTest, TouchesDuringTheTransitionAwayChangeNothing) {
    GameScene* played = start();
    spellAndConfirm("PLANET");
    // One step past the end of the round and past the two-second wait, so the calls below reach a
    // screen that has already asked for its successor.
    stepSeconds(60.05f + 2.1f);
    ASSERT_EQ(nextScreenClass(), "LevelClearedScene");
    const size_t used = mSharedGameData.getNumUsedWords();
    tapAt(engine::Vec2(540, 300));
    tapAt(engine::Vec2(540, 960));
    // The handlers are called directly as well as through taps, because both ways have to be
    // closed once the screen is leaving. An empty confirm or a second exit could otherwise change
    // the finished game.
    played->onBackSelected(nullptr);
    played->onConfirmSelected(nullptr);
    step(2);
    EXPECT_EQ(mSharedGameData.getNumUsedWords(), static_cast<int>(used));
}

// An empty string means success and anything else is the reason for refusing. Lower case is
// accepted, and PP cannot be spelled because PLANETS has only one P.
TEST_F(PlayScreenTest, SpellCommandTapsTheTilesOrSaysWhyItCannot) {
    start();
    EXPECT_EQ(screen()->spellByTouch("plan"), "");
    EXPECT_EQ(screen()->getWord().getWordString(), "PLAN");
    EXPECT_NE(screen()->spellByTouch("PP"), "");
}

// Checks only that the sequences and nodes exist under these names. They are looked up by string,
// so a rename in the layout would not show when the code is built.
TEST_F(PlayScreenTest, TheLayoutCarriesTheSchoolBusTimelines) {
    start();
    engine::AnimationManager* manager = engine::AnimationManager::fromNode(screen());
    ASSERT_NE(manager, nullptr);
    for (const char* name :
         {"bus_timeline", "star1", "star2", "star3", "star4", "star5", "star6", "star7", "default"})
        EXPECT_TRUE(manager->hasSequence(name)) << name;
    for (const char* name : {"tile1", "word18", "bigX", "lockerSprite", "confirmButton", "closeIconHelp"})
        EXPECT_NE(node(name), nullptr) << name;
}

// --- layout on the design sizes

struct DisplayCase {
    // The scales are stored in the settings by SetUp(), and the folders set the order in which
    // resolution-specific assets are searched.
    float width, height, scaleX, scaleY;
    std::vector<std::string> folders;
};

class PlayScreenLayoutTest : public PlayScreenTest, public ::testing::WithParamInterface<DisplayCase> {
protected:
    // The display is changed after the base fixture has created the view and before any test calls
    // start(), since the screen is laid out while it loads. Frame and design size are equal, so
    // one unit in the checks is one pixel of the display.
    void SetUp() override {
        PlayScreenTest::SetUp();
        const DisplayCase& display = GetParam();
        mView->setFrameSize(display.width, display.height);
        mView->setDesignResolutionSize(display.width, display.height, engine::ResolutionPolicy::EXACT_FIT);
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        settings.setFloatForKey("scaleX", display.scaleX);
        settings.setFloatForKey("scaleY", display.scaleY);
        engine::FileUtils::getInstance().setSearchResolutionsOrder(display.folders);
    }

    // Turns two opposite corners into world space, which takes in the scales of all parents.
    // Taking the minimum and the absolute difference keeps the rectangle valid for a mirrored
    // node; a rotated one would not be described correctly.
    static engine::Rect worldRect(engine::Node* n) {
        const engine::Size size = n->getContentSize();
        const engine::Vec2 a = n->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b = n->convertToWorldSpace(engine::Vec2(size.width, size.height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // Edges that coincide still count as inside.
    static bool inside(const engine::Rect& inner, const engine::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }
};

TEST_P(PlayScreenLayoutTest, TheBoardFitsTheDisplay) {
    start();
    const float width = GetParam().width;
    const float height = GetParam().height;
    // The tray's green felt and the chalkboard inside the wooden frame.
    const engine::Rect tray = worldRect(node("bottomGrid"));
    // The frame takes 3 percent at the left and right and 10 percent at the top and bottom. For a
    // tray 1000 by 200 at the origin the felt runs from 30 to 970 and from 20 to 180.
    const engine::Rect felt(tray.getMinX() + 0.03f * tray.size.width,
                            tray.getMinY() + 0.1f * tray.size.height, 0.94f * tray.size.width,
                            0.8f * tray.size.height);
    // Leaves out 3.3 percent of the width on either side for the wooden frame: on a display 1080
    // wide the board runs from about 36 to 1044.
    const engine::Rect board(0.033f * width, 0, 0.934f * width, height);

    EXPECT_TRUE(inside(worldRect(node("letterBox")), felt));
    for (int n = 1; n <= GameScene::NUM_TILES; ++n) {
        const engine::Rect tile = worldRect(node("tile" + std::to_string(n)));
        EXPECT_TRUE(inside(tile, felt)) << "tile" << n;
        // The sought ratio is about 0.98, so 0.95 to 1.01 passes. This matters on the display of
        // 768 by 1024, whose two scales, about 0.71 and 0.53, would squash a tile if they were
        // applied as they are.
        EXPECT_NEAR(tile.size.width / tile.size.height, 96.0f / 98.0f, 0.03f)
            << "tile" << n << " is not square";
        if (n > 1) {
            EXPECT_GT(tile.getMinX(), worldRect(node("tile" + std::to_string(n - 1))).getMaxX())
                << "tile" << n;
        }
    }
    // A spelled word lies inside the letter box.
    spell("PLANETS");
    // PLANETS uses all seven letters, so every tile has been moved into the box and can be checked
    // without asking which ones belong to the word.
    for (int i = 0; i < GameScene::NUM_TILES; ++i)
        EXPECT_TRUE(inside(worldRect(screen()->getTile(i)->getTileImage()), worldRect(node("letterBox"))))
            << i;

    const engine::Rect box = worldRect(node("usedWordsBox"));
    // These have to keep within the board's frame and also clear of the box of used words, which
    // shares the board with them.
    for (const char* name : {"hintTile", "tutorTile", "bellTile", "shuffleTile", "eraserTile", "busTile",
                             "bookTile", "helpTile"}) {
        const engine::Rect item = worldRect(node(name));
        EXPECT_TRUE(inside(item, board)) << name;
        EXPECT_FALSE(item.intersectsRect(box)) << name;
    }
    // The longest words in two neighbouring rows of one column stay apart (a line's box holds its
    // line gap, so the boxes may touch).
    for (int n = 1; n <= GameScene::NUM_USED_WORD_SLOTS; ++n)
        screen()->storeUsedWord("WRENCHY");
    // The slots run down three columns of six. Slot 7 is the top of the second column, so it has
    // no upper neighbour and has slot 1 on its left.
    for (int n = 1; n <= GameScene::NUM_USED_WORD_SLOTS; ++n) {
        const engine::Rect word = worldRect(node("word" + std::to_string(n)));
        EXPECT_TRUE(inside(word, box)) << "word" << n;
        if (n % 6 != 1) {
            const engine::Rect above = worldRect(node("word" + std::to_string(n - 1)));
            // World y grows upwards, so the top of a word is compared with the bottom of the one
            // above it. An overlap of up to 5 percent of the height is allowed.
            EXPECT_LT(word.getMaxY(), above.getMinY() + 0.05f * word.size.height) << "word" << n;
        }
        if (n > 6) {
            EXPECT_GT(word.getMinX(), worldRect(node("word" + std::to_string(n - 6))).getMaxX())
                << "word" << n;
        }
    }
}

// The composition around the board: tiles an eighth of a phone's width with letters sized to
// them, the header holding its captions, values and strikes (and the stars and apples in solo
// play), each power-up count on a badge at its tile's corner, the board's rails kept on tall
// screens, and the open locker between the header and the tray with its price on the tag.
TEST_P(PlayScreenLayoutTest, TheHeaderTheBadgesAndTheLockerKeepToTheirPlaces) {
    start();
    const float width = GetParam().width;
    const float height = GetParam().height;
    const engine::Rect tile = worldRect(node("tile1"));
    // Holds for displays of 16:9 or taller, with one unit allowed for rounding. At a width of 1080
    // the limit is 1919, so heights 1920 and 2400 are checked, while the two 4:3 displays only
    // have to keep the upper bound below.
    if (height >= 16.0f / 9.0f * width - 1.0f) {
        EXPECT_NEAR(tile.size.width / width, 0.12f, 0.005f);
    }
    EXPECT_LE(tile.size.width / width, 0.125f);
    // Compares the height of the letter with that of its tile, so a font that does not follow the
    // tile's scaling is found on any display.
    const float letter = worldRect(node("tile1Letter")).size.height / tile.size.height;
    EXPECT_GE(letter, 0.55f);
    EXPECT_LE(letter, 0.9f);

    const engine::Rect header = worldRect(node("topRectangle"));
    // Cuts 12 of 148 parts off the bottom of the header and keeps everything above. With a header
    // 148 high, the captions have to stay between 12 and 148.
    const engine::Rect wood(header.getMinX(), header.getMinY() + 12.0f / 148.0f * header.size.height,
                            header.size.width, 136.0f / 148.0f * header.size.height);
    for (const char* name : {"player1", "p1Score", "level", "gameTimer", "strike1", "strike2", "strike3", "star",
                             "sLabel", "apple", "aLabel"})
        EXPECT_TRUE(inside(worldRect(node(name)), wood)) << name;
    EXPECT_LT(worldRect(node("p1Score")).getMaxY(), worldRect(node("player1")).getMinY() + 1.0f)
        << "the score stands under its caption";

    for (const char* name : {"hintIconCount", "tutorCount", "bellCount", "shuffleCount", "eraserCount", "busCount",
                             "bookCount"}) {
        engine::Node* count = node(name);
        // Relies on the nesting in the layout: the count is a child of its badge, and the badge is
        // a child of the power-up tile. Moving a count elsewhere would make both parent lookups
        // measure the wrong nodes.
        const engine::Rect badge = worldRect(count->getParent());
        EXPECT_TRUE(inside(worldRect(count), badge)) << name;
        // The smallest height grows with the display: about 34.4 on a height of 1920 and about
        // 43.1 on 2400, half a unit being allowed for rounding.
        EXPECT_GE(worldRect(count).size.height, height / 55.0f - 0.5f) << name << " too small to read";
        const engine::Rect icon = worldRect(count->getParent()->getParent());
        // Only the middle of the badge has to lie on its tile, so it may stick out over the
        // corner.
        EXPECT_TRUE(icon.containsPoint(engine::Vec2(badge.getMidX(), badge.getMidY()))) << name << " off its tile";
    }

    const engine::Rect board = worldRect(node("background"));
    // The width has to match, so that both rails stay in view, while the height may be larger than
    // the display, so that no gap is left on tall screens.
    EXPECT_NEAR(board.size.width, width, 1.0f) << "the side rails are cropped";
    EXPECT_GE(board.size.height, height - 1.0f);

    tapNode(node("lockerSprite"));
    screen()->getLocker().getLock()->getControl()->setValue(3.0f); // the school bus, paid in apples
    const engine::Rect panel = worldRect(node("locker"));
    // The locker may overlap the tray by up to 3 percent of the display's height, 57.6 on a height
    // of 1920, while at the header a single unit is allowed.
    EXPECT_GE(panel.getMinY(), worldRect(node("bottomGrid")).getMaxY() - 0.03f * height) << "the locker covers the tray";
    EXPECT_LE(panel.getMaxY(), wood.getMinY() + 1.0f) << "the locker covers the header";
    // The price in apples is measured next, and that means something only if the slider has really
    // brought up the offer paid in apples.
    ASSERT_TRUE(visible("useApplesButton"));
    EXPECT_TRUE(inside(worldRect(node("numberApples")), worldRect(node("tag"))));
    for (const char* name : {"sLabel", "aLabel"}) {
        bool shown = true;
        // Walks up through the parents, since a label can be visible itself while a hidden parent
        // keeps it off the screen. A missing label leaves the flag true and so fails the check
        // instead of passing unnoticed.
        for (engine::Node* n = node(name); n; n = n->getParent())
            shown = shown && n->isVisible();
        EXPECT_FALSE(shown) << name << " stays on screen without its icon";
    }
}

// The first display is the reference, and the second is scaled from it by 768/1080 and 1024/1920.
// The third has scales of 1 and uses the retina folders, and the last is the reference made a
// quarter taller, 2400/1920 = 1.25.
INSTANTIATE_TEST_SUITE_P(
    DesignSizes, PlayScreenLayoutTest,
    ::testing::Values(
        DisplayCase{1080, 1920, 1.0f, 1.0f, {"Assets", "Assets/widescreen", "widescreen"}},
        DisplayCase{
            768, 1024, 768.0f / 1080.0f, 1024.0f / 1920.0f, {"Assets", "Assets/widescreen", "widescreen"}},
        DisplayCase{1536, 2048, 1.0f, 1.0f, {"Assets", "Assets/retina", "retina"}},
        DisplayCase{1080, 2400, 1.0f, 1.25f, {"Assets", "Assets/widescreen", "widescreen"}}));
