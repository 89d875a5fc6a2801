/*
 * Shows the report after a level or a tournament game: scores, strikes, found and missed words,
 * and the buttons that lead on. The layout loader hands its nodes over through the binding
 * callbacks; on entry the scene fills them, moves the saved game on inside one database
 * transaction and starts the banner. LevelReport makes the decisions and ResumeStore does the
 * writes, while the scene owns the order of calls. That order matters, because scores and letters
 * have to be read before the game record advances. A touch on a listed word opens a definition
 * panel, which can lead to an online dictionary page.
 */
#include "results/LevelClearedScene.h"

#include "BuildSettings.h"
#include "TournamentEndData.h"
#include "TournamentService.h"
#include "TournamentStartData.h"
#include "app/GamesCatalog.h"
#include "app/MusicManager.h"
#include "app/NativeUtils.h"
#include "dialogs/DefinitionPanel.h"
#include "menus/MainMenuScene.h"
#include "model/LevelReport.h"
#include "play/GameScene.h"
#include "results/LevelClearedSceneLoader.h"
#include "results/WinLossScene.h"
#include "store/DatabaseHelper.h"
#include "store/GameHistory.h"
#include "store/ResumeStore.h"
#include "store/WordDatabase.h"
#include "store/WordDefinitions.h"
#include "ui/Celebration.h"
#include "ui/CustomLabel.h"
#include "ui/LetterBanner.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/WebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace engine;
namespace Notification = nextpeer::TournamentNotification;

// Does not own the scene. It is set by scene() and onEnter(); onExit() and the destructor clear it
// only if it still points at their own object, so an old screen going away cannot wipe the entry
// of a newer one.
LevelClearedScene* LevelClearedScene::sharedInstance = nullptr;
// Carries the results from scene() to showScores(), since the loader's load() takes no arguments
// to pass them in.
GameData::GameResults LevelClearedScene::sResults;

namespace {
constexpr int SCREEN_ID = 3;
constexpr int MAX_STRIKES = LevelReport::MAX_STRIKES;
// Letter number n of the banner takes n steps to arrive: the first lands after 0.1 s, the tenth
// after 1.0 s.
constexpr float LETTER_STEP_SECONDS = 0.1f;
// Counted from the first letter that calls levelCallback(), not from the landing of the last one.
constexpr float BANNER_HOLD_SECONDS = 2.0f;
constexpr int BANNER_Z = 15;
constexpr int CONFETTI_Z = BANNER_Z - 1; // over the report, under the banner's letters
constexpr float REPORT_COUNT_SECONDS = 0.8f;
// Shares of the visible width and height. The card is fitted with these two numbers and
// closeUpColumnsOnCard() measures the result against them, so both uses must keep to the same
// pair.
constexpr float REPORT_CARD_WIDTH = 0.864f;
constexpr float REPORT_CARD_HEIGHT = 0.604f;
// Share of the distance between two word columns a word may take.
constexpr float COLUMN_ROOM = 0.94f;
// The page lies over the banner and the confetti, and under the definition panel.
constexpr int WEB_PAGE_Z = 30;
constexpr int DEFINITION_Z = 40;
constexpr const char* BANNER_FONT = "Assets/EraserDust.ttf";
// Pixels on the 1080x1920 display, and shares of the type scale.
constexpr float BANNER_SIZE = 90.0f;
constexpr float REPORT_TEXT = 0.72f;
constexpr float HEADLINE_TEXT = 1.0f;
const Color4B HEADLINE_RIM(74, 42, 18, 255);
constexpr float HEADLINE_RIM_WIDTH = 2.0f;
const Color3B BANNER_COLOUR(255, 214, 90);
// Gold reads on the sky, the wood and the paper alike inside a dark brown band.
const Color4B BANNER_OUTLINE(90, 50, 12, 255);
constexpr float BANNER_OUTLINE_WIDTH = 3.0f; // points

void click() {
    MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
}

bool isBackKey(int keyCode) {
    return keyCode == static_cast<int>(KeyCode::KEY_BACK) ||
           keyCode == static_cast<int>(KeyCode::KEY_BACKSPACE);
}

// The character goes in as unsigned char because std::tolower is undefined for negative values,
// which a plain char may hold.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The empty test is needed because std::all_of is true for an empty range. Words with spaces,
// digits or punctuation are refused, so they never become part of a dictionary address.
bool isPlainWord(const std::string& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalpha(c); });
}
} // namespace

// Only the helper object is made here; the databases are opened in onEnter() and closed in
// onExit().
LevelClearedScene::LevelClearedScene() : mDatabase(std::make_unique<DatabaseHelper>()) {}

