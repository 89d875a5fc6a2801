#pragma once

#include "dialogs/NoticeDialog.h"
#include "dialogs/WebPagePanel.h"
#include "model/GameData.h"
#include "model/GradeCalculator.h"
#include "model/LevelReport.h"
#include "ui/ScreenLayout.h"

#include "engine/Layer.h"
#include "engine/LayoutOwner.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class MenuItem;
class Node;
class Scene;
class Sprite;
class Touch;
class WebView;
} // namespace engine

class CustomLabel;
class DefinitionPanel;
class DatabaseHelper;
class LetterBanner;

// The report shown after every level: scores, strikes, the bank, found and missed words
// (each can be looked up in the dictionary), the banner animation, and the way on.
class LevelClearedScene : public engine::Layer,
                          public engine::MemberVariableAssigner,
                          public engine::SelectorResolver {
public:
    static constexpr int WORD_SLOTS = LevelReport::SHOWN_WORDS;
    static constexpr const char* CONNECTION_LOST_NAME = "connectionLostNotice";

    static LevelClearedScene* create();
    // The play screen's hand-off: kept for onEnter, then the screen is built from its layout.
    static engine::Scene* scene(GameData::GameResults results);
    static LevelClearedScene* sharedScene() { return sharedInstance; }

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    const char* getClassName() const override { return "LevelClearedScene"; }

    bool onAssignCCBMemberVariable(engine::Ref* target, const char* memberVariableName,
                                   engine::Node* node) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                        const char* selectorName) override;
    engine::Control::Handler onResolveCCBCCControlSelector(engine::Ref* target,
                                                           const char* selectorName) override;

    void onNextLevel(engine::Ref* sender);
    void onQuitSelected(engine::Ref* sender);
    void onHTMLButton(engine::Ref* sender);
    void onKeyReleased(int keyCode);

    // Report
    void showReportCard(bool hide);
    void updateHeader(bool flag);
    void placeButtons();
    void updateStrikes(int strikes);
    void updateGradeLevel(bool gameOver);
    void updateDatabase(bool gameOver);
    void setLevelMsg(int level);
    void runLevelAnimation(int level, bool gameOver);
    void levelCallback();
    void levelAnimationTimer(float dt);
    // The report's rewards: the scores count up, and confetti greets a cleared level's banner.
    void countUpScores();
    void throwConfettiForClearedLevel();
    void resizeFonts();
    void resizeImages();

    // Resume store writes
    void persistLevel();
    void persistGameData();
    void persistGPA(int gradeLevel, float gpa);

    // Word lists and dictionary lookup
    void clearFoundWords();
    void clearMissedWords();
    void populateCompletedWords();
    void populateMissedWords();
    void markLetterComboAsUsed();
    void preLoadWebview();
    void openWebPage(const char* url);
    void urlLoadingTimer(float dt);
    // The word slot at a point of the screen ("" for none or an empty slot).
    std::string wordAt(const engine::Vec2& point) const;
    // Opens the dictionary page of a listed word; false (and nothing opened) for anything else.
    // Shows the word's offline definition; its button opens the online dictionary page.
    bool lookUpWord(const std::string& word);
    bool openOnlineDictionary(const std::string& word);
    DefinitionPanel* getDefinitionPanel() const { return mDefinition; }

    // Versus tournament events
    void registerForEvents();
    void unhookEvents();
    void nextpeerDidStartTournament(engine::Ref* startRecord);
    void nextpeerDashboardVisible(engine::Ref* object);
    void nextpeerDashboardGone(engine::Ref* object);
    void nextpeerDidEndTournament(engine::Ref* object);
    // Adds the versus game's outcome to "wins", "loses" or "ties", once.
    void countTally();
    void tellConnectionLost();

    bool isGameOver() const { return mGameOver; }
    int getLevelShown() const { return mLevelShown; }
    LetterBanner* getBannerLabel() const { return mBannerLabel; }
    engine::WebView* getWebView() const { return mWebPage.getWebView(); }
    // Moving letters of a banner of that many characters.
    static size_t movingLetterCount(size_t bannerLength);

    LevelClearedScene();

protected:
    ~LevelClearedScene() override;

private:
    static LevelClearedScene* sharedInstance;
    static GameData::GameResults sResults;

    bool onTouchBegan(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void leaveTo(engine::Scene* next);
    ScreenLayout::BoundNodes boundNodes() const;
    void countGamesPlayed();
    void showScores();
    void settleOutcome();
    void showPersonalBest();
    bool isListedWord(const std::string& word) const;
    template <class F> void forEachReportNode(F&& apply);
    template <class F> void forEachCardColumn(F&& apply);
    void closeUpColumnsOnCard();
    void keepToColumn(engine::Label* slot) const;

    // Bound from the layout
    engine::Label* mMessage = nullptr;
    engine::Label* mNumStrikes = nullptr;
    engine::Label* mRequired = nullptr;
    engine::Label* mRequiredWord = nullptr;
    // The bonus words found: counted apart from the bank's words, never missed.
    engine::Label* mBonusWords = nullptr;
    engine::Label* mBonusWordCount = nullptr;
    // At a free-play game over: the best total of the games finished on this device.
    engine::Label* mPersonalBest = nullptr;
    engine::Label* mPersonalBestCount = nullptr;
    engine::Label* mWordsFound = nullptr;
    engine::Label* mWordsMissed = nullptr;
    std::array<CustomLabel*, WORD_SLOTS> mCompletedWords{};
    std::array<CustomLabel*, WORD_SLOTS> mMissedWords{};
    std::vector<std::pair<engine::Node*, engine::Vec2>> mColumnsDesign; // the layout's place of each
    engine::Label* mRoundTotalCount = nullptr;
    engine::Label* mScoreTotalCount = nullptr;
    engine::Label* mLetterBank = nullptr;
    engine::Label* mPointsInRound = nullptr;
    engine::Label* mTotalPoints = nullptr;
    engine::Node* mReportCard = nullptr;
    engine::Node* mTopRectangle = nullptr;
    engine::Node* mBus = nullptr;
    engine::Node* mStrike1 = nullptr;
    engine::Node* mStrike2 = nullptr;
    engine::Node* mStrike3 = nullptr;
    engine::Node* mHtmlBar = nullptr;
    engine::Node* mProgressBar = nullptr;
    engine::MenuItem* mQuit = nullptr;
    engine::MenuItem* mRedo = nullptr;
    engine::MenuItem* mHtmlButton = nullptr;

    bool showDefinition(const std::string& word);

    WebPagePanel mWebPage;
    DefinitionPanel* mDefinition = nullptr; // child while shown
    NoticeDialog mNotice;
    int mLevelShown = 0;
    std::unique_ptr<DatabaseHelper> mDatabase;
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
    GradeCalculator mGradeCalculator;
    LetterBanner* mBannerLabel = nullptr;
    std::string mPlayerTotalScore;
    std::string mLevelLetters; // the level's bank, taken at entry
    bool mGameOver = false;
    float mQuitShare = -1; // MAIN MENU's place across the screen in the layout, once read
    bool mLeaving = false;
    LevelReport mReport; // counts a versus game's outcome once
};
