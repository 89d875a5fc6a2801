/*
 * Runs one level of the word game from entry to exit, solo or versus. scene() stores the start
 * data and the entry choice, onEnter() prepares the parts, and initialize() then picks a new game,
 * a saved one or a question to the player. Touches spell a word, the confirm button has it judged,
 * and an accepted word is scored, shown and saved with its apples. The clock drives gameTimer(),
 * and refreshTimer() settles the level when the time is out. Once mLeaving is set for a page turn,
 * input and late callbacks are ignored.
 */
#include "play/GameScene.h"

#include "TournamentEndData.h"
#include "TournamentService.h"
#include "TournamentStartData.h"
#include "app/DisplayClassifier.h"
#include "app/GamesCatalog.h"
#include "app/MusicManager.h"
#include "app/NativeUtils.h"
#include "app/ScoreReporter.h"
#include "dialogs/DialogBox.h"
#include "model/DifficultyCurve.h"
#include "model/Rand.h"
#include "play/GameSceneLoader.h"
#include "play/PlayMotion.h"
#include "results/LevelClearedScene.h"
#include "store/ResumeStore.h"
#include "ui/Celebration.h"
#include "ui/CustomSprite.h"
#include "ui/ScreenLayout.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

using namespace engine;

// Set by scene() and cleared on leaving, on exit and on destruction, but only while it still
// points at the screen doing so: an old screen torn down late must not clear the entry of a newer
// one.
GameScene* GameScene::sharedInstance = nullptr;
// Held by a counted reference, because onEnter() and isTimedTournament() read it long after
// scene() has returned.
RefPtr<nextpeer::TournamentStartData> GameScene::sStartData;
// Good for one start: initialize() puts it back to PLAY, so a later entry does not repeat a
// resume.
GameScene::Entry GameScene::sEntry = GameScene::Entry::PLAY;

namespace {
// Above the play area, below the pause panel (z 30 in the layout) that hides the level.
constexpr int BONUS_Z = 28;
constexpr int CONFETTI_Z = BONUS_Z - 1; // under the "+5000" it greets
// Where the parts' own nodes go among the layout's (the locker panel is at 25, the pause veil 30).
constexpr int BOOK_Z = 1;
// One above the locker panel, so the lock is drawn over it.
constexpr int LOCK_Z = 26;
constexpr int CARRIER_Z = 27;
// Above the pause veil, or the rules would be hidden behind it.
constexpr int RULES_Z = 32;
constexpr float WORD_ACCEPTED_DELAY = 2.0f;
constexpr float LEVEL_COMPLETE_DELAY = 2.0f;
constexpr int SOLO_FREE_STARS = 4;
constexpr int SOLO_FREE_APPLES = 20;
constexpr int CURRENT_SCREEN_ID = 2;
constexpr const char* NO_BANK_MESSAGE = "NO LETTER BANK COULD BE LOADED";
constexpr const char* WAITING_FOR_OPPONENT = "Awesome job! Let's wait for your opponent to finish playing.";

// Games-service identifiers (GamesCatalog) of the leaderboards.
const char* const LEADERBOARD_SCORE = GamesCatalog::id(GamesCatalog::TOTAL_SCORE);
const char* const LEADERBOARD_LEVEL = GamesCatalog::id(GamesCatalog::LEVEL_REACHED);

void playSound(MusicManager::SoundEffect effect) {
    MusicManager::getInstance()->playSoundEffect(effect);
}

void show(Node* node) {
    ScreenLayout::show(node, true);
}
void hide(Node* node) {
    ScreenLayout::show(node, false);
}
bool isShown(const Node* node) {
    return ScreenLayout::isShown(node);
}
void setText(Label* label, const std::string& text) {
    ScreenLayout::setText(label, text);
}

// A null item is passed over, so callers need not test the layout's pointers.
void enableItem(MenuItem* item, bool enabled) {
    if (item)
        item->setEnabled(enabled);
}

void tint(Node* node, const Color3B& color) {
    if (node)
        node->setColor(color);
}

// Pads to two digits, as 7 gives "07", and leaves longer numbers whole, as 120 gives "120".
std::string formatTwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02i", value);
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Creation and registration

GameScene::GameScene() = default;

GameScene::~GameScene() {
    if (sharedInstance == this)
        sharedInstance = nullptr;
    // An observer is kept by its address, so a notification sent after this point would otherwise
    // call into a destroyed screen.
    NotificationCenter::getInstance().removeAllObservers(this);
}

// Joins three lists in the order lock, rules pages, check box; a name found in more than one stays
// in as often.
std::vector<std::string> GameScene::picturesNamedInCode() {
    std::vector<std::string> names = Quillory::Lock::pictureNames();
    for (const auto& more : {RulesPages::pictureNames(), DialogBox::checkBoxPictureNames()}) {
        names.insert(names.end(), more.begin(), more.end());
    }
    return names;
}

GameScene* GameScene::create() {
    return makeAutoreleased<GameScene>();
}

// The statics are filled before the layout is loaded, since the screen reads them while it starts.
// If the loader gives no screen, the caller gets a scene without one and sharedInstance is null.
Scene* GameScene::scene(nextpeer::TournamentStartData* startData, Entry entry) {
    sStartData = startData;
    sEntry = entry;
    Scene* scene = Scene::create();
    GameScene* screen = GameSceneLoader::load();
    sharedInstance = screen;
    if (scene && screen)
        scene->addChild(screen);
    return scene;
}

// Builds what lasts for the screen's whole life. The listeners are only created here;
// installTouchListeners() registers them on entry and onExit() takes them off again.
bool GameScene::init() {
    if (!Layer::init())
        return false;
    mClock.attach(this, [this](float dt) { gameTimer(dt); });

    mKeyListener = EventListenerKeyboard::create();
    mKeyListener->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };

    loadConsumables();
    TipDialog::readHintDialogDataFromFlash();