// The observers hold callbacks that capture this object, so they must be gone before it is.
LevelClearedScene::~LevelClearedScene() {
    NotificationCenter::getInstance().removeAllObservers(this);
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

LevelClearedScene* LevelClearedScene::create() {
    return makeAutoreleased<LevelClearedScene>();
}

// The results are stored before the screen is loaded and are read once it is entered. The screen
// becomes a child of the returned scene, which the caller then has to run.
Scene* LevelClearedScene::scene(GameData::GameResults results) {
    sResults = results;
    Scene* scene = Scene::create();
    LevelClearedScene* screen = LevelClearedSceneLoader::load();
    sharedInstance = screen;
    scene->addChild(screen);
    return scene;
}

// --- construction and layout binding

bool LevelClearedScene::init() {
    if (!Layer::init())
        return false;
    // The key listener is added once, here, while the touch listener is added on each entry and
    // removed on each exit.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) { onKeyReleased(static_cast<int>(key)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    mWebPage.create(this, WEB_PAGE_Z);
    // The text is only a placeholder: runLevelAnimation() sets the real one before the banner
    // becomes visible.
    mBannerLabel = LetterBanner::create("Level 999 Completed", BANNER_FONT,
                                        TypeScale::sizeFor(BANNER_FONT, BANNER_SIZE));
    mBannerLabel->setName("banner");
    mBannerLabel->setOverlay(true); // its letters fly up over the report
    mBannerLabel->setVisible(false);
    addChild(mBannerLabel, BANNER_Z);
    return true;
}

// Looks the layout name up in three tables, one for each node type, and then among the numbered
// word slots. A node of the wrong type still counts as matched but leaves its member null, so code
// that uses a member directly must check it first. An unknown name returns false.
bool LevelClearedScene::onAssignCCBMemberVariable(Ref* /*target*/, const char* name, Node* node) {
    const struct {
        const char* name;
        Label** member;
    } labels[] = {{"message", &mMessage},
                  {"numStrikes", &mNumStrikes},
                  {"required", &mRequired},
                  {"requiredWord", &mRequiredWord},
                  {"bonusWords", &mBonusWords},
                  {"bonusWordCount", &mBonusWordCount},
                  {"personalBest", &mPersonalBest},
                  {"personalBestCount", &mPersonalBestCount},
                  {"wordsFound", &mWordsFound},
                  {"wordsMissed", &mWordsMissed},
                  {"roundTotalCount", &mRoundTotalCount},
                  {"scoreTotalCount", &mScoreTotalCount},
                  {"letterBank", &mLetterBank},
                  {"pointsInRound", &mPointsInRound},
                  {"totalPoints", &mTotalPoints}};
    for (const auto& binding : labels) {
        if (std::strcmp(name, binding.name) == 0) {
            *binding.member = dynamic_cast<Label*>(node);
            return true;
        }
    }
    const struct {
        const char* name;
        Node** member;
    } nodes[] = {{"reportCard", &mReportCard}, {"topRectangle", &mTopRectangle}, {"bus", &mBus},
                 {"strike1", &mStrike1},       {"strike2", &mStrike2},           {"strike3", &mStrike3},
                 {"htmlBar", &mHtmlBar},       {"progressBar", &mProgressBar}};
    for (const auto& binding : nodes) {
        if (std::strcmp(name, binding.name) == 0) {
            *binding.member = node;
            return true;
        }
    }
    const struct {
        const char* name;
        MenuItem** member;
    } items[] = {{"quit", &mQuit}, {"redo", &mRedo}, {"htmlButton", &mHtmlButton}};
    for (const auto& binding : items) {
        if (std::strcmp(name, binding.name) == 0) {
            *binding.member = dynamic_cast<MenuItem*>(node);
            return true;
        }
    }
    // Splits a name such as "completedWords7" into its 14-character prefix and the number 7, which
    // lands at index 6 of mCompletedWords.
    for (const char* column : {"completedWords", "missedWords"}) {
        const size_t prefix = std::strlen(column);
        if (std::strncmp(name, column, prefix) != 0)
            continue;
        // std::atoi gives 0 when no digits follow the prefix, so the range check below also turns
        // away a bare "missedWords".
        const int slot = std::atoi(name + prefix);
        if (slot < 1 || slot > WORD_SLOTS)
            return false;
        auto& slots = std::strcmp(column, "completedWords") == 0 ? mCompletedWords : mMissedWords;
        slots[slot - 1] = dynamic_cast<CustomLabel*>(node);
        if (!slots[slot - 1])
            log("LevelClearedScene: %s is not a CustomLabel; it cannot be touched", name);
        return true;
    }
    return false;
}

// Turns a selector name from the layout into a callback on this object. The handler pointer is
// copied into the lambda because the table is local and gone after the return. An unknown name
// gives a null callback.
MenuCallback LevelClearedScene::onResolveCCBCCMenuItemSelector(Ref* /*target*/, const char* selector) {
    using Handler = void (LevelClearedScene::*)(Ref*);
    const struct {
        const char* name;
        Handler handler;
    } selectors[] = {{"onQuitSelected:", &LevelClearedScene::onQuitSelected},
                     {"onNextLevel:", &LevelClearedScene::onNextLevel},
                     {"onHTMLButton:", &LevelClearedScene::onHTMLButton}};
    for (const auto& entry : selectors) {
        if (std::strcmp(selector, entry.name) == 0)
            return [this, handler = entry.handler](Ref* sender) { (this->*handler)(sender); };
    }
    return nullptr;
}

Control::Handler LevelClearedScene::onResolveCCBCCControlSelector(Ref* /*target*/, const char* /*selector*/) {
    return nullptr;
}

// --- entry and exit

void LevelClearedScene::onEnter() {
    Layer::onEnter();
    // The entry state is reset here and not only at construction, so a fresh entry starts with
    // working buttons and an uncounted tally.
    sharedInstance = this;
    mLeaving = false;
    mReport.reset();
    // Both databases must be open before the transaction and the writes below; onExit() closes
    // them after its own last save.
    mDatabase->openDB(DatabaseHelper::WORD_DB);
    mDatabase->openDB(DatabaseHelper::RESUME_DB);
    NativeUtils::showAd();
    countGamesPlayed();

    mTouchListener = EventListenerTouchOneByOne::create();
    // Together with the true from onTouchBegan(), swallowing keeps a touch from listeners that
    // come after this one in the dispatch order.
    mTouchListener->setSwallowTouches(true);
    mTouchListener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    mTouchListener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener,
                                                                                          this);
    UserDefault& settings = UserDefault::getInstance();
    settings.setIntegerForKey("CURRENT_SCREEN", SCREEN_ID);
    settings.setIntegerForKey("LAST_SCREEN", settings.getIntegerForKey("CURRENT_SCREEN", SCREEN_ID));

    ScreenLayout::logMissing("LevelClearedScene", boundNodes());
    mWebPage.bind(mHtmlBar, mHtmlButton, mProgressBar);
    // The page controls stay hidden until a page is opened. onKeyReleased() later reads the bar's
    // visibility to tell whether a page is up.
    ScreenLayout::show(mHtmlBar, false);
    ScreenLayout::showItem(mHtmlButton, false);
    ScreenLayout::show(mProgressBar, false);
    // Fonts, images and column positions have to be settled before the words go in, because
    // keepToColumn() measures each word with its slot's scale and the distance between the
    // columns.
    resizeFonts();
    resizeImages();
    preLoadWebview();

    // Must run before the level is settled: it copies the letters and the total score out of the
    // record, and later steps rely on those copies.
    showScores();
    // The level's end is one step in the saved game: the new level and the game's row land
    // together or not at all, so a stop in between never counts the level twice.
    sql::Transaction levelEnd = mDatabase->transaction(DatabaseHelper::RESUME_DB);
    // Saves the record as the level left it, before settleOutcome() moves it on.
    persistLevel();
    settleOutcome();
    // Depends on mGameOver, which settleOutcome() has just set.
    showPersonalBest();

    populateCompletedWords();
    populateMissedWords();
    markLetterComboAsUsed();
    // "BLANK" is the value that markLetterComboAsUsed() takes as no letters. From here on the
    // level's own letters live only in mLevelLetters.
    mSharedGameData.setLetterBank("BLANK");

    if (mSharedGameData.getMode() == GameData::GRADUATION_MODE)
        showReportCard(true);
    else
        updateStrikes(mSharedGameData.getNumStrikes());
    // Comes after every step that shows or hides mRedo, because the place of mQuit depends on it.
    placeButtons();
    // A game that goes on was already advanced in settleOutcome() and is saved here. A finished
    // one is reset only now, after its word lists and strikes have been read.
    if (mGameOver)
        updateDatabase(true);
    else
        persistGameData();
    mDatabase->commit(levelEnd, DatabaseHelper::RESUME_DB);
    mSharedGameData.clearAchievements();
    // Uses the level kept by showScores(), since the record may already stand on the next one.
    runLevelAnimation(mLevelShown, mGameOver);
}

void LevelClearedScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    countUpScores(); // once the page has turned, where the player sees it
}

// Pairs layout names with the members bound to them, so that logMissing() can name a node the
// layout did not deliver. Null members are listed on purpose.
ScreenLayout::BoundNodes LevelClearedScene::boundNodes() const {
    ScreenLayout::BoundNodes nodes = {{"message", mMessage},
                                      {"numStrikes", mNumStrikes},
                                      {"required", mRequired},
                                      {"requiredWord", mRequiredWord},
                                      {"bonusWords", mBonusWords},
                                      {"bonusWordCount", mBonusWordCount},
                                      {"personalBest", mPersonalBest},
                                      {"personalBestCount", mPersonalBestCount},
                                      {"wordsFound", mWordsFound},
                                      {"wordsMissed", mWordsMissed},
                                      {"roundTotalCount", mRoundTotalCount},
                                      {"scoreTotalCount", mScoreTotalCount},
                                      {"letterBank", mLetterBank},
                                      {"pointsInRound", mPointsInRound},
                                      {"totalPoints", mTotalPoints},
                                      {"topRectangle", mTopRectangle},
                                      {"bus", mBus},
                                      {"strike1", mStrike1},
                                      {"strike2", mStrike2},
                                      {"strike3", mStrike3},
                                      {"htmlBar", mHtmlBar},
                                      {"progressBar", mProgressBar},
                                      {"quit", mQuit},
                                      {"redo", mRedo},
                                      {"htmlButton", mHtmlButton}};
    for (int i = 0; i < WORD_SLOTS; ++i) {
        // The layout numbers its slots from 1 and the arrays from 0, so index 0 is reported as
        // completedWords1.
        nodes.emplace_back("completedWords" + std::to_string(i + 1), mCompletedWords[i]);
        nodes.emplace_back("missedWords" + std::to_string(i + 1), mMissedWords[i]);
    }
    return nodes;
}

// LevelReport decides both what to store and whether an interstitial is due. The stored number
// comes from it and need not be the one logged here.
void LevelClearedScene::countGamesPlayed() {
    UserDefault& settings = UserDefault::getInstance();
    const int before = settings.getIntegerForKey("gamesPlayed", 0);
    log("Games Played = %d", before + 1);
    const LevelReport::GamesPlayed played = LevelReport::countGamesPlayed(before);
    settings.setIntegerForKey("gamesPlayed", played.stored);
    if (!played.showInterstitial)
        return;
    log("Showing interstitial ad");
    NativeUtils::showInterstitialAd();
}

// Takes texts and captions from LevelReport, then splits by mode: a versus game waits for
// tournament events or tells of a lost connection, while the other modes fix the level shown and
// offer the way out.
void LevelClearedScene::showScores() {
    GameData& record = mSharedGameData;
    const LevelReport::Scores scores = LevelReport::scoresFor(record, sResults);
    // An empty message or caption leaves the text that the layout came with.
    if (!scores.message.empty())
        ScreenLayout::setText(mMessage, scores.message);
    if (!scores.roundCaption.empty())
        ScreenLayout::setText(mPointsInRound, scores.roundCaption);
    if (!scores.totalCaption.empty())
        ScreenLayout::setText(mTotalPoints, scores.totalCaption);
    ScreenLayout::setText(mRoundTotalCount, scores.roundScore);
    ScreenLayout::setText(mScoreTotalCount, scores.totalScore);
    // With the link already lost no end event is awaited, so the observers are registered only in
    // the other case.
    if (record.getMode() == GameData::VERSUS_MODE) {
        if (scores.connectionLost)
            tellConnectionLost();
        else
            registerForEvents();
    } else {
        // The level is written back into the record, so the save and the banner agree with what
        // the report shows.
        mLevelShown = scores.levelShown;
        record.setLevel(mLevelShown);
        ScreenLayout::showItem(mQuit, true);
    }
    ScreenLayout::setText(mLetterBank, record.getLetterBank());
    ScreenLayout::setText(mRequiredWord, record.getRequiredWord());
    ScreenLayout::setText(mBonusWordCount, std::to_string(record.getNumBonusWords()));
    log("Round Score = %s", record.getRoundScore().c_str());
    log("Total Score = %s", record.getTotalScore().c_str());
    log("Time Remaining = %s", record.getTimeRemainingStr().c_str());
    log("Bonus = %d", record.getBonus());
    log("Strikes = %d", record.getNumStrikes());
    log("Level = %d", mLevelShown);
    // Kept as copies because the record is advanced or reset later in onEnter(). countTally() may
    // run long after that, when a tournament event arrives.
    mPlayerTotalScore = record.getTotalScore();
    mLevelLetters = record.getLetterBank();
    // The play screen stayed until the tournament's end: the outcome is known now.
    if (scores.tallyNow)
        countTally();
}

