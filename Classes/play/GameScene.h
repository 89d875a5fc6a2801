#pragma once

#include "dialogs/ConfirmDialog.h"
#include "dialogs/HelpOverlay.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/RulesPages.h"
#include "dialogs/SavedGameDialog.h"
#include "dialogs/TipDialog.h"
#include "model/Consumables.h"
#include "model/GameData.h"
#include "model/Letter.h"
#include "model/LetterBank.h"
#include "model/PlayRound.h"
#include "model/UsedWord.h"
#include "model/Word.h"
#include "play/BonusFlights.h"
#include "play/GameSceneLoader.h"
#include "play/ItemTouches.h"
#include "play/KeyboardPlay.h"
#include "play/LevelClock.h"
#include "play/LevelStore.h"
#include "play/PlayLayout.h"
#include "play/PlayNodes.h"
#include "play/PlayScreenHost.h"
#include "play/ResumeChoices.h"
#include "play/StrikeFlow.h"
#include "play/VersusPlay.h"
#include "play/WordEntry.h"
#include "powerups/Locker.h"
#include "powerups/PowerUps.h"
#include "store/DatabaseHelper.h"
#include "store/LevelApples.h"
#include "store/WordDatabase.h"
#include "versus/VersusDialogs.h"
#include "versus/VersusRound.h"

#include "engine/AnimationManager.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Layer.h"
#include "engine/LayoutOwner.h"

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Label;
class MenuItem;
class Node;
class Scene;
class Sprite;
class Touch;
} // namespace engine

namespace nextpeer {
class TournamentStartData;
}

class CustomSprite;