    mTouchListener = EventListenerTouchOneByOne::create();
    // Touches seen here still reach the listeners behind, such as buttons and items.
    mTouchListener->setSwallowTouches(false);
    mTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    mTouchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    mTouchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    mTouchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };

    mBonus.create();
    mPowerUps.getHallPass().setHallPass(false);
    registerForEvents();
    return true;
}

void GameScene::loadConsumables() {
    // Gives the free stars and apples only to an inventory not set up yet, so calling it for every
    // new screen does not pay again.
    mConsumables.grantIfUninitialized(SOLO_FREE_STARS, SOLO_FREE_APPLES);
}

// Prepares the screen for each entry, so everything here has to stand being run again. The parts
// are attached and the store opened before readSavedGame(), because that call may already start a
// level that uses both.
void GameScene::onEnter() {
    Layer::onEnter();
    mClock.setPlayable(false); // until the page turn into the screen has ended
    mLeaving = false;
    mInitializedThisEntry = false;
    // onNodeLoaded() normally finds the manager; this is the second try for a screen that has none
    // yet.
    if (!mAnimationManager) {
        mAnimationManager = AnimationManager::fromNode(this);
        if (mAnimationManager)
            mAnimationManager->setDelegate(this);
    }

    hide(mUi.missedWord);
    mDialogOpen = false;
    NativeUtils::hideAd();
    hide(mUi.nextPeerTimer);
    hide(mUi.nextPeerIcon);
    mLayout.readDisplayFactors();
    enableItem(mUi.confirmButton, true);
    enableItem(mUi.pauseButton, true);
    hide(mUi.confirmButton);
    hide(mUi.pauseButton);
    hide(mUi.mainMenuButton);
    resizeImages();
    resizeFonts();
    attachParts();
    // Added only when absent, so entering again does not lengthen the list.
    if (std::find(mCurseWords.begin(), mCurseWords.end(), "SHIT") == mCurseWords.end())
        mCurseWords.emplace_back("SHIT");
    show(mUi.resumeBG);
    mRound.forgetRequiredWord();
    mStore.open();

    if (isVersus()) {
        hide(mUi.level);
        setTimeLimit(VERSUS_TIME_LIMIT);
        mVersus.start(sStartData.get());
    } else {
        show(mUi.level);
        // Comes before readSavedGame(), which hands the limit's text to the store.
        setTimeLimit(SOLO_TIME_LIMIT);
        readSavedGame();
        hidePlayerTwo();
    }

    mLocker.flashLocker(true);
    installTouchListeners();
    mBonus.addTo(this, BONUS_Z);
    if (!UserDefault::getInstance().getBoolForKey("CLICK_ME", true))
        hide(mUi.clickMe);
}

void GameScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // From here on the clock may run; onEnter() has blocked it until now.
    mClock.setPlayable(true);
    UserDefault& settings = UserDefault::getInstance();
    // Written only after the transition: initialize() reads this key during onEnter(), and there 0
    // means the player came from the menu.
    settings.setIntegerForKey("CURRENT_SCREEN", CURRENT_SCREEN_ID);
    settings.setIntegerForKey("LAST_SCREEN", settings.getIntegerForKey("CURRENT_SCREEN", 0));
}

// Undoes onEnter(): clocks and a pending strike are stopped before the store is closed, so that
// none of them is left to write to it. The listeners of this screen and of its layout nodes are
// then removed.
void GameScene::onExit() {
    mVersus.stopClock();
    mClock.stop();
    mClock.setPlayable(false);
    mStrikes.cancel();
    mLocker.flashLocker(false);
    hideRules();
    mStore.close();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListenersForTarget(this);
    for (Node* node : mLayout.boundNodes())
        dispatcher->removeEventListenersForTarget(node);
    if (sharedInstance == this)
        sharedInstance = nullptr;
    Layer::onExit();
}

void GameScene::readSavedGame() {
    // A store without its row (missing or damaged file) counts as no saved game; the game record
    // stays as it is.
    mStore.readSavedGame(mSharedGameData, mTimeLimitText);
    // Runs whether or not a saved row was read; the record's in-progress flag then decides how the
    // level starts.
    initialize();
}

// ---------------------------------------------------------------------------------------------
// Layout binding (the table and the scaling are the layout's)

bool GameScene::onAssignCCBCustomProperty(Ref* /*target*/, const char* /*name*/,
                                          const LayoutValue& /*value*/) {
    return true; // custom properties carry nothing the play screen needs
}

// Looks up a button's handler by the selector name written in the layout. A null or unknown name
// gives nullptr, so a renamed handler needs its entry here and in the layout changed together.
MenuCallback GameScene::onResolveCCBCCMenuItemSelector(Ref* /*target*/, const char* selectorName) {
    using Handler = void (GameScene::*)(Ref*);
    static const std::array<std::pair<const char*, Handler>, 7> selectors = {{
        {"onConfirmSelected:", &GameScene::onConfirmSelected},
        {"onResumeSelected:", &GameScene::onResumeSelected},
        {"onNewGameSelected:", &GameScene::onNewGameSelected},
        {"onContinueSelected:", &GameScene::onContinueSelected},
        {"onPauseSelected:", &GameScene::onPauseSelected},
        {"onBackSelected:", &GameScene::onBackSelected},
        {"onLockerSelected:", &GameScene::onLockerSelected},
    }};
    if (!selectorName)
        return nullptr;
    for (const auto& [name, handler] : selectors) {
        // Compares as strings, because comparing the two char pointers would compare addresses.
        if (std::string(name) == selectorName)
            return [this, method = handler](Ref* sender) { (this->*method)(sender); };
    }
    return nullptr;
}

Control::Handler GameScene::onResolveCCBCCControlSelector(Ref* /*target*/, const char* /*selectorName*/) {
    return nullptr;
}

// Called when the layout is loaded, which is the time to tell which nodes it failed to bind.
void GameScene::onNodeLoaded(Node* /*node*/, NodeLoader* /*loader*/) {
    mLayout.reportMissingNodes();
    mAnimationManager = AnimationManager::fromNode(this);
    if (mAnimationManager)
        mAnimationManager->setDelegate(this);
}