void LevelClearedScene::showPersonalBest() {
    // The device's best total in free play, this game included: its third strike recorded it.
    std::optional<int64_t> best;
    if (LevelReport::showsPersonalBest(mSharedGameData, mGameOver))
        best = GameHistory::personalBest(*mDatabase, GameData::FREE_PLAY_MODE);
    // Without a value both the caption and the number are hidden, so no zero stands in for a
    // missing best.
    ScreenLayout::show(mPersonalBest, best.has_value());
    ScreenLayout::show(mPersonalBestCount, best.has_value());
    if (best)
        ScreenLayout::setText(mPersonalBestCount, std::to_string(*best));
}

// Decides whether the game ends and sets mGameOver, which the personal best, the final save and
// the banner all read afterwards.
void LevelClearedScene::settleOutcome() {
    GameData& record = mSharedGameData;
    // Read first, before the calls below change the record it is worked out from.
    const LevelReport::Outcome outcome = LevelReport::outcomeFor(record);
    const bool versus = outcome == LevelReport::Outcome::VERSUS_OVER;
    if (LevelReport::isGameOver(outcome)) {
        if (versus)
            ScreenLayout::showItem(mQuit, true);
        else
            ScreenLayout::setText(mMessage, LevelReport::GAME_OVER_MESSAGE);
        // A finished game has no next level to offer. The record is only marked as not in progress
        // here; its reset waits until onEnter() has filled the word lists.
        ScreenLayout::showItem(mRedo, false);
        updateGradeLevel(true);
        record.setInProgress(0);
        mGameOver = true;
        return;
    }
    // Advances the record to the next level, which is why showScores() had to copy the old letters
    // before this.
    updateDatabase(false);
    updateGradeLevel(false);
    mGameOver = false;
}

void LevelClearedScene::onExit() {
    // Leaving while the banner still holds would otherwise leave its timer scheduled.
    unschedule(&LevelClearedScene::levelAnimationTimer);
    mWebPage.close();
    unhookEvents();
    if (mTouchListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(mTouchListener);
        // Nulled so that another exit without an entry in between does not remove the listener
        // twice.
        mTouchListener = nullptr;
    }
    // The round's score and word lists belong to the finished level. They are emptied before the
    // save, so a resumed game does not start with them.
    mSharedGameData.setRoundScore("0");
    mSharedGameData.setUsedWordList({});
    mSharedGameData.setBonusWordList({});
    // Has to come before the databases are closed below.
    persistGameData();
    mWebPage.releaseAnimation();
    mDatabase->closeDB(DatabaseHelper::WORD_DB);
    mDatabase->closeDB(DatabaseHelper::RESUME_DB);
    if (sharedInstance == this)
        sharedInstance = nullptr;
    Layer::onExit();
}

// --- leaving

void LevelClearedScene::leaveTo(Scene* next) {
    // The next scene is an argument and so is already built here. Dropping the pointer now keeps
    // other code from reaching this screen while the page turn still plays.
    sharedInstance = nullptr;
    ScreenLayout::pageTurnTo(next);
}

void LevelClearedScene::onNextLevel(Ref* /*sender*/) {
    // The first exit wins: a second tap, the back key or a tournament start during the page turn
    // finds mLeaving set and does nothing.
    if (mLeaving)
        return;
    mLeaving = true;
    click();
    leaveTo(GameScene::scene());
}

// Also serves the back key. The destination depends on whether this visit counted a versus tally.
void LevelClearedScene::onQuitSelected(Ref* /*sender*/) {
    if (mLeaving)
        return;
    mLeaving = true;
    click();
    // After a versus game the player sees the tally it counted on the way out.
    leaveTo(mReport.isTallied() ? WinLossScene::scene() : MainMenuScene::scene());
}

// One press takes away one layer: first the notice, then the web page, and only then the screen
// itself. Presses during a transition are ignored.
void LevelClearedScene::onKeyReleased(int keyCode) {
    if (!isBackKey(keyCode) || mLeaving || Director::getInstance()->isInTransition())
        return;
    if (mNotice.isShown()) {
        click();
        mNotice.close();
        return;
    }
    if (ScreenLayout::isShown(mHtmlBar)) {
        click();
        mWebPage.close();
        // Opening the page hid the ad, so closing it brings the ad back, as onHTMLButton() does.
        NativeUtils::showAd();
        return;
    }
    ScreenLayout::showItem(mHtmlButton, false);
    onQuitSelected(this);
}

// --- report

template <class F> void LevelClearedScene::forEachReportNode(F&& apply) {
    // The casts give the list a single element type. Members the layout did not bind are passed on
    // as null, so the callable must cope with that, unlike in forEachCardColumn().
    for (Node* node : {static_cast<Node*>(mNumStrikes), static_cast<Node*>(mRequired),
                       static_cast<Node*>(mWordsFound), static_cast<Node*>(mWordsMissed),
                       static_cast<Node*>(mRequiredWord), static_cast<Node*>(mBonusWords),
                       static_cast<Node*>(mBonusWordCount), static_cast<Node*>(mPersonalBest),
                       static_cast<Node*>(mPersonalBestCount), static_cast<Node*>(mRoundTotalCount),
                       static_cast<Node*>(mScoreTotalCount), static_cast<Node*>(mLetterBank),
                       static_cast<Node*>(mPointsInRound), static_cast<Node*>(mTotalPoints)})
        apply(node);
    for (int i = 0; i < WORD_SLOTS; ++i) {
        apply(mCompletedWords[i]);
        apply(mMissedWords[i]);
    }
}

