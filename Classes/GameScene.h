/*
 * Declares a layer that also serves as its layout's variable assigner, selector resolver, loader
 * listener and animation delegate, so nodes, button handlers and animation events all arrive at
 * one object. Round state, the loaded letter bank, the tiles and the database helper are plain
 * members that touch handlers, timers and row callbacks share. Nodes the screen makes itself are
 * mostly held by RefPtr, while nodes bound from the layout are raw pointers that start as null.
 * Inline getters expose much of that state without changing it.
 */
#pragma once

#include "Consumables.h"
#include "DatabaseHelper.h"
#include "GameData.h"
#include "KeyboardPlay.h"
#include "Letter.h"
#include "LetterBank.h"
#include "LevelApples.h"
#include "LevelClock.h"
#include "SavedGameDialog.h"
#include "UsedWord.h"
#include "Word.h"
#include "WordDatabase.h"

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
// Declarations are enough here because the header uses these types only through pointers or
// RefPtr; a source file that calls into them needs the full headers.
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
                  public engine::AnimationManagerDelegate {
public:
    // NUM_INFO_MESSAGES sizes INFO_MESSAGE_TEXTS, giving one slot for each value from 0 to 8. A
    // new message needs a value below the count, the count raised, and a text at the same
    // position; an initialiser that is too short leaves null pointers at the end.
    enum InfoMessage {
        INVALID_WORD = 0,
        ALREADY_USED = 1,
        DONT_SWEAR = 2,
        GAME_OVER = 3,
        WORDS_TO_GO = 4,
        REQUIRED_WORD = 5,
        YOU_MISSED = 6,
        YOUR_LOCKER = 7,
        NO_MESSAGE = 8,
        NUM_INFO_MESSAGES = 9
    };
    // Dial segments of the locker's combination lock; NONE offers nothing.
    enum Segments {
        // The segments run from 0 to 6 and NONE is fixed at 7. Adding one after SEGMENT_6 without
        // moving NONE would give two names the same value.
        SEGMENT_0 = 0,
        SEGMENT_1,
        SEGMENT_2,
        SEGMENT_3,
        SEGMENT_4,
        SEGMENT_5,
        SEGMENT_6,
        NONE = 7
    };

    // Sizes mTiles and the seven arrays of bound tile nodes, so valid tile indexes are 0 to 6.
    static constexpr int NUM_TILES = 7;
    // Equals 7, one past the last valid index, so an index that may hold it must be tested before
    // it is used on a tile array.
    static constexpr int NO_TILE = NUM_TILES;
    // Sizes both mUsedWordSlots and mWordLabels, which therefore have to change together.
    static constexpr int NUM_USED_WORD_SLOTS = 18;
    // The default of mTimeLimitText spells out the same number, so a change here must be made
    // there as well.
    static constexpr int SOLO_TIME_LIMIT = 61;
    static constexpr int VERSUS_TIME_LIMIT = 121;
    static constexpr int STRIKE_SECONDS = 2;
    static constexpr int MISSED_REQUIRED_STRIKE_SECONDS = 4;
    static constexpr int LEVEL_CLEARED_BONUS = 5000;
    // Only declared here; its texts are supplied by the one definition in a source file, in the
    // order of InfoMessage.
    static const std::array<const char*, NUM_INFO_MESSAGES> INFO_MESSAGE_TEXTS;

    // How the player came: PLAY (start, next level) or RESUME (the main menu's resume choice,
    // which says so when nothing is saved).
    enum class Entry { PLAY, RESUME };

    // Builds the screen from its layout inside a new scene; the record may be absent (solo play).
    static engine::Scene* scene(nextpeer::TournamentStartData* startData = nullptr,
                                Entry entry = Entry::PLAY);
    static GameScene* create();
    // Hands back the static pointer as it stands: no screen is created and no reference is taken,
    // so the result must not be kept beyond the screen's life.
    static GameScene* sharedScene() { return sharedInstance; }
    // Makes the screen reachable by name ("GameScene") and adds the automation command "spell".
    static void registerScreen();

    GameScene();
    const char* getClassName() const override { return "GameScene"; }

    // --- engine entry points
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // --- layout binding and scaling
    bool onAssignCCBMemberVariable(engine::Ref* target, const char* memberVariableName,
                                   engine::Node* node) override;
    bool onAssignCCBCustomProperty(engine::Ref* target, const char* name,
                                   const engine::LayoutValue& value) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                        const char* selectorName) override;
    engine::Control::Handler onResolveCCBCCControlSelector(engine::Ref* target,
                                                           const char* selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void completedAnimationSequenceNamed(const char* name) override;
    void resizeFonts();
    void resizeImages();
    void scaleTextToBox(const engine::Size& box, engine::Label* label, float startScale);

    // --- round lifecycle
    void initialize();
    void startNewGame(int offset);
    void resumeFromLevelCleared();
    void showResumeNewScreen(bool show);
    void onNewGameSelected(engine::Ref* sender);
    void onContinueSelected(engine::Ref* sender);
    void onResumeSelected(engine::Ref* sender);
    void onPauseSelected(engine::Ref* sender);
    void onBackSelected(engine::Ref* sender);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void setTimeLimit(int seconds);
    // Elapsed time comes as a float while mTimeRemaining is an int, so that field cannot carry
    // fractions: 2.9 stored in it becomes 2.
    void gameTimer(float dt);
    void refreshTimer();
    void pauseTimer();
    void resumeTimer();
    void pauseBonusTimer();
    void resumeBonusTimer();
    void updateLevelResults();
    void handleLevelComplete(float dt);
    void handleGameOver();
    void persistGameData();
    // Saves the level being played, if any (leaving for the main menu).
    void saveLevelInPlay();
    void saveLevelWon();
    // The program is being closed (window closed, stop signal): keep the level in play, unless
    // a strike is showing (it was saved when it was given).
    void saveBeforeQuit();

    // --- letter bank loading (row callbacks of the word and resume databases)
    int dbCallbackLetterBank(int columns, char** values, char** names);
    // Has the shape in which executeDBStatement() calls a row handler, as do the other row
    // callbacks here. Returning anything but 0 ends the query with SQLITE_ABORT, and the text in
    // values has to be copied before returning.
    int dbCallbackTimesUsed(int columns, char** values, char** names);
    int dbCallbackResume(int columns, char** values, char** names);
    int dbCallbackUsedWords(int columns, char** values, char** names);
    void populateLetterBank(const std::string& letters);

    // --- word entry by touch
    void createLetterBank();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void processLetterTouch();
    void positionLetters();
    void moveToPositionInLetterBox(Letter* tile, float fraction);
    void hideLetters();
    void showLetters();
    bool isPointInside(const engine::Vec2& point, const engine::Vec2& origin, const engine::Rect& rect,
                       const engine::Vec2& anchor) const;

    // --- judgement, strikes and messages
    void onConfirmSelected(engine::Ref* sender);
    // This and the four tests after it are const, so asking them cannot alter the word, the bank
    // or the list of used words held by the screen.
    bool isValidWord() const;
    bool isUsedWord() const;
    bool isSpecialWord() const;
    bool wasRequiredWordFound() const;
    bool isCurseWord() const;
    void addStrike(float seconds);
    void refreshStrikes();
    void strikeTimer(float dt);
    void removeStrike();
    // Only stores the id; this call by itself puts no text on the screen.
    void setInfoMessageID(InfoMessage message) { mInfoMessage = message; }
    InfoMessage getInfoMessageID() const { return mInfoMessage; }
    const char* getInfoMessage() const;
    void updateMessage(InfoMessage message);
    void updateWordCount(float dt);

    // --- scoring, bonuses and the used-words bank
    void storeUsedWord(const std::string& word);
    void updateScore();
    void refreshScore();
    void processBonus(bool levelCleared);
    void hideAppleBonus();
    void hideLevelBonus();
    void createUsedWordBank();
    void resetUsedWordBank();

    // --- power-ups
    bool useHint();
    bool useTutor();
    bool shuffle();
    bool eraser();
    bool useSchoolBus();
    bool useHallPass();
    bool basicHint();
    bool requiredWordHint();
    void performShuffle();
    void freezeTimer(float interval);
    void freezeTimerCallback(float dt);
    void animationFinished();
    // Sets the flag alone: it starts no animation and leaves mConsumables untouched.
    void setHallPass(bool enabled) { mHallPass = enabled; }
    bool isHallPassEnabled() const { return mHallPass; }
    void runHallPassAnimation();
    void refreshSupplies();
    void refreshConsumables();
    void highlightItem(bool on, Consumables::Item item);
    void highlightTimer(float dt);
    void resetHintTile();
    void resetTutorTile();
    void resetShuffleTile();

    // --- locker
    void onLockerSelected(engine::Ref* sender);
    void showLocker();
    void hideLocker(bool resume);
    void flashLocker(bool on);
    void showLockerDialog(const char* text, const char* image);

    // --- in-game dialogs, tips and rules
    void readHintDialogDataFromFlash();
    void persistHintDialogDataToFlash();
    void showHintDialog();
    void showRules();
    void hideRules();
    void showHelpOverlay();
    void hideHelpOverlay();
    void showResultsDialog();
    void showWaitingDialog(const char* text);

    // --- versus play
    void startTournament();
    void registerForEvents();
    void unhookEvents();
    void updatePlayerScore();
    void updatePlayerStrikes();
    void hidePlayerTwo();
    void nextPeerTimer(float dt);
    bool isTournamentRunning() const;
    int tournamentTimeLeftForRound() const;

    // --- state read by tests and the automation driver
    int getTimeRemaining() const { return mTimeRemaining; }
    int getTimeLimit() const { return mTimeLimit; }
    bool isPaused() const { return mPaused; }
    // Changes only the flag. It does not go through pauseTimer() or resumeTimer() and leaves
    // mClock alone, so it is no replacement for them.
    void setPaused(bool paused) { mPaused = paused; }
    bool isBankLoaded() const { return mBankLoaded; }
    // This and the other getters that return references give access to the live members; a caller
    // that needs the words after the bank changes must take a copy.
    const std::vector<std::string>& getBankWords() const { return mBankWords; }
    const std::vector<std::string>& getUsedWords() const { return mUsedWords; }
    const std::string& getRequiredWord() const { return mRequiredWord; }
    const std::string& getBankLetters() const { return mBankLetters; }
    // Returns the stored flag, whereas wasRequiredWordFound() is a separate test.
    bool isRequiredWordFound() const { return mRequiredWordFound; }
    int getAppleBonus() const { return mAppleBonus; }
    const Word& getWord() const { return mWord; }
    const LetterBank& getLetterBank() const { return mLetterBank; }
    // The tiles are owned by the unique_ptrs in mTiles, so the caller must not delete what it
    // gets.
    Letter* getTile(int index) const;
    const Consumables& getConsumables() const { return mConsumables; }
    const GameData::GameResults& getLevelResults() const { return mLevelResults; }
    engine::Node* getBoundNode(const std::string& name) const;
    // Lends the pointer without giving up the screen's reference; it is null as long as the image
    // has not been made.
    engine::Sprite* getAppleBonusImage() const { return mAppleBonusImage.get(); }
    engine::Label* getLevelBonusLabel() const { return mLevelBonusLabel.get(); }
    // Spells word by touching visible tiles in order; "" on success, else why it could not.
    std::string spellByTouch(const std::string& word);

protected:
    // Protected, so outside code can neither delete a screen directly nor place one on the stack.
    ~GameScene() override;

private:
    // Only declared here, although mBindings is a vector of it. That is allowed as long as the
    // type is complete wherever the vector's members are used, so the constructor and destructor
    // must stay in a source file that defines Binding and not be made inline.
    struct Binding;
    // A raw pointer that does not keep the screen alive, so it must not be used once the screen is
    // destroyed.
    static GameScene* sharedInstance;
    // Static, so the record is shared by all instances and outlives each of them; a value left
    // here is seen by the next screen unless it is replaced. The RefPtr keeps the record alive
    // meanwhile.
    static engine::RefPtr<nextpeer::TournamentStartData> sStartData;
    // Also carries over from one screen to the next, so it has to be set afresh for each way in.
    static Entry sEntry;

    void buildBindingTable();
    void createBonusNodes();
    void installTouchListeners();
    void installItemListener(engine::Node* node);
    bool onItemTouchBegan(engine::Touch* touch, engine::Event* event);
    void onItemTouchEnded(engine::Touch* touch, engine::Event* event);
    void handleItemTouch(engine::Node* node);
    void handlePowerUpTouch(engine::Node* node);
    bool powerUpsAllowed() const;
    void loadConsumables();
    void openDatabases();
    void closeDatabases();
    void readSavedGame();
    // Runs a bank query, retrying once when it gives no tiles; false when no bank came.
    bool loadLetterBank(int offset, const std::string& letters);
    bool runBankQuery(int offset, const std::string& letters);
    void beginBankLoad();
    void takeFirstWordAsRequired();
    void readTimesUsed();
    void showNoBankMessage();
    void startLevelTimer();
    void resetRoundState();
    void judgeWord();
    void clearWordAfterConfirm();
    void seedFromUsedWord(int slot);
    void payAppleBonus();
    // Restores the saved level (false when its bank could not be loaded).
    bool resumeSavedLevel();
    // The pause button (unless a word or the locker is up) and the main-menu button.
    void showPlayControls();
    void refreshPauseButton();
    // The tiles and the used words, hidden under the pause panel.
    void showBoard(bool shown);
    void refreshLevelLabel();
    // The resume panel's choices that throw the saved game away ask first.
    void askBeforeDiscarding(const char* buttonImage, std::function<void()> discard);
    void startOver();
    // A resumed level: the inventory is settled against what its saved words paid.
    void settleLevelApples();
    void leaveToLevelCleared();
    void leaveToMainMenu();
    void submitLeaderboards();
    void unlockScoreAchievements(int basePoints);
    int fontScaleClass() const;
    float tileScaleFactor() const;
    bool isVersus() const;
    bool isSoloFreePlay() const;
    bool isStrikeShown() const;
    engine::Vec2 worldPositionOf(engine::Node* node) const;

    // Display factors
    float mScaleX = 1.0f;
    // Starts at 1.0 like the other two factors, so a size multiplied by it before it is set stays
    // the same: 40 * 1.0 = 40.
    float mScaleY = 1.0f;
    float mFontScaleX = 1.0f;

    // Receives the screen while it is still being constructed. The members declared below do not
    // exist yet at that point, so the KeyboardPlay constructor may keep the reference but must not
    // use them through it.
    KeyboardPlay mKeyboardPlay{*this};

    // Round
    int mTimeRemaining = 0;
    int mTimeLimit = SOLO_TIME_LIMIT;
    // The limit as text, kept apart from mTimeLimit, so both have to be updated whenever the limit
    // changes.
    std::string mTimeLimitText = "61";
    bool mPaused = false;
    bool mDialogOpen = false;
    bool mHallPass = false;
    int mBonusCountdown = 0;
    bool mInitializedThisEntry = false;
    bool mLeaving = false;
    GameData::GameResults mLevelResults;
    // The screen's own connections. The helper's destructor closes whatever is still open, so
    // destroying the screen releases both databases even without an explicit close.
    DatabaseHelper mDb;
    Consumables mConsumables;
    LevelClock mClock;
    LevelApples mLevelApples;
    SavedGameDialog mSavedGameDialog;
    std::vector<std::string> mCurseWords;
    std::vector<std::string> mTimelineQueue;
    // Not owned, so it must not be used after that root node is gone.
    engine::AnimationManager* mAnimationManager = nullptr; // lives on the layout's root

    // Bank
    WordDatabase::BankRows mBankRows;
    std::string mBankLetters;
    std::vector<std::string> mBankWords;
    std::string mRequiredWord;
    bool mRequiredWordFound = false;
    // False until a bank has been loaded, when mBankWords and mRequiredWord are still empty.
    bool mBankLoaded = false;
    bool mLevelWonSaved = false; // the saved game already moved on to the next level

    // Tiles and words
    std::array<std::unique_ptr<Letter>, NUM_TILES> mTiles;
    LetterBank mLetterBank;
    Word mWord;
    // A fixed set of 18 slots, while mUsedWords can grow without limit. A nineteenth word, at
    // index 18, has no slot, so an index from the vector needs a range check before it is used
    // here.
    std::array<UsedWord, NUM_USED_WORD_SLOTS> mUsedWordSlots;
    std::vector<std::string> mUsedWords;
    // Holds a tile index or NO_TILE, which is the state before any touch.
    int mTouchedTile = NO_TILE;
    // Starts at -1, before any touch has been taken.
    int mActiveTouchId = -1;
    int mAppleBonus = 0;
    InfoMessage mInfoMessage = NO_MESSAGE;
    // Kept between messages, so its old text stays until str("") empties it; clear() resets only
    // the stream's error flags.
    std::ostringstream mMessageStream;

    // Nodes made by the screen itself
    engine::RefPtr<engine::Sprite> mAppleBonusImage;
    // Not counted by a RefPtr of its own, so it must not be used once the image has been released.
    engine::Label* mAppleBonusLabel = nullptr; // child of the apple image
    engine::RefPtr<engine::Label> mLevelBonusLabel;
    // The screen's own references to the listeners keep them reachable for as long as the members
    // hold them.
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mItemListener;
    engine::RefPtr<engine::EventListenerKeyboard> mKeyListener;

    // Bound from the layout (owned by the scene graph)
    std::array<engine::Sprite*, NUM_TILES> mTileImages{};
    // The empty braces set every pointer to null; without them an array of raw pointers would
    // start with indeterminate values.
    std::array<engine::Label*, NUM_TILES> mTileLetters{};
    std::array<engine::Label*, NUM_TILES> mTileNumbers{};
    std::array<engine::Label*, NUM_TILES> mTileMultipliers{};
    std::array<engine::Sprite*, NUM_TILES> mEdges{};
    std::array<engine::Sprite*, NUM_TILES> mEdgesB{};
    std::array<engine::Sprite*, NUM_TILES> mStars{};
    std::array<engine::Label*, NUM_USED_WORD_SLOTS> mWordLabels{};
    // Like the other bound pointers, null until the layout supplies a node of that kind, so code
    // that can run before binding has to test it.
    engine::Sprite* mBus = nullptr;
    engine::Sprite* mStrike1 = nullptr;
    engine::Sprite* mStrike2 = nullptr;
    engine::Sprite* mStrike3 = nullptr;
    engine::Sprite* mStrike1_2 = nullptr;
    engine::Sprite* mStrike2_2 = nullptr;
    engine::Sprite* mStrike3_2 = nullptr;
    CustomSprite* mBigX = nullptr;
    engine::Sprite* mBigXUsed = nullptr;
    engine::Sprite* mBigXInvalid = nullptr;
    engine::Sprite* mBigXRequired = nullptr;
    engine::Sprite* mBigXTwo = nullptr;
    engine::Label* mGameTimer = nullptr;
    engine::Label* mNextPeerTimer = nullptr;
    engine::Label* mBonusTimer = nullptr;
    engine::Label* mDragLettersMsg = nullptr;
    engine::Label* mMissedWord = nullptr;
    engine::Label* mHelpMessage = nullptr;
    engine::Label* mHintCount = nullptr;
    engine::Label* mLevel = nullptr;
    engine::Label* mBank = nullptr;
    engine::Label* mClickMe = nullptr;
    engine::Sprite* mNextPeerIcon = nullptr;
    engine::Label* mPlayer1 = nullptr;
    engine::Label* mPlayer2 = nullptr;
    engine::Label* mP1Score = nullptr;
    engine::Label* mP2Score = nullptr;
    engine::Sprite* mUsedWordsBox = nullptr;
    engine::Node* mLetterBox = nullptr;
    engine::Sprite* mLocker = nullptr;
    CustomSprite* mLockerSprite = nullptr;
    engine::Label* mLockerMessage = nullptr;
    engine::Sprite* mStarCounter = nullptr;
    engine::Sprite* mAppleCounter = nullptr;
    CustomSprite* mUseStarsButton = nullptr;
    CustomSprite* mUseApplesButton = nullptr;
    engine::Label* mNumberStars = nullptr;
    engine::Label* mNumberApples = nullptr;
    engine::Sprite* mStar = nullptr;
    engine::Sprite* mApple = nullptr;
    engine::Label* mSLabel = nullptr;
    engine::Label* mALabel = nullptr;
    engine::Label* mStarLabel = nullptr;
    engine::Label* mAppleLabel = nullptr;
    engine::Sprite* mTag = nullptr;
    CustomSprite* mHintTile = nullptr;
    CustomSprite* mTutorTile = nullptr;
    CustomSprite* mBellTile = nullptr;
    CustomSprite* mShuffleTile = nullptr;
    CustomSprite* mEraserTile = nullptr;
    CustomSprite* mBusTile = nullptr;
    CustomSprite* mBookTile = nullptr;
    CustomSprite* mHelpTile = nullptr;
    // Seven count labels face eight tiles, since mHelpTile has none; the two groups cannot be
    // walked with one common index range.
    engine::Label* mHintIconCount = nullptr;
    engine::Label* mTutorCount = nullptr;
    engine::Label* mBellCount = nullptr;
    engine::Label* mShuffleCount = nullptr;
    engine::Label* mEraserCount = nullptr;
    engine::Label* mBusCount = nullptr;
    engine::Label* mBookCount = nullptr;
    // A second set of labels, separate nodes from the seven above: writing a count to one set
    // leaves the other unchanged.
    engine::Label* mHintIconCountHelp = nullptr;
    engine::Label* mTutorCountHelp = nullptr;
    engine::Label* mBellCountHelp = nullptr;
    engine::Label* mShuffleCountHelp = nullptr;
    engine::Label* mEraserCountHelp = nullptr;
    engine::Label* mBusCountHelp = nullptr;
    engine::Label* mBookCountHelp = nullptr;
    engine::Sprite* mUsedWordsBoxHelp = nullptr;
    engine::Label* mUsedWordsHintMsg = nullptr;
    // Separate nodes from the tiles above, so a change of image or visibility there does not reach
    // these.
    CustomSprite* mHintTileHelp = nullptr;
    CustomSprite* mTutorTileHelp = nullptr;
    CustomSprite* mBellTileHelp = nullptr;
    CustomSprite* mShuffleTileHelp = nullptr;
    CustomSprite* mEraserTileHelp = nullptr;
    CustomSprite* mBusTileHelp = nullptr;
    CustomSprite* mBookTileHelp = nullptr;
    CustomSprite* mCloseIconHelp = nullptr;
    engine::Sprite* mResumeBG = nullptr;
    engine::Sprite* mTopRectangle = nullptr;
    engine::Sprite* mBottomGrid = nullptr;
    engine::Sprite* mBackground = nullptr;
    // Menu items get their actions through onResolveCCBCCMenuItemSelector(), which answers a
    // selector name from the layout with a callback.
    engine::MenuItem* mConfirmButton = nullptr;
    engine::MenuItem* mResumeButton = nullptr;
    engine::MenuItem* mNewGameButton = nullptr;
    engine::MenuItem* mContinueButton = nullptr;
    engine::MenuItem* mPauseButton = nullptr;
    engine::MenuItem* mMainMenuButton = nullptr;

    std::vector<Binding> mBindings;
    // The node pointers are raw, so an entry must not be used once its node has been destroyed.
    std::vector<std::pair<engine::Node*, engine::Vec2>> mDesignScales; // children of the screen
};