void GameScene::resizeFonts() {
    mLayout.resizeFonts(this);
    // The count is a child of the apple and takes on its scale in flight, so its own scale goes
    // back to 1 after the layout's pass.
    if (Label* count = mBonus.appleLabel())
        count->setScale(1.0f);
}

// ---------------------------------------------------------------------------------------------
// Round lifecycle

void GameScene::initialize() {
    // Chooses how the level begins. Versus starts a random bank at once, a game in progress is
    // resumed or offered, and a solo player with none gets a new game. The used-words bank and the
    // labels come first, because each of these ways writes to them.
    mInitializedThisEntry = true;
    createLetterBank();
    createUsedWordBank();
    show(mUi.helpMessage);
    refreshConsumables();
    mStore.forgetBank();

    GameData& record = mSharedGameData;
    if (isVersus()) {
        // The upper bound is never drawn, so the offset runs from 0 to VERSUS_BANK_COUNT - 1.
        // Generators with the same seed and the same number of earlier draws give the same bank.
        startNewGame(static_cast<int>(nextpeer::Rand::generate(0, WordDatabase::VERSUS_BANK_COUNT)));
        record.setLevel(0);
        showResumeNewScreen(false);
        // startNewGame() has just set the flag to 1; a versus round clears it so that it is not
        // taken for a saved solo game. Moving this line above that call would undo it.
        record.setInProgress(0);
        if (mBankLoaded)
            resumeTimer();
    } else if (record.isInProgress() == 1) {
        // The menu's RESUME has chosen already: the saved game goes on without asking again.
        const bool fromMenu = UserDefault::getInstance().getIntegerForKey("CURRENT_SCREEN", 0) == 0;
        if (fromMenu && sEntry == Entry::RESUME)
            onResumeSelected(this);
        else if (fromMenu)
            showResumeNewScreen(true);
        else if (isSoloFreePlay())
            resumeFromLevelCleared();
    } else if (isSoloFreePlay()) {
        // The menu asked for a resume, yet no game is in progress: the player is told so before a
        // new game. The exchange uses up the request in the same step.
        if (std::exchange(sEntry, Entry::PLAY) == Entry::RESUME)
            mChoices.tellNothingSaved();
        else
            startNewGame(-1);
    }
    sEntry = Entry::PLAY;
    refreshSupplies();
}

// Keeps the number for the round and the text for the store in step; change the limit only through
// here.
void GameScene::setTimeLimit(int seconds) {
    mRound.setTimeLimit(seconds);
    mTimeLimitText = std::to_string(seconds);
}

void GameScene::resetRoundState() {
    // Must come first, as refreshTimer() below does more than display: it also calls tick() on the
    // round.
    mRound.restartClock();
    refreshScore();
    refreshStrikes();
    refreshTimer();
    refreshLevelLabel();
}

// Starts a level from the beginning. An offset of 0 or more comes from the versus draw, -1 from
// solo play; the empty letters mean that no particular bank is asked for.
void GameScene::startNewGame(int offset) {
    hideRules();
    resetUsedWordBank();
    // Done before the record is marked in progress, so after a failed load that flag is still as
    // it was.
    if (!loadLetterBank(offset, "")) {
        showNoBankMessage();
        return;
    }
    updateMessage(WORDS_TO_GO);
    mRound.restartClock();
    GameData& record = mSharedGameData;
    record.setInProgress(1);
    record.configureForNewGame();
    resetRoundState();
    updateMessage(WORDS_TO_GO);
    hide(mUi.resumeBG);
    takeFirstWordAsRequired();
    // Opens a fresh apple count under these letters; settleLevelApples() later asks for it by the
    // same letters.
    mStore.levelApples().start(mBankLetters);
    // Saves the level before its clock starts, so a game stopped in the first second can be
    // resumed.
    updateLevelResults();
    readTimesUsed();
    startLevelTimer();
}

// Goes on with the next bank of the same game. Unlike startNewGame() it does not call
// configureForNewGame(), so the record is carried over into the new level.
void GameScene::resumeFromLevelCleared() {
    resetUsedWordBank();
    // Loading the bank and reading the use counts share one transaction. It is committed before
    // the result is tested, so the failure path does not return with it open.
    sql::Transaction words = mStore.db().transaction(DatabaseHelper::WORD_DB);
    const bool loaded = loadLetterBank(-1, "");
    if (loaded)
        readTimesUsed();
    words.commit();
    if (!loaded) {
        showNoBankMessage();
        return;
    }
    takeFirstWordAsRequired();
    mStore.levelApples().start(mBankLetters);
    updateMessage(WORDS_TO_GO);
    resetRoundState();
    updateMessage(WORDS_TO_GO);
    hide(mUi.resumeBG);
    mSharedGameData.setInProgress(1);
    startLevelTimer();
}

void GameScene::startLevelTimer() {
    resumeTimer();
    showPlayControls();
    if (isSoloFreePlay())
        mTipDialog.show();
}

void GameScene::showNoBankMessage() {
    log("No letter bank could be loaded; the level does not start");
    pauseTimer();
    // With no time left resumeTimer() cannot start the clock, and refreshPauseButton() keeps the
    // pause button hidden.
    mRound.setTimeRemaining(0);
    hideLetters();
    showResumeNewScreen(false);
    hide(mUi.confirmButton);
    hide(mUi.pauseButton);
    hide(mUi.dragLettersMsg);
    setText(mUi.helpMessage, NO_BANK_MESSAGE);
    show(mUi.helpMessage);
    ScreenLayout::showItem(mUi.mainMenuButton, true);
}