// Mind the sense of the argument: true hides the report. The header takes the opposite flag, true
// when the report is visible.
void LevelClearedScene::showReportCard(bool hide) {
    forEachReportNode([hide](Node* node) { ScreenLayout::show(node, !hide); });
    ScreenLayout::show(mQuit, !hide);
    updateHeader(!hide);
    if (!hide) {
        updateStrikes(mSharedGameData.getNumStrikes());
    } else {
        // Hidden one by one instead of through updateStrikes(), so the strike count plays no part
        // while the report is covered.
        for (Node* strike : {mStrike1, mStrike2, mStrike3})
            ScreenLayout::show(strike, false);
    }
}

// Acts in graduation mode only. With the report visible it withdraws NEXT LEVEL once graduation is
// finished; with the report hidden it sets the heading and offers that button.
void LevelClearedScene::updateHeader(bool flag) {
    GameData& record = mSharedGameData;
    if (record.getMode() != GameData::GRADUATION_MODE)
        return;
    if (flag) {
        if (LevelReport::isGraduationFinished(record)) {
            ScreenLayout::showItem(mRedo, false);
            record.setInProgress(0);
        }
        placeButtons();
        return;
    }
    ScreenLayout::setText(mMessage, "REPORT CARD");
    ScreenLayout::showItem(mRedo, true);
    placeButtons();
}

// Beside NEXT LEVEL, MAIN MENU keeps its place in the left half; alone (the game is over) it
// stands in the middle, so the row is never half empty.
void LevelClearedScene::placeButtons() {
    if (!mQuit || !mQuit->getParent())
        return;
    const float width = mQuit->getParent()->getContentSize().width;
    if (width <= 0)
        return;
    // Taken once, before the first move, so a later call cannot mistake the centred place for the
    // layout's own. With a parent 1000 wide and the button at 250 the share is 0.25: alone it
    // stands at 500, beside NEXT LEVEL at 250 again.
    if (mQuitShare < 0)
        mQuitShare = mQuit->getPositionX() / width;
    mQuit->setPositionX(width * (ScreenLayout::isShown(mRedo) ? mQuitShare : 0.5f));
}

void LevelClearedScene::updateStrikes(int strikes) {
    const Node* shownUpTo[] = {mStrike1, mStrike2, mStrike3};
    // With 2 strikes the indexes 0 and 1 are shown and the rest hidden. A count below 1 or above
    // MAX_STRIKES shows none. The array above must have at least MAX_STRIKES entries.
    for (int i = 0; i < MAX_STRIKES; ++i) {
        const bool shown = strikes >= 1 && strikes <= MAX_STRIKES && i < strikes;
        ScreenLayout::show(const_cast<Node*>(shownUpTo[i]), shown);
    }
}

// The grade level lives in the user settings and not in the resume database, so the transaction in
// onEnter() does not cover it. A missing level counts as 0 and a missing graduation flag as true.
void LevelClearedScene::updateGradeLevel(bool gameOver) {
    log("Inside update grade level");
    UserDefault& settings = UserDefault::getInstance();
    settings.setIntegerForKey(
        "gradeLevel", LevelReport::nextGradeLevel(settings.getIntegerForKey("gradeLevel", 0), gameOver,
                                                  settings.getBoolForKey("graduation", true)));
}

// Changes the game record itself; the saves made by this class go through persistLevel() and
// persistGameData().
void LevelClearedScene::updateDatabase(bool gameOver) {
    if (gameOver)
        mSharedGameData.configureForNewGame();
    else
        mSharedGameData.nextLevel();
}

void LevelClearedScene::persistLevel() {
    ResumeStore::persistLevel(*mDatabase, mSharedGameData);
}

// Runs inside the transaction of onEnter() while the game goes on, and once more from onExit()
// after the round's fields have been emptied.
void LevelClearedScene::persistGameData() {
    ResumeStore::persistLevelCleared(*mDatabase, mSharedGameData);
}

void LevelClearedScene::persistGPA(int gradeLevel, float gpa) {
    ResumeStore::persistGPA(*mDatabase, gradeLevel, gpa);
}

// --- banner

void LevelClearedScene::setLevelMsg(int level) {
    ScreenLayout::setText(mMessage, "LEVEL " + std::to_string(level));
}

size_t LevelClearedScene::movingLetterCount(size_t bannerLength) {
    return LevelReport::movingLetterCount(bannerLength);
}

// Sends the banner's letters up from the bottom edge to the header. The headline and the bus stay
// hidden meanwhile, and levelAnimationTimer() brings them back.
void LevelClearedScene::runLevelAnimation(int level, bool gameOver) {
    const GameData::GameMode mode = mSharedGameData.getMode();
    const std::string text = LevelReport::bannerText(mode, level, gameOver);
    // The game-over headline stays: it is what the player sees once the banner has gone.
    if (mode != GameData::VERSUS_MODE && !gameOver)
        setLevelMsg(level);
    ScreenLayout::show(mMessage, false);
    ScreenLayout::show(mBus, false);
    const Size visible = Director::getInstance()->getVisibleSize();
    mBannerLabel->setString(text);
    // Styled after the text is set, so the loop reaches the letters of this text.
    for (Node* letter : mBannerLabel->getChildren()) {
        letter->setColor(BANNER_COLOUR);
        if (auto* glyph = dynamic_cast<Label*>(letter))
            glyph->enableOutline(BANNER_OUTLINE, BANNER_OUTLINE_WIDTH);
    }
    mBannerLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    mBannerLabel->setPosition(visible.width / 2, 0.0f);
    mBannerLabel->setVisible(true);

    // Aims a tenth of the header's scaled height below its position: at 1700 with a height of 200
    // and a scale of 1, that is 1680. Without a header it falls back to 90 percent of the screen
    // height.
    const float targetY = mTopRectangle
                              ? mTopRectangle->getPositionY() -
                                    0.1f * mTopRectangle->getContentSize().height * ScreenLayout::scaleY()
                              : 0.9f * visible.height;
    // The letters live in the banner's own space, whose centre sits on the bottom edge.
    const float localTargetY = mBannerLabel->convertToNodeSpace(convertToWorldSpace(Vec2(0, targetY))).y;
    const size_t moving = movingLetterCount(text.size());
    for (size_t i = 0; i < moving; ++i) {
        Label* letter = mBannerLabel->getLetter(i);
        // All letters start together but each takes longer than the one before, so they arrive one
        // after another from the left of the text.
        auto* move =
            MoveTo::create(LETTER_STEP_SECONDS * float(i + 1), Vec2(letter->getPositionX(), localTargetY));
        // Letters from number ALWAYS_MOVING_LETTERS on report their landing. If that number were
        // 5, the fifth letter would be the first to call, after 0.5 s. At least that many letters
        // must move, or the headline stays hidden.
        if (i + 1 >= LevelReport::ALWAYS_MOVING_LETTERS)
            letter->runAction(Sequence::create(move, CallFunc::create([this] { levelCallback(); })));
        else
            letter->runAction(move);
    }
}

