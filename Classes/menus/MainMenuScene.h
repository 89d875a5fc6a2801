#pragma once

#include "engine/Layer.h"
#include "engine/LayoutOwner.h"

#include "dialogs/ConfirmDialog.h"
#include "dialogs/WebPagePanel.h"
#include "model/Consumables.h"

#include <string>

namespace engine {
class Button;
class MenuItem;
class Node;
class Scene;
class WebView;
} // namespace engine

// The first screen and the hub: solo or versus, start or resume, trophies, sound, social page.
class MainMenuScene : public engine::Layer,
                      public engine::MemberVariableAssigner,
                      public engine::SelectorResolver {
public:
    static constexpr int SCREEN_ID = 0;

    static MainMenuScene* create();
    static engine::Scene* scene();
    static MainMenuScene* sharedScene() { return sharedInstance; }
    // Makes the menu and results screens reachable by class name (the start-up runs "MainMenuScene").
    static void registerScreens();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    const char* getClassName() const override { return "MainMenuScene"; }

    bool onAssignCCBMemberVariable(engine::Ref* target, const char* memberVariableName,
                                   engine::Node* node) override;
    engine::MenuCallback onResolveCCBCCMenuItemSelector(engine::Ref* target,
                                                        const char* selectorName) override;
    engine::Control::Handler onResolveCCBCCControlSelector(engine::Ref* target,
                                                           const char* selectorName) override;

    void onFreeSelected(engine::Ref* sender);
    void onVsSelected(engine::Ref* sender);
    void onStartSelected(engine::Ref* sender);
    void onResumeSelected(engine::Ref* sender);
    void onHTMLButton(engine::Ref* sender);
    // The back key closes the social page or a notice; with neither open it asks before quitting.
    void onKeyReleased(int keyCode);
    static constexpr ConfirmDialog::Names QUIT_QUESTION{"quitDialog", "quitKeep", "quitConfirm"};
    const ConfirmDialog& getQuitQuestion() const { return mQuitQuestion; }

    void highlightGameMode(int mode);
    void openWebPage(const std::string& address);
    void registerForEvents();
    void unhookEvents();
    void onTrophyTouched();
    void onMuteTouched();
    void onSocialTouched();
    // The build's social page, or QUILLORY_SOCIAL_PAGE from the environment; empty when neither is set.
    static std::string socialPage();

    engine::WebView* getWebView() const { return mWebPage.getWebView(); }
    engine::Button* getMuteButton() const { return mMuteButton; }

    MainMenuScene();

protected:
    ~MainMenuScene() override;

private:
    static MainMenuScene* sharedInstance;

    void writeScreenSettings();
    void createCornerButtons();
    void refreshMuteButton();
    void showStartControls(bool versus);
    // START, RESUME and the school, clear of the board, of each other and of the corner buttons.
    void placeBelowBoard();
    void showVersusUnavailable();
    void showNotice(const char* name, const char* title, const std::string& message);
    void showDataFolderNotice();
    void startPlay(engine::Scene* play);
    void resizeFonts();
    void resizeImages();

    engine::Node* mBackground = nullptr;
    engine::Node* mMessageBox = nullptr;
    engine::Node* mSoloMenu = nullptr;
    engine::Node* mVsMenu = nullptr;
    engine::Node* mSolo = nullptr;
    engine::Node* mVs = nullptr;
    engine::Node* mGrad = nullptr;
    engine::Node* mFreeMode = nullptr;
    engine::Node* mVsMode = nullptr;
    engine::Node* mConnectFree = nullptr;
    engine::Node* mConnectVs = nullptr;
    engine::Node* mSchoolhouse = nullptr;
    engine::MenuItem* mStartButton = nullptr;
    engine::MenuItem* mResumeButton = nullptr;
    engine::Node* mHtmlBar = nullptr;
    engine::MenuItem* mHtmlButton = nullptr;
    engine::Node* mProgressBar = nullptr;

    Consumables mConsumables;
    WebPagePanel mWebPage;
    engine::Node* mTrophyButton = nullptr;
    engine::Node* mSocialButton = nullptr;
    engine::Button* mMuteButton = nullptr;
    engine::Node* mDialog = nullptr;
    ConfirmDialog mQuitQuestion{QUIT_QUESTION};
    bool mLeaving = false;
};