// Serves two buttons' worth of cases, told apart by mPaused: the end of a pause, where the board
// is still in memory, and the resume of a saved game, which has to be rebuilt from the store. The
// back key also comes here to close the pause panel.
void GameScene::onResumeSelected(Ref* /*sender*/) {
    playSound(MusicManager::CLICK);
    showResumeNewScreen(false);
    // onPauseSelected() switched the listener off.
    if (mTouchListener)
        mTouchListener->setEnabled(true);
    hide(mUi.gameTimer);
    if (!mPaused) {
        // On failure the no-bank message is up already, and going on would start a clock without a
        // board.
        if (!resumeSavedLevel())
            return;
    } else {
        mPaused = false;
        showBoard(true);
        mPowerUps.getHallPass().showBook(true);
    }
    if (isTournamentRunning()) {
        const int before = mRound.timeRemaining();
        // The tournament's clock does not stop for a pause, so its time left replaces the time the
        // round stopped at.
        mRound.setTimeRemaining(tournamentTimeLeftForRound());
        log("Time left in tournament = %d, gameTimer = %d", mRound.timeRemaining(), before);
    }
    hide(mUi.nextPeerTimer);
    hide(mUi.nextPeerIcon);
    mVersus.stopClock();
    if (mRound.timeRemaining() > 0) {
        // While the bell is showing its own timer is the one to go on; the round's clock stays
        // held.
        if (mPowerUps.getBell().isShowing()) {
            show(mUi.gameTimer);
            resumeBonusTimer();
        } else if (!mDialogOpen) {
            // A level that starts here may have opened its tip: it holds the clock until it closes.
            resumeTimer();
        }
        showPlayControls();
    }
    if (mEntry.letterBank().getSize() > 0)
        takeFirstWordAsRequired();
    NativeUtils::hideAd();
    hideRules();
}

// Rebuilds the saved level in a fixed order: bank, required word, found words, power-ups, then
// apples and clock. Returns false only when no bank could be loaded, with the message for that
// already shown.
bool GameScene::resumeSavedLevel() {
    GameData& record = mSharedGameData;
    const std::string saved = record.getLetterBank();
    // The saved level has ended (its report was shown): the game goes on with the next level,
    // on a fresh bank with the full time.
    if (saved == "BLANK") {
        resumeFromLevelCleared();
        return mBankLoaded;
    }
    mBankLetters = saved;
    if (!loadLetterBank(-1, saved)) {
        showNoBankMessage();
        return false;
    }
    // The found words and the apple settlement below follow, so the required word has to be known
    // by now.
    takeFirstWordAsRequired();
    std::vector<std::string> found;
    mStore.readUsedWords(found);
    for (const std::string& word : found)
        storeUsedWord(word);
    // What was paid for and in effect when the level was left (an older store has none saved).
    PowerUpEffects effects;
    // Comes after the bank is loaded, as a saved shuffle and the tile multipliers apply to tiles
    // that must exist.
    if (mStore.readPowerUps(effects))
        mPowerUps.restoreEffects(effects);
    settleLevelApples();
    // Set before refreshTimer(), which would otherwise show and tick whatever time the round held
    // before.
    mRound.setTimeRemaining(record.getTimeRemainingInt());
    updateMessage(WORDS_TO_GO);
    refreshScore();
    refreshStrikes();
    refreshTimer();
    refreshLevelLabel();
    record.setInProgress(1);
    return true;
}

void GameScene::showPlayControls() {
    refreshPauseButton();
    show(mUi.mainMenuButton);
}

void GameScene::refreshPauseButton() {
    // Shown exactly when pausing does something: a level runs, no word is being spelled, and
    // neither the locker, the help, a strike nor the pause panel is up (each holds the clock).
    const bool usable = mBankLoaded && mRound.timeRemaining() > 0 && !mPaused && !mLeaving &&
                        !isStrikeShown() && !isShown(mUi.confirmButton) && !isLockerOpen() &&
                        !isHelpShown() && !isShown(mUi.resumeBG);
    ScreenLayout::showItem(mUi.pauseButton, usable);
}

void GameScene::refreshLevelLabel() {
    // Levels are stored from 0, so a stored 0 reads "LEVEL 1".
    setText(mUi.level, "LEVEL " + std::to_string(mSharedGameData.getLevel() + 1));
}

// Stops both timers, hides the board and puts up the panel. What is switched off here is switched
// on again by onResumeSelected(), so a change to one usually needs its match in the other.
void GameScene::onPauseSelected(Ref* /*sender*/) {
    // The strike's X holds the clock already, and its end would restart it under the panel.
    if (mDialogOpen || mLeaving || isStrikeShown())
        return;
    if (mTouchListener)
        mTouchListener->setEnabled(false);
    playSound(MusicManager::CLICK);
    pauseTimer();
    pauseBonusTimer();
    // Tells onResumeSelected() to carry on with the board in memory instead of reading the saved
    // level.
    mPaused = true;
    showBoard(false); // no thinking time under the panel
    ScreenLayout::showItem(mUi.pauseButton, false);
    ScreenLayout::showItem(mUi.newGameButton, false);
    ScreenLayout::showItem(mUi.continueButton, false);
    show(mUi.resumeBG);
    ScreenLayout::showItem(mUi.resumeButton, true);
    if (isTournamentRunning())
        mVersus.startClock();
    ScreenLayout::showItem(mUi.mainMenuButton, true);
    NativeUtils::showAd();
    showRules();
    mPowerUps.getHallPass().showBook(false);
}

void GameScene::onKeyReleased(KeyCode key, Event* /*event*/) {
    // Spelling by keyboard has the first claim on a key, so a Backspace it uses does not also
    // leave the level.
    if (mKeyboardPlay.handleKey(key))
        return;
    if (key != KeyCode::KEY_BACK && key != KeyCode::KEY_BACKSPACE)
        return;
    // The back key closes the topmost panel first; only with none open does it leave the level.
    if (!closeTopPanel())
        onBackSelected(this);
}