// The play screen: one level of word finding against the clock, from its start (or the resumption
// of a saved game) to level complete or game over.
class GameScene : public engine::Layer,
                  public engine::MemberVariableAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoaderListener,
                  public engine::AnimationManagerDelegate,
                  public PlayScreenHost {
public:
    using InfoMessage = PlayRound::InfoMessage;
    using enum PlayRound::InfoMessage;
    using Segments = Locker::Segments;

    static constexpr int NUM_TILES = 7;
    static constexpr int NO_TILE = NUM_TILES;
    static constexpr int NUM_USED_WORD_SLOTS = 18;
    static constexpr int SOLO_TIME_LIMIT = PlayRound::SOLO_TIME_LIMIT;
    static constexpr int VERSUS_TIME_LIMIT = PlayRound::VERSUS_TIME_LIMIT;
    static constexpr int LEVEL_CLEARED_BONUS = PlayRound::LEVEL_CLEARED_BONUS;
    static constexpr const std::array<const char*, NUM_INFO_MESSAGES>& INFO_MESSAGE_TEXTS =
        PlayRound::INFO_MESSAGE_TEXTS;

    // How the player came: PLAY (start, next level) or RESUME (the main menu's resume choice,
    // which says so when nothing is saved).
    enum class Entry { PLAY, RESUME };

    // Builds the screen from its layout inside a new scene; the record may be absent (solo play).
    static engine::Scene* scene(nextpeer::TournamentStartData* startData = nullptr,
                                Entry entry = Entry::PLAY);
    static GameScene* create();
    // Pictures the screen shows that its layout file does not name (made in code), so the menu
    // can have them decoded ahead with the layout's.
    static std::vector<std::string> picturesNamedInCode();
    static GameScene* sharedScene() { return sharedInstance; }
    // Makes the screen reachable by name ("GameScene") and adds the automation command "spell".
    static void registerScreen() { GameSceneLoader::registerScreen(); }

    GameScene();
    const char* getClassName() const override { return "GameScene"; }

    // --- engine entry points
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // --- layout binding and scaling
    bool onAssignCCBMemberVariable(engine::Ref* /*target*/, const char* memberVariableName,
                                   engine::Node* node) override {
        return mLayout.assign(memberVariableName, node);
    }
    bool onAssignCCBCustomProperty(engine::Ref* target, const char* name,
                                   const engine::LayoutValue& value) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                        const char* selectorName) override;
    engine::Control::Handler onResolveCCBCCControlSelector(engine::Ref* target,
                                                           const char* selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const char* name) override {
        mPowerUps.getTimelines().completedAnimationSequenceNamed(name);
    }
    void resizeFonts();
    void resizeImages() {
        mLayout.resizeImages(this);
        if (!isVersus())
            mLayout.placeWalletInHeader(this);
    }
    void scaleTextToBox(const engine::Size& box, engine::Label* label, float startScale) {
        PlayLayout::scaleTextToBox(box, label, startScale);
    }

    // --- round lifecycle
    void initialize();
    void startNewGame(int offset);
    void resumeFromLevelCleared();
    void showResumeNewScreen(bool show) { mChoices.show(show); }
    void onNewGameSelected(engine::Ref* /*sender*/) { mChoices.newGame(); }
    void onContinueSelected(engine::Ref* /*sender*/) { mChoices.continueGame(); }
    void onResumeSelected(engine::Ref* sender);
    void onPauseSelected(engine::Ref* sender);
    // MAIN MENU and the back key: leaves the level; in a running tournament (leaving forfeits it)
    // only once the player confirms.
    void onBackSelected(engine::Ref* sender);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // The topmost panel over the level (a message, the tip, the help, the locker, the pause panel)
    // closes; false when none is open.
    bool closeTopPanel();
    void setTimeLimit(int seconds);
    void gameTimer(float dt);
    void refreshTimer();
    void pauseTimer() { mClock.stop(); }
    void resumeTimer();
    void pauseBonusTimer() { mPowerUps.getBell().pause(); }
    void resumeBonusTimer() { mPowerUps.getBell().resume(); }
    void updateLevelResults();
    // The level's state into the game record (time, words, the opponent's score), unsaved.
    void fillLevelResults();
    void handleLevelComplete(float dt);
    void scheduleLevelComplete(float delay);
    void handleGameOver();
    void persistGameData();
    // Saves the level being played, if any (leaving for the main menu).
    void saveLevelInPlay();
    void saveLevelWon() { mStore.saveLevelWon(mSharedGameData); }
    // The program is being closed (window closed, stop signal): keep the level in play, unless
    // a strike is showing (it was saved when it was given).
    void saveBeforeQuit();

    // --- letter bank
    void populateLetterBank(const std::string& letters) { mEntry.populate(letters); }

    // --- word entry by touch
    void createLetterBank() { mEntry.createTiles(); }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) { mEntry.touchCancelled(touch); }
    void processLetterTouch() { mEntry.processLetterTouch(); }
    void positionLetters() { mEntry.positionLetters(); }
    void hideLetters() { mEntry.showLetters(false); }
    void showLetters() { mEntry.showLetters(true); }
    bool isPointInside(const engine::Vec2& point, const engine::Vec2& origin, const engine::Rect& rect,
                       const engine::Vec2& anchor) const;

    // --- judgement, strikes and messages
    void onConfirmSelected(engine::Ref* sender);
    bool isValidWord() const { return mRound.isAcceptedWord(mEntry.word().getWordString()); }
    bool isUsedWord() const { return mRound.isUsedWord(mEntry.word().getWordString()); }
    bool isSpecialWord() const { return mRound.isRequiredWord(mEntry.word().getWordString()); }
    bool wasRequiredWordFound() const { return mRound.wasRequiredWordFound(); }
    bool isCurseWord() const;
    void addStrike(float seconds) { mStrikes.add(seconds); }
    void refreshStrikes() { mStrikes.refreshMarks(); }
    void strikeTimer(float /*dt*/) { mStrikes.end(); }
    void removeStrike() override { mStrikes.remove(); }
    void setInfoMessageID(InfoMessage message) { mInfoMessage = message; }
    InfoMessage getInfoMessageID() const { return mInfoMessage; }
    const char* getInfoMessage() const { return PlayRound::infoText(mInfoMessage); }
    void updateMessage(InfoMessage message);
    void updateWordCount(float /*dt*/) { updateMessage(WORDS_TO_GO); }

    // --- scoring, bonuses and the used-words bank
    void storeUsedWord(const std::string& word);
    // Scores the word being spelled (an empty word: the level-cleared bonus).
    void updateScore();
    void refreshScore();
    void processBonus(bool levelCleared);
    void createUsedWordBank() { mEntry.bindUsedWordSlots(); }
    void resetUsedWordBank() { mEntry.clearUsedWords(); }

    // --- power-ups, locker, dialogs, help and rules (each part in its own class)
    bool isHallPassEnabled() const { return mPowerUps.getHallPass().isHallPassEnabled(); }
    void runHallPassAnimation() { mPowerUps.getHallPass().runHallPassAnimation(); }
    void refreshSupplies() { mPowerUps.refreshSupplies(); }
    void refreshConsumables() override;
    void onLockerSelected(engine::Ref* /*sender*/) { mLocker.onLockerSelected(); }
    void showLockerDialog(const std::string& text, const std::string& image) override;
    void showHintDialog() { mTipDialog.show(); }
    void showRules() { mRules.show(); }
    void hideRules() { mRules.hide(); }
    void showResultsDialog();
    void showWaitingDialog(const char* text) { mVersusDialogs.showWaitingDialog(text ? text : ""); }
    PowerUps& getPowerUps() { return mPowerUps; }
    Locker& getLocker() { return mLocker; }
    MessageDialog& getMessageDialog() { return mMessageDialog; }
    TipDialog& getTipDialog() { return mTipDialog; }
    HelpOverlay& getHelpOverlay() { return mHelpOverlay; }
    RulesPages& getRules() { return mRules; }
    VersusDialogs& getVersusDialogs() { return mVersusDialogs; }
    ConfirmDialog& getForfeitQuestion() { return mForfeitQuestion; }
    static constexpr ConfirmDialog::Names FORFEIT_QUESTION{"forfeitDialog", "forfeitKeep", "forfeitConfirm"};

    // --- what the parts see of the screen
    engine::Node* screenNode() override { return this; }
    engine::Node* layoutNode(const std::string& name) const override { return getBoundNode(name); }
    int displayClass() const override { return fontScaleClass(); }
    int timeRemaining() const override { return mRound.timeRemaining(); }
    void pauseLevelTimer() override { pauseTimer(); }
    void resumeLevelTimer() override { resumeTimer(); }
    bool isVersus() const override { return mSharedGameData.getMode() == GameData::VERSUS_MODE; }
    bool isTimedTournament() const override;
    bool isStrikeShown() const override { return mStrikes.isShown(); }
    void endForgivenStrike() override { mStrikes.endForgiven(); }
    void saveLevel() override {
        if (!mLeaving)
            saveLevelInPlay();
    }
    void showLevelMessage() override { updateMessage(WORDS_TO_GO); }
    void showLockerMessage() override { updateMessage(YOUR_LOCKER); }
    LetterBank& letterBank() override { return mEntry.letterBank(); }
    const Word& word() const override { return mEntry.word(); }
    void clearWord() override;
    const std::vector<std::string>& bankWords() const override { return mRound.bankWords(); }
    const std::vector<std::string>& usedWords() const override { return mRound.usedWords(); }
    const std::string& requiredWord() const override { return mRound.requiredWord(); }
    bool isRequiredWordFound() const override { return mRound.isRequiredWordFound(); }
    void rebuildLetterBank(const std::string& letters) override { populateLetterBank(letters); }
    void showLetters(bool shown) override { mEntry.showLetters(shown); }
    // Shown exactly when pausing does something.
    void refreshPauseButton() override;
    Consumables& consumables() override { return mConsumables; }
    bool isDialogOpen() const override { return mDialogOpen; }
    void setDialogOpen(bool open) override { mDialogOpen = open; }
    void setTouchEnabled(bool enabled) override;
    bool isLockerOpen() const override { return mLocker.isOpen(); }
    bool isHelpShown() const override { return mHelpOverlay.isShown(); }

    // --- versus play (the steps are VersusPlay's)
    void registerForEvents() { mVersus.registerForEvents(); }
    void unhookEvents() { mVersus.unhookEvents(); }
    void updatePlayerScore() { mVersus.sendScore(mSharedGameData.getTotalScoreInt()); }
    void updatePlayerStrikes() { mVersus.sendStrikes(mSharedGameData.getNumStrikes()); }
    void hidePlayerTwo() { mVersus.hidePlayerTwo(); }
    bool isTournamentRunning() const { return mVersus.isTournamentRunning(); }
    int tournamentTimeLeftForRound() const { return mVersus.timeLeftForRound(); }
    VersusRound* getVersusRound() const { return mVersus.versusRound(); }
    // Leaving the screen for next (a page turn); the screen is no longer the shared one.
    void leaveFor(engine::Scene* next);
    bool isLeaving() const { return mLeaving; }
    void setResultKind(int result) { mLevelResults.result = result; }
    // The pause button (unless a word or the locker is up) and the main-menu button.
    void showPlayControls();
    bool isSoloFreePlay() const { return mSharedGameData.getMode() == GameData::FREE_PLAY_MODE; }

    // --- state read by tests and the automation driver
    int getTimeRemaining() const { return mRound.timeRemaining(); }
    int getTimeLimit() const { return mRound.timeLimit(); }
    const PlayRound& getRound() const { return mRound; }
    bool isPaused() const { return mPaused; }
    void setPaused(bool paused) { mPaused = paused; }
    bool isBankLoaded() const { return mBankLoaded; }
    const std::vector<std::string>& getBankWords() const { return mRound.bankWords(); }
    const std::vector<std::string>& getUsedWords() const { return mRound.usedWords(); }
    const std::string& getRequiredWord() const { return mRound.requiredWord(); }
    const std::string& getBankLetters() const { return mBankLetters; }
    int getAppleBonus() const { return mAppleBonus; }
    const Word& getWord() const { return mEntry.word(); }
    const LetterBank& getLetterBank() const { return mEntry.letterBank(); }
    Letter* getTile(int index) const { return mEntry.tile(index); }
    const Consumables& getConsumables() const { return mConsumables; }
    const GameData::GameResults& getLevelResults() const { return mLevelResults; }
    engine::Node* getBoundNode(const std::string& name) const { return mLayout.node(name); }
    engine::Sprite* getAppleBonusImage() const { return mBonus.appleImage(); }
    engine::Label* getLevelBonusLabel() const { return mBonus.levelBonusLabel(); }
    // Spells word by touching visible tiles in order; "" on success, else why it could not.
    std::string spellByTouch(const std::string& word) { return mEntry.spellByTouch(word); }