// Several letters call this. The first schedules the timer and throws the confetti; the others
// return while the timer is pending.
void LevelClearedScene::levelCallback() {
    if (isScheduled(&LevelClearedScene::levelAnimationTimer))
        return;
    schedule(&LevelClearedScene::levelAnimationTimer, BANNER_HOLD_SECONDS);
    throwConfettiForClearedLevel();
}

void LevelClearedScene::countUpScores() {
    // The labels hold the scores already; only what they show counts up. In solo play the
    // total climbs from where the level began.
    const long long round = Celebration::wholeNumber(mRoundTotalCount ? mRoundTotalCount->getString() : "");
    const long long total = Celebration::wholeNumber(mScoreTotalCount ? mScoreTotalCount->getString() : "");
    const bool versus = mSharedGameData.getMode() == GameData::VERSUS_MODE;
    Celebration::countUp(mRoundTotalCount, 0, REPORT_COUNT_SECONDS);
    // With a total of 1250 and a round of 300 the count starts at 950. It starts at 0 in versus
    // games, for a negative round, and when the total is below the round and the difference would
    // be negative.
    Celebration::countUp(mScoreTotalCount, versus || round < 0 || total < round ? 0 : total - round,
                         REPORT_COUNT_SECONDS);
}

// Celebrates only a level that was cleared and leads on: not a finished game, and not a versus
// game.
void LevelClearedScene::throwConfettiForClearedLevel() {
    if (mGameOver || mSharedGameData.getMode() == GameData::VERSUS_MODE)
        return;
    // Two party poppers from the bottom corners as the banner lands, over the report card.
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    // Doubling leaves two seeds for each level: level 7 gives 15 and 16, level 8 gives 17 and 18.
    // The two sides therefore differ, and a level repeats its own pair.
    const auto seed = static_cast<uint32_t>(mLevelShown) * 2u;
    // The corners are worked out in screen space and converted, because the confetti is thrown in
    // this layer's own space.
    Celebration::Throw left{convertToNodeSpace(origin + Vec2(0.06f * visible.width, 0.14f * visible.height)),
                            66, 34, 2.6f, seed + 1};
    Celebration::Throw right = left;
    right.at = convertToNodeSpace(origin + Vec2(0.94f * visible.width, 0.14f * visible.height));
    // Mirrors the angle about the vertical, as 60 would become 120, so both poppers aim towards
    // the middle.
    right.direction = 180 - left.direction;
    right.seed = seed + 2;
    Celebration::throwConfetti(this, left, CONFETTI_Z);
    Celebration::throwConfetti(this, right, CONFETTI_Z);
}

void LevelClearedScene::levelAnimationTimer(float /*dt*/) {
    // Makes the repeating timer fire once, and lets levelCallback() schedule it again on a later
    // run.
    unschedule(&LevelClearedScene::levelAnimationTimer);
    mBannerLabel->setVisible(false);
    ScreenLayout::show(mBus, true);
    ScreenLayout::show(mMessage, true);
}

// --- scaling

void LevelClearedScene::resizeFonts() {
    // The report's rows are ruled for text smaller than the layout's sizes; the headline keeps its
    // own. Both follow the type scale, never under the floor.
    const float s = TypeScale::factor() * REPORT_TEXT;
    const float m = TypeScale::factor() * HEADLINE_TEXT;
    // Labels get a scale that TypeScale keeps readable; a node that is not a label takes the plain
    // scale.
    const auto readable = [](Node* node, float scale) {
        auto* label = dynamic_cast<Label*>(node);
        ScreenLayout::scaleFont(node, label ? TypeScale::readableScale(label, scale) : scale);
    };
    readable(mMessage, m);
    // The headline stands on the wooden header: a dark rim keeps it readable on its light grain.
    if (mMessage)
        mMessage->enableOutline(HEADLINE_RIM, HEADLINE_RIM_WIDTH);
    forEachReportNode([&](Node* node) { readable(node, s); });
    // Captions the screen does not bind follow the other labels.
    for (Node* child : getChildren()) {
        // Only unnamed labels are taken. The banner got its name in init(), where its size already
        // came from TypeScale.
        if (child != mMessage && dynamic_cast<Label*>(child) && child->getName().empty())
            readable(child, s);
    }
}

void LevelClearedScene::resizeImages() {
    // The order counts: general scaling first, then the card's own fit, and last the columns,
    // which are placed from the card's final scale.
    ScreenLayout::scaleImagesIn(this);
    // The card holds the word columns, which are placed by screen fractions on every display.
    ScreenLayout::fitToScreenFraction(mReportCard, REPORT_CARD_WIDTH, REPORT_CARD_HEIGHT);
    closeUpColumnsOnCard();
}