// Closes at most one panel per call, tried in the order in which they can lie over each other. The
// result tells the back key whether it has been used up; a new dialog needs its place in this
// chain.
bool GameScene::closeTopPanel() {
    if (mForfeitQuestion.isShown()) {
        mForfeitQuestion.dismiss(); // the game goes on
        return true;
    }
    if (mMessageDialog.isShown()) {
        mMessageDialog.close();
        return true;
    }
    // The versus notices ("Words missed", the wait for the opponent) close; nothing is forfeited.
    if (mVersusDialogs.closeTop())
        return true;
    // The discard question keeps the game; the nothing-saved notice goes on to a new game.
    if (mChoices.dismissDialog())
        return true;
    if (mTipDialog.isShown()) {
        mTipDialog.close();
    } else if (mHelpOverlay.isShown()) {
        mHelpOverlay.hide();
    } else if (mLocker.isOpen()) {
        mLocker.hideLocker(true);
        refreshConsumables();
    } else if (mPaused) {
        onResumeSelected(this); // the pause panel and its rules
    } else {
        return false;
    }
    return true;
}

void GameScene::onBackSelected(Ref* /*sender*/) {
    if (mLeaving)
        return;
    playSound(MusicManager::CLICK);
    nextpeer::TournamentService& service = nextpeer::TournamentService::getInstance();
    // With the tournament's time already out there is nothing to ask: the forfeit is reported at
    // once. This branch does not turn the page itself.
    if (isTournamentRunning() && service.timeLeftInTournament() <= 0) {
        hide(mUi.nextPeerTimer);
        hide(mUi.nextPeerIcon);
        service.reportForfeitForCurrentTournament();
        return;
    }
    // The strike's own end decides what comes next, so leaving has to wait for it.
    if (isStrikeShown())
        return;
    if (isTournamentRunning()) {
        askBeforeForfeiting();
        return;
    }
    leaveLevel();
}

void GameScene::askBeforeForfeiting() {
    // The tournament's clock runs on while the player decides (the dialog takes every touch).
    mForfeitQuestion.ask(this, "LEAVE THE GAME?", "Leaving now forfeits this game: it counts as lost.",
                         "btn_forfeit.png", [this] {
                             // Asked again at the answer, because the level may have begun to
                             // leave while the question was up.
                             if (!mLeaving)
                                 leaveLevel();
                         });
}

// The clock is stopped first so that no tick falls into the save, and the save comes before the
// forfeit and the page turn, while the round is still whole.
void GameScene::leaveLevel() {
    nextpeer::TournamentService& service = nextpeer::TournamentService::getInstance();
    pauseTimer();
    saveLevelInPlay();
    if (isTournamentRunning()) {
        hide(mUi.nextPeerTimer);
        hide(mUi.nextPeerIcon);
        service.reportForfeitForCurrentTournament();
    }
    unhookEvents();
    leaveToMainMenu();
}

void GameScene::leaveFor(Scene* next) {
    // Set before the page turn, as touches and scheduled calls can still arrive while it runs.
    mLeaving = true;
    if (sharedInstance == this)
        sharedInstance = nullptr;
    ScreenLayout::pageTurnTo(next);
}

void GameScene::leaveToMainMenu() {
    mLeaving = true;
    if (sharedInstance == this)
        sharedInstance = nullptr;
    SceneRegistry& registry = SceneRegistry::getInstance();
    // The menu is built through the registry by name, so it can be absent; a null scene is handled
    // below.
    Scene* menu = registry.hasScene("MainMenuScene") ? registry.createScene("MainMenuScene") : nullptr;
    if (!menu) {
        log("The main menu is not available; staying on the play screen");
        // The screen stays, so the flag has to go back: touches, the confirm button and saving are
        // refused while it is set.
        mLeaving = false;
        return;
    }
    ScreenLayout::pageTurnTo(menu);
}

void GameScene::leaveToLevelCleared() {
    mLeaving = true;
    if (sharedInstance == this)
        sharedInstance = nullptr;
    // Built from mLevelResults, so the callers fill in the results before they come here.
    Scene* next = LevelClearedScene::scene(mLevelResults);
    if (!next) {
        log("The level-cleared screen could not be built; returning to the main menu");
        leaveToMainMenu();
        return;
    }
    ScreenLayout::pageTurnTo(next);
}

void GameScene::resumeTimer() {
    if (mRound.timeRemaining() > 0) // a level whose time is out never ticks again
        mClock.start();
}

// Runs on each beat of the round's clock. The time is refreshed first, so the save that follows
// holds the new second; with 0 left refreshTimer() has done its own saving and the condition below
// skips another.
void GameScene::gameTimer(float /*dt*/) {
    if (!mRound.isThirdStrike())
        refreshTimer();
    // The clock reaches the saved game every second: a kill gives back at most that second.
    if (mRound.timeRemaining() > 0 && mBankLoaded && !mLeaving)
        persistGameData();
    showPlayControls();
    refreshLevelLabel();
}

// Advances the clock by one tick and, when that uses up the time, ends the level. With the
// required word found a solo level is won and handed to handleLevelComplete() after 2 seconds;
// without it a strike is given, and the strike leads on. A versus game goes to its results either
// way.
void GameScene::refreshTimer() {
    const bool timeUp = mRound.tick();
    setText(mUi.gameTimer, formatTwoDigits(mRound.timeRemaining()));
    show(mUi.gameTimer);
    if (!timeUp)
        return;
    pauseTimer();
    ScreenLayout::showItem(mUi.confirmButton, false);
    // Needed after the tick, as the button depends on the time left, which is now 0.
    refreshPauseButton();
    // The level's last save and its save as won land together.
    sql::Transaction lastSave = mStore.db().transaction(DatabaseHelper::RESUME_DB);
    if (wasRequiredWordFound()) {
        updateLevelResults();
        if (!isVersus()) {
            saveLevelWon();
            scheduleOnce(&GameScene::handleLevelComplete, LEVEL_COMPLETE_DELAY);
        }
    } else {
        mStrikes.strikeMissedRequiredWord();
        // The level ends after this strike, on the results or (third strike) on game over.
        if (isSoloFreePlay() && mSharedGameData.isInProgress())
            saveLevelWon();
    }
    // Committed before the versus results open, since those may end the game and save again.
    lastSave.commit();
    if (isVersus())
        showResultsDialog();
}