protected:
    ~GameScene() override;

private:
    static GameScene* sharedInstance;
    static engine::RefPtr<nextpeer::TournamentStartData> sStartData;
    static Entry sEntry;

    void attachParts();
    void installTouchListeners();
    void loadConsumables();
    void readSavedGame();
    // Runs a bank query, retrying once when it gives no tiles; false when no bank came.
    bool loadLetterBank(int offset, const std::string& letters);
    void takeFirstWordAsRequired();
    void readTimesUsed() { mStore.readTimesUsed(mBankLetters, mSharedGameData); }
    void showNoBankMessage();
    void startLevelTimer();
    void resetRoundState();
    void judgeWord();
    void clearWordAfterConfirm();
    void payAppleBonus();
    // Shows the count-th word found in its slot of the used-words box.
    void showUsedWord(size_t count) { mEntry.showUsedWord(count); }
    // Restores the saved level (false when its bank could not be loaded).
    bool resumeSavedLevel();
    // The tiles and the used words, hidden under the pause panel.
    void showBoard(bool shown) override { mEntry.showBoard(shown); }
    void refreshLevelLabel();
    // A resumed level: the inventory is settled against what its saved words paid.
    void settleLevelApples();
    void leaveToLevelCleared();
    // Saves the level and goes to the main menu (forfeiting a running tournament).
    void leaveLevel();
    void askBeforeForfeiting();
    void leaveToMainMenu();
    void submitLeaderboards();
    void unlockScoreAchievements(int basePoints);
    int fontScaleClass() const { return PlayLayout::fontScaleClass(); }

    KeyboardPlay mKeyboardPlay{*this};

    // Round: the rules of the level; the screen shows what they decide.
    PlayRound mRound{mSharedGameData};
    std::string mTimeLimitText = "61";
    bool mPaused = false;
    bool mDialogOpen = false;
    bool mInitializedThisEntry = false;
    bool mLeaving = false;
    GameData::GameResults mLevelResults;
    LevelStore mStore; // the word database and the saved game
    Consumables mConsumables;
    LevelClock mClock;
    std::vector<std::string> mCurseWords;
    engine::AnimationManager* mAnimationManager = nullptr; // lives on the layout's root

    // Bank
    std::string mBankLetters;
    bool mBankLoaded = false;

    // Tiles and words
    int mAppleBonus = 0;
    InfoMessage mInfoMessage = NO_MESSAGE;

    // Nodes made by the screen itself
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    engine::RefPtr<engine::EventListenerKeyboard> mKeyListener;

    PlayNodes mUi; // bound from the layout (owned by the scene graph)
    PlayLayout mLayout{mUi};
    WordEntry mEntry{*this, mUi, mRound}; // the tiles, the word being spelled, touches on them
    BonusFlights mBonus{mUi};

    // The screen's parts; each keeps a reference to the screen as its host.
    PowerUps mPowerUps{*this};
    Locker mLocker{*this, mPowerUps};
    MessageDialog mMessageDialog{*this};
    TipDialog mTipDialog{*this};
    HelpOverlay mHelpOverlay{*this, mPowerUps.getBell()};
    RulesPages mRules;
    VersusDialogs mVersusDialogs{*this};
    VersusPlay mVersus{*this, mUi, mRound};
    ItemTouches mItems{*this, mUi};
    StrikeFlow mStrikes{*this, mUi, mRound};
    ResumeChoices mChoices{*this, mUi};
    ConfirmDialog mForfeitQuestion{FORFEIT_QUESTION};
};