// The card keeps its shape, so on a screen of another shape than the design's it comes out smaller
// than the design's share of one side: narrower on a squat screen, shorter on a tall one. The
// headers and word rows printed on it close up towards its middle with it, so the card, its
// headers and its ruled rows stay one unit at every aspect.
void LevelClearedScene::closeUpColumnsOnCard() {
    if (!mReportCard)
        return;
    // The design positions are recorded once. Working from them each time keeps a repeated call
    // from closing the columns up further.
    if (mColumnsDesign.empty()) {
        forEachCardColumn([this](Node* node) { mColumnsDesign.emplace_back(node, node->getPosition()); });
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size card = mReportCard->getContentSize();
    const float designWidth = REPORT_CARD_WIDTH * visible.width;
    const float designHeight = REPORT_CARD_HEIGHT * visible.height;
    // On a screen 1000 wide the design gives the card 864. If it comes out at 648, the share is
    // 0.75, and a column at 300 with the card's middle at 500 moves to 350. The cap at 1 means
    // columns are never spread apart.
    const float shareX =
        designWidth > 0 ? std::min(1.0f, card.width * mReportCard->getScaleX() / designWidth) : 1.0f;
    const float shareY =
        designHeight > 0 ? std::min(1.0f, card.height * mReportCard->getScaleY() / designHeight) : 1.0f;
    const Vec2 middle = mReportCard->getPosition();
    for (const auto& [node, at] : mColumnsDesign)
        node->setPosition(middle.x + (at.x - middle.x) * shareX, middle.y + (at.y - middle.y) * shareY);
}

// Visits what is printed on the card: the two headers and the word slots. Null members are skipped
// because the caller reads positions straight from the node.
template <class F> void LevelClearedScene::forEachCardColumn(F&& apply) {
    for (Node* node : {static_cast<Node*>(mWordsFound), static_cast<Node*>(mWordsMissed)}) {
        if (node)
            apply(node);
    }
    for (auto* slots : {&mCompletedWords, &mMissedWords}) {
        for (CustomLabel* slot : *slots) {
            if (slot)
                apply(slot);
        }
    }
}

// --- word lists

void LevelClearedScene::clearFoundWords() {
    for (CustomLabel* slot : mCompletedWords)
        ScreenLayout::setText(slot, "");
}

void LevelClearedScene::clearMissedWords() {
    for (CustomLabel* slot : mMissedWords)
        ScreenLayout::setText(slot, "");
}

void LevelClearedScene::populateCompletedWords() {
    // Slots beyond the end of the new list would otherwise keep their earlier text.
    clearFoundWords();
    const std::vector<std::string> found = LevelReport::foundWords(mSharedGameData);
    // The list must hold no more than WORD_SLOTS entries, since each index is used on the slots
    // directly.
    for (size_t i = 0; i < found.size(); ++i) {
        ScreenLayout::setText(mCompletedWords[i], found[i]);
        keepToColumn(mCompletedWords[i]);
    }
}

// A long word narrows to the width between two columns (never under the readable size), so it
// does not run into the word beside it.
void LevelClearedScene::keepToColumn(Label* slot) const {
    // The first slot and the one halfway through the array stand for two neighbouring columns.
    // Their distance serves the missed words as well.
    const CustomLabel* first = mCompletedWords[0];
    const CustomLabel* beside = mCompletedWords[WORD_SLOTS / 2];
    if (!slot || !first || !beside)
        return;
    // Columns 200 apart leave 188 for a word. One that is 235 wide at scale 1 is then set to 0.8.
    const float room = COLUMN_ROOM * std::fabs(beside->getPositionX() - first->getPositionX());
    const float width = slot->getContentSize().width * slot->getScaleX();
    if (room <= 0 || width <= room)
        return;
    // The readable size wins over the fit, so a very long word may still end up wider than the
    // room.
    slot->setScale(std::max(slot->getScaleX() * room / width, TypeScale::readableScale(slot, 0.0f)));
}

void LevelClearedScene::populateMissedWords() {
    const std::vector<std::string> missed = LevelReport::missedWords(mSharedGameData);
    clearMissedWords();
    for (size_t i = 0; i < missed.size(); ++i) {
        ScreenLayout::setText(mMissedWords[i], missed[i]);
        keepToColumn(mMissedWords[i]);
    }
}

void LevelClearedScene::markLetterComboAsUsed() {
    // The level's letters as the screen found them: the record has moved on to the next level.
    const std::string& letters = mLevelLetters;
    if (letters.empty() || letters == "BLANK") {
        log("No letter bank to mark as used");
        return;
    }
    const int timesUsed = mSharedGameData.getTimesUsed();
    // This text is only logged; the update itself goes through WordDatabase below.
    const std::string query = DatabaseHelper::sqlUpdatePart1 + std::to_string(timesUsed + 1) +
                              DatabaseHelper::sqlUpdatePart2 + "\"" + letters + "\"";
    log("times used query %s", query.c_str());
    WordDatabase::markLetterComboAsUsed(*mDatabase, letters, timesUsed);
}

// --- dictionary lookup

void LevelClearedScene::preLoadWebview() {
    mWebPage.preload();
}

void LevelClearedScene::openWebPage(const char* url) {
    // A null address is passed on as an empty string, because a std::string must not be built from
    // null.
    mWebPage.open(url ? url : "", true);
}

void LevelClearedScene::urlLoadingTimer(float /*dt*/) {
    if (WebView* view = mWebPage.getWebView())
        view->stopLoading();
}

void LevelClearedScene::onHTMLButton(Ref* /*sender*/) {
    click();
    mWebPage.close();
    NativeUtils::showAd();
}

bool LevelClearedScene::onTouchBegan(Touch* /*touch*/) {
    // Claiming the touch is what makes onTouchEnded() follow for it.
    return true;
}

void LevelClearedScene::onTouchEnded(Touch* touch) {
    // A touch meant for an open page, or made during the page turn, must not look up a word lying
    // underneath.
    if (mLeaving || mWebPage.isOpen())
        return;
    const std::string word = wordAt(touch->getLocation());
    if (!word.empty())
        lookUpWord(word);
}

// Returns the text of the first slot under the point, trying the found word and then the missed
// word at each index. Hidden slots are passed over, so words of a covered report do not react. No
// slot and an empty slot both give an empty string, which the caller ignores.
std::string LevelClearedScene::wordAt(const Vec2& point) const {
    for (int i = 0; i < WORD_SLOTS; ++i) {
        for (const CustomLabel* slot : {mCompletedWords[i], mMissedWords[i]}) {
            if (slot && slot->isEffectivelyVisible() && slot->getRect3().containsPoint(point))
                return slot->getString();
        }
    }
    return "";
}

// Accepts a word from either the used words or the level's full list. The comparison is exact,
// including case.
bool LevelClearedScene::isListedWord(const std::string& word) const {
    std::vector<std::string> found;
    std::vector<std::string> all;
    mSharedGameData.getUsedWordList(found);
    mSharedGameData.getWordList(all);
    auto listed = [&word](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    return listed(found) || listed(all);
}

// Returns true when a definition panel was opened. A word that fails the checks is logged and has
// no other effect.
bool LevelClearedScene::lookUpWord(const std::string& word) {
    // Only the game's own words are looked up, and only they reach an address.
    if (!isPlainWord(word) || !isListedWord(word)) {
        log("Not looking up \"%s\": not a word of this level", word.c_str());
        return false;
    }
    click();
    // The achievement counts for the lookup itself, whether or not a definition is found, and only
    // for a signed-in player.
    if (NativeUtils::isSignedIn())
        NativeUtils::unlockAchievement(GamesCatalog::id(GamesCatalog::LOOK_IT_UP));
    return showDefinition(word);
}

bool LevelClearedScene::showDefinition(const std::string& word) {
    if (mDefinition)
        mDefinition->close();
    // The first callback leads on to the online dictionary, the second only closes. Both clear
    // mDefinition, so a later lookup does not close a panel that has already gone. The word is
    // captured by value because the callback can outlive the argument.
    mDefinition = DefinitionPanel::create(
        word, WordDefinitions::find(word),
        [this, word] {
            mDefinition = nullptr;
            openOnlineDictionary(word);
        },
        [this] { mDefinition = nullptr; });
    // Without a panel there is nothing to add to the scene, and the caller learns that the lookup
    // failed.
    if (!mDefinition)
        return false;
    addChild(mDefinition, DEFINITION_Z);
    return true;
}

bool LevelClearedScene::openOnlineDictionary(const std::string& word) {
    click();
    const std::string prefix = BuildSettings::DICTIONARY_PREFIX;
    const std::string address = prefix + lowerCase(word);
    // An empty prefix means no dictionary is set up; the panel then simply has no online page to
    // follow it.
    if (prefix.empty() || address.compare(0, prefix.size(), prefix) != 0) {
        log("Not looking up \"%s\": no dictionary address is configured", word.c_str());
        return false;
    }
    openWebPage(address.c_str());
    // The ad stays away while the page is open; the page button and the back key both show it
    // again.
    NativeUtils::hideAd();
    return true;
}

// --- versus tournament events

void LevelClearedScene::registerForEvents() {
    // Removing earlier observers first keeps a second registration from delivering each event
    // twice.
    unhookEvents();
    NotificationCenter& center = NotificationCenter::getInstance();
    center.addObserver(
        this, [this](Ref* object) { nextpeerDidStartTournament(object); }, Notification::TOURNAMENT_STARTED);
    center.addObserver(
        this, [this](Ref* object) { nextpeerDashboardVisible(object); }, Notification::DASHBOARD_DID_APPEAR);
    center.addObserver(
        this, [this](Ref* object) { nextpeerDashboardGone(object); }, Notification::DASHBOARD_DID_DISAPPEAR);
    center.addObserver(
        this, [this](Ref* object) { nextpeerDidEndTournament(object); }, Notification::TOURNAMENT_ENDED);
}

void LevelClearedScene::unhookEvents() {
    NotificationCenter::getInstance().removeAllObservers(this);
}

void LevelClearedScene::nextpeerDidStartTournament(Ref* startRecord) {
    // Unhooked even when the screen is already leaving, so no further tournament event reaches it.
    unhookEvents();
    if (mLeaving)
        return;
    mLeaving = true;
    // If the notification carries some other object or none, the cast gives null and the game
    // scene is built from that.
    leaveTo(GameScene::scene(dynamic_cast<nextpeer::TournamentStartData*>(startRecord)));
}

// The dashboard notifications are observed, but showing or hiding the dashboard changes nothing on
// this screen.
void LevelClearedScene::nextpeerDashboardVisible(Ref* /*object*/) {}

void LevelClearedScene::nextpeerDashboardGone(Ref* /*object*/) {}

void LevelClearedScene::nextpeerDidEndTournament(Ref* object) {
    log("******LevelClearedScene::nextpeerDidEndTournament was called.");
    auto* end = dynamic_cast<nextpeer::TournamentEndData*>(object);
    // Only end data that reports a lost connection stops the count. A notification without such
    // data goes on to the tally.
    if (end && end->connectionLost) {
        log("The tournament's outcome is unknown (%s); nothing is counted", end->message.c_str());
        unhookEvents();
        tellConnectionLost();
        return;
    }
    countTally();
}

// The link to the tournament was lost before its end: nobody knows who won, so the tally is not
// touched, and the player is told so instead of being left with a bare "Game Over".
void LevelClearedScene::tellConnectionLost() {
    mReport.loseConnection();
    // Replaces the total, because a game without a known outcome has no score to stand by.
    ScreenLayout::setText(mScoreTotalCount, LevelReport::NO_SCORE);
    mNotice.tell(this, CONNECTION_LOST_NAME, "CONNECTION LOST",
                 "The connection was lost before the game ended. This game is not counted.");
}

// Compares the total kept by showScores() with the second player's score. std::atoi turns an empty
// or non-numeric score into 0. When mReport returns no tally, the counters stay as they are.
void LevelClearedScene::countTally() {
    const int mine = std::atoi(mPlayerTotalScore.c_str());
    const int theirs = std::atoi(mSharedGameData.getPlayer2Score().c_str());
    const std::optional<LevelReport::Tally> counted = mReport.countTally(mine, theirs);
    if (!counted)
        return;
    UserDefault& settings = UserDefault::getInstance();
    const char* key = LevelReport::tallyKey(*counted);
    // A key that was never stored reads as 0, so the first game of its kind sets it to 1.
    settings.setIntegerForKey(key, settings.getIntegerForKey(key, 0) + 1);
    // Once the game is counted, a later end event must not reach this screen and count it again.
    unhookEvents();
}