// Copies the live round into the record without saving it. judgeWord() relies on that split: it
// fills the record here and leaves the write to saveConfirmedWord().
void GameScene::fillLevelResults() {
    GameData& record = mSharedGameData;
    record.setTimeRemaining(mRound.timeRemaining());
    record.setUsedWordList(mRound.usedWords());
    record.setBonusWordList(mRound.foundBonusWords());
    record.setWordList(mRound.bankWords());
    mRound.setOpponentScore(mVersus.opponentScore());
    record.setPlayer2Score(std::to_string(mRound.opponentScore()));
}

// Fills and saves at once, for callers that have no larger write to join.
void GameScene::updateLevelResults() {
    fillLevelResults();
    persistGameData();
}

void GameScene::persistGameData() {
    // The third strike's save is the game over's: the finished game and its scores go with it,
    // so a stop under the X still reaches the leaderboards at the next launch.
    if (mRound.isThirdStrike() && !isVersus())
        mStore.saveGameOver(mSharedGameData, mRound.timeRemaining(), mRound.wordsToSave());
    else
        mStore.persist(mSharedGameData, mRound.timeRemaining(), mRound.wordsToSave(),
                       mPowerUps.effectsInForce());
}

void GameScene::saveLevelInPlay() {
    // Until a bank is on the board (the resume panel still waits for a choice) the screen holds
    // none of the saved game's words: writing now would wipe them.
    if (!mBankLoaded) {
        log("No level in play; the saved game stays as it is");
        return;
    }
    persistGameData();
}

void GameScene::saveBeforeQuit() {
    // leaveLevel() saves before mLeaving is set, so a quit during its page turn has nothing to
    // add.
    if (mLeaving || isStrikeShown())
        return;
    saveLevelInPlay();
}

void GameScene::submitLeaderboards() {
    if (!NativeUtils::isSignedIn())
        return;
    NativeUtils::submitScore(LEADERBOARD_SCORE, mSharedGameData.getTotalScoreInt());
    // Submitted as the player sees it: a stored level of 4 counts as 5.
    NativeUtils::submitScore(LEADERBOARD_LEVEL, mSharedGameData.getLevel() + 1);
}

void GameScene::scheduleLevelComplete(float delay) {
    scheduleOnce(&GameScene::handleLevelComplete, delay);
}

void GameScene::handleLevelComplete(float /*dt*/) {
    // More than one path schedules this call, so a pending one is dropped here; the mLeaving test
    // below catches a call that comes after the page turn began.
    unschedule(&GameScene::handleLevelComplete);
    if (mLeaving)
        return;
    showResumeNewScreen(false);
    submitLeaderboards();
    mLevelResults.result = 0;
    leaveToLevelCleared();
}

// Ends the whole game, not just the level. It is reached after the last strike and, in versus play
// without a tournament, straight from the results dialog. A second call finds mLeaving set and
// does nothing.
void GameScene::handleGameOver() {
    if (mLeaving)
        return;
    mLocker.hideLocker(false);
    showResumeNewScreen(false);
    // Cleared before updateLevelResults() saves the record, so the finished game is not offered
    // for resuming.
    mSharedGameData.setInProgress(0);
    if (!isVersus())
        mLevelResults.result = 0;
    updateLevelResults();
    if (isVersus())
        submitLeaderboards();
    else
        ScoreReporter::submitFinishedGames(mStore.db()); // the game saved as finished by the third strike
    unhookEvents();
    // Read after updateLevelResults(), which has just brought the round's opponent score up to
    // date.
    mLevelResults.player2Score = mRound.opponentScore();
    leaveToLevelCleared();
}

// ---------------------------------------------------------------------------------------------
// Letter bank loading

bool GameScene::loadLetterBank(int offset, const std::string& letters) {
    // False for the whole load, so a save that comes in between does not write a half-filled board
    // over the saved game.
    mBankLoaded = false;
    // Takes the rows the store hands over. A call with started set carries the letters and builds
    // the tiles; the word list is replaced on each call.
    auto onRow = [this](const WordDatabase::BankRows& rows, bool started) {
        if (started) {
            mBankLetters = rows.letters;
            mSharedGameData.setLetterBank(mBankLetters);
            populateLetterBank(mBankLetters);
        }
        mRound.setBankWords(rows.words);
        // An unchanged required word is not set again, and an empty one leaves the present word in
        // place.
        if (!rows.requiredWord.empty() && rows.requiredWord != mRound.requiredWord())
            mRound.setRequiredWord(rows.requiredWord);
    };
    // Throws away what an earlier attempt has put in, so words and tiles of two banks cannot mix.
    auto restart = [this] {
        mRound.setBankWords({});
        mRound.setBonusWords({});
        mEntry.letterBank().clear();
    };
    // Success needs both: a load that reports true but leaves no tiles still counts as failed.
    mBankLoaded = mStore.loadBank(offset, letters, onRow, restart) && mEntry.letterBank().getSize() > 0;
    if (!mBankLoaded) {
        mEntry.letterBank().clear();
        return false;
    }
    // Every other word the letters spell is a bonus word; a file without them plays without.
    std::vector<std::string> bonusWords;
    // Needs mBankLetters, so it can only follow a successful load.
    WordDatabase::selectBonusWords(mStore.db(), mBankLetters, bonusWords);
    mRound.setBonusWords(std::move(bonusWords));
    return true;
}

// Fills in a required word when the bank brought none. With one already set it returns at once,
// which is why resuming can call it more than once.
void GameScene::takeFirstWordAsRequired() {
    if (!mRound.requiredWord().empty() || !mBankLoaded)
        return;
    // The found state is passed on, so choosing the word late does not reset it.
    mRound.setRequiredWord(mStore.requiredOrFirst(), mRound.isRequiredWordFound());
}

// ---------------------------------------------------------------------------------------------
// Word entry by touch (the tiles and the word are the entry's)

void GameScene::installTouchListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // onEnter() may run again on the same screen; a listener already registered is not added
    // twice.
    if (mTouchListener && !mTouchListener->isRegistered())
        dispatcher->addEventListenerWithSceneGraphPriority(mTouchListener, this);
    if (mKeyListener && !mKeyListener->isRegistered())
        dispatcher->addEventListenerWithSceneGraphPriority(mKeyListener, this);
    mItems.install();
}

bool GameScene::onTouchBegan(Touch* touch, Event* /*event*/) {
    // The panel's background covers both the pause and the resume choice. Returning false also
    // keeps the rest of this touch, its moves and its end, from coming here.
    if (!touch || mLeaving || isShown(mUi.resumeBG))
        return false;
    return mEntry.touchBegan(*touch);
}

void GameScene::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (touch)
        mEntry.touchEnded(*touch);
}

bool GameScene::isPointInside(const Vec2& point, const Vec2& origin, const Rect& rect,
                              const Vec2& anchor) const {
    return mLayout.isPointInside(point, origin, rect, anchor);
}

// ---------------------------------------------------------------------------------------------
// Judgement, strikes and messages

bool GameScene::isCurseWord() const {
    const std::string word = mEntry.word().getWordString();
    // An exact comparison of the whole word: case counts, and a listed word inside a longer one
    // does not match.
    return std::find(mCurseWords.begin(), mCurseWords.end(), word) != mCurseWords.end();
}

// Judges the spelled word. The flags set while spelling give the verdict; an accepted word is
// scored and any other brings a strike. Both ways end in clearWordAfterConfirm(), so the tiles are
// always sent home.
void GameScene::onConfirmSelected(Ref* /*sender*/) {
    playSound(MusicManager::CLICK);
    if (isStrikeShown() || mLeaving)
        return;
    const PlayRound::Flags flags{mEntry.word().isValid(), mEntry.word().isUsed(),
                                 mEntry.word().isSpecialWord()};
    const PlayRound::Verdict verdict = PlayRound::verdictFor(flags, mEntry.word().size());
    if (verdict == PlayRound::Verdict::ACCEPTED) {
        judgeWord();
    } else {
        PlayMotion::shakeRefusedWord(mEntry.word()); // before its tiles go home
        mStrikes.strikeWord(verdict);
    }
    clearWordAfterConfirm();
}

void GameScene::judgeWord() {
    // Read before refreshScore() rewrites the label, as the count at the end runs from this old
    // number up to the new one.
    const long long scoreShown = Celebration::wholeNumber(mUi.p1Score ? mUi.p1Score->getString() : "");
    const PlayRound::Accepted accepted = mRound.acceptWord(
        mEntry.word().getWordString(), mEntry.word().calculateMultiplier(), isSoloFreePlay(), isVersus());
    // The count includes the new word, so the third word is shown in slot 2, counted from 0.
    showUsedWord(accepted.count);
    if (accepted.count >= 1 && accepted.count <= PlayNodes::NUM_USED_WORD_SLOTS)
        PlayMotion::flyWordToSlot(mUi.wordLabels[accepted.count - 1], mUi.letterBox);
    updateMessage(WORDS_TO_GO);
    // Only remembered here; processBonus() pays it inside the save at the end.
    mAppleBonus = accepted.apples;
    unlockScoreAchievements(accepted.basePoints);
    refreshScore();
    if (accepted.required) {
        playSound(MusicManager::REQUIRED_WORD);
        updateMessage(REQUIRED_WORD);
        // The required-word message stays for 2 seconds before the word count takes its place.
        scheduleOnce(&GameScene::updateWordCount, WORD_ACCEPTED_DELAY);
    } else {
        playSound(MusicManager::ACCEPTED_WORD);
    }
    mEntry.letterBank().setHintCount(0);
    show(mUi.dragLettersMsg);
    const bool levelCleared = accepted.bankCleared;
    if (levelCleared) {
        // Emptied on purpose before updateScore(), which takes its letter count from the word. The
        // word itself has been scored already.
        mEntry.word().removeLetters();
        updateScore(); // with no letters: the level-cleared bonus
    }
    PlayMotion::countScore(mUi.p1Score, scoreShown); // the word's points and any level bonus
    if (levelCleared) {
        if (isVersus()) {
            showWaitingDialog(WAITING_FOR_OPPONENT);
        } else {
            // Stopped at once, or the time could still run out during the 2 seconds and end the
            // level a second time.
            pauseTimer();
            scheduleOnce(&GameScene::handleLevelComplete, LEVEL_COMPLETE_DELAY);
        }
    }
    // The word and its points reach the saved game with its apples (a won level's made durable:
    // it resumes on the next level, where they could no longer be settled), in one step.
    fillLevelResults();
    mStore.saveConfirmedWord(
        mSharedGameData, mRound.timeRemaining(), mRound.wordsToSave(), levelCleared && !isVersus(),
        [this, levelCleared] {
            processBonus(levelCleared);
            if (levelCleared)
                UserDefault::getInstance().flush();
        },
        mPowerUps.effectsInForce());
}

void GameScene::clearWordAfterConfirm() {
    // The colours have to be set while the tiles are still in the word: removeLetters() empties it
    // and leaves the text colour alone.
    mEntry.word().setColor(TileColor::WHITE);
    mEntry.word().setTextColor(TileColor::WHITE);
    mEntry.letterBank().reset();
    mEntry.word().removeLetters();
    hide(mUi.confirmButton);
    refreshPauseButton();
    tint(mUi.lockerSprite, TileColor::WHITE);
    show(mUi.dragLettersMsg);
    mPowerUps.resetHintTile();
    mPowerUps.resetTutorTile();
    mPowerUps.resetShuffleTile();
}

void GameScene::updateMessage(InfoMessage message) {
    // The message shown is remembered by its id, and the round supplies the words for it.
    setInfoMessageID(message);
    setText(mUi.helpMessage, mRound.messageText(message));
    show(mUi.helpMessage);
}

// ---------------------------------------------------------------------------------------------
// Scoring, bonuses and the used-words bank

void GameScene::storeUsedWord(const std::string& word) {
    // Puts back a word from the saved level. It is stored and shown, but this method neither
    // scores it nor pays apples; judgeWord() does that when a word is first confirmed.
    mRound.storeUsedWord(word);
    showUsedWord(mRound.foundWords().size());
}

void GameScene::updateScore() {
    const int letters = mEntry.word().size();
    const int apples = PlayRound::applesForLength(letters);
    // A negative answer means that this length sets no apple count, and the number already in
    // mAppleBonus stands.
    if (apples >= 0)
        mAppleBonus = apples;
    mRound.scoreWord(letters, mEntry.word().calculateMultiplier());
    unlockScoreAchievements(PlayRound::basePointsFor(letters));
    refreshScore();
}

// Judges both the points of this word and the running total, so callers refresh the total first.
void GameScene::unlockScoreAchievements(int basePoints) {
    if (!NativeUtils::isSignedIn())
        return;
    for (GamesCatalog::Achievement achievement :
         PlayRound::scoreAchievements(basePoints, mSharedGameData.getTotalScoreInt()))
        NativeUtils::unlockAchievement(GamesCatalog::id(achievement));
}

void GameScene::refreshScore() {
    setText(mUi.p1Score, mSharedGameData.getTotalScore());
    if (isVersus())
        updatePlayerScore();
}

// Pays first and animates after, so a flight that is cut short or cannot start costs the player
// nothing.
void GameScene::processBonus(bool levelCleared) {
    if (mAppleBonus > 0) {
        payAppleBonus();
        mBonus.flyApples(mAppleBonus, mRound.foundWords().size());
    }
    if (levelCleared) {
        mBonus.riseLevelBonus();
        const Size visible = Director::getInstance()->getVisibleSize();
        // Centred where the rising "+5000" ends: at a visible height of 1000 that is 600 above the
        // visible origin.
        PlayMotion::burstForLevelBonus(
            this,
            Director::getInstance()->getVisibleOrigin() +
                Vec2(visible.width / 2, visible.height * BonusFlights::LEVEL_BONUS_HEIGHT),
            CONFETTI_Z, static_cast<unsigned>(mSharedGameData.getLevel()) + 1u);
    }
    // Back to 0, so the same apples are not paid again with the next word.
    mAppleBonus = 0;
}

void GameScene::payAppleBonus() {
    // The inventory and the level's count go up by the same amount; settleLevelApples() relies on
    // that when the level is resumed.
    mConsumables.incrementApples(Consumables::FREE, mAppleBonus);
    mStore.levelApples().add(mAppleBonus); // flushed with the inventory
    refreshConsumables();
}

// Brings the inventory in line with the saved words after a resume. The apples those words are
// worth are compared with what was counted for this bank, and the difference is paid out or taken
// back.
void GameScene::settleLevelApples() {
    const int paidBySavedWords =
        LevelApples::forWords(mRound.usedWords(), mRound.requiredWord(), mSharedGameData.getMode());
    const int owed = mStore.levelApples().settle(mBankLetters, paidBySavedWords);
    // With -5 owed and 3 apples held, min(5, 3) takes 3 and leaves 0.
    if (owed < 0) // never below what the player holds
        mConsumables.decrementApples(Consumables::FREE,
                                     std::min(-owed, std::max(0, mConsumables.getApples(Consumables::FREE))));
    else
        mConsumables.incrementApples(Consumables::FREE, owed);
    refreshConsumables();
}

// ---------------------------------------------------------------------------------------------
// The screen's parts: power-ups, locker, dialogs, help and rules

void GameScene::attachParts() {
    mPowerUps.attach(CARRIER_Z, BOOK_Z);
    // onEnter() has looked the manager up before this call, so the power-ups get the one in use.
    mPowerUps.setAnimationManager(mAnimationManager);
    mLocker.attach(LOCK_Z);
    mHelpOverlay.bind();
    mRules.attach(this, RULES_Z);
    mChoices.attach(); // the pause and resume panel
    // Pairs with onDialogShown() in showLockerDialog(), so the locker learns of both ends of a
    // dialog.
    mMessageDialog.setOnClosed([this] { mLocker.onDialogClosed(); });
}

// Updates both pairs of labels, and also writes the inventory to disk: payAppleBonus() and
// settleLevelApples() count on that write.
void GameScene::refreshConsumables() {
    const std::string apples = std::to_string(mConsumables.getApples(Consumables::ALL));
    const std::string stars = std::to_string(mConsumables.getStars(Consumables::ALL));
    setText(mUi.aLabel, apples);
    setText(mUi.appleLabel, apples);
    setText(mUi.sLabel, stars);
    setText(mUi.starLabel, stars);
    mConsumables.writeToDisk();
}

void GameScene::clearWord() {
    mEntry.word().removeLetters();
    positionLetters();
    show(mUi.dragLettersMsg);
}

void GameScene::setTouchEnabled(bool enabled) {
    if (mTouchListener)
        mTouchListener->setEnabled(enabled);
}

bool GameScene::isTimedTournament() const {
    // A tournament the game itself ends has no clock to keep running.
    return isVersus() && !(sStartData && sStartData->tournamentIsGameControlled);
}

void GameScene::showLockerDialog(const std::string& text, const std::string& image) {
    // A second message while one is up is dropped, which also keeps the locker from being told of
    // two openings and one closing.
    if (mMessageDialog.isShown())
        return;
    mLocker.onDialogShown();
    mMessageDialog.show(text, image);
}

void GameScene::showResultsDialog() {
    // Shown before handleGameOver(), which leaves the screen.
    mVersusDialogs.showResultsDialog();
    // Without a tournament nothing else ends the game; it ends here as a solo game would.
    if (isVersus() && !isTournamentRunning())
        handleGameOver();
}
