/*
 * Runs the main menu: choosing solo or versus play, starting or resuming a game, and the trophy,
 * social and sound buttons. Layout nodes and menu handlers are bound by name, and onEnter() then
 * arranges what was found, allowing for missing nodes. Solo play starts at once, while versus play
 * opens the service's dashboard and waits for the notification that a tournament has started. Once
 * a scene change begins, mLeaving blocks a second START, RESUME, trophy or back key press, and
 * unhookEvents() keeps a late notification from starting another game.
 */
#include "menus/MainMenuScene.h"

#include "BuildSettings.h"
#include "TournamentService.h"
#include "TournamentStartData.h"
#include "app/AppDelegate.h"
#include "app/MusicManager.h"
#include "app/NativeUtils.h"
#include "dialogs/DialogBox.h"
#include "menus/MainMenuSceneLoader.h"
#include "menus/TrophyScene.h"
#include "model/GameData.h"
#include "play/GameScene.h"
#include "results/LevelClearedScene.h"
#include "results/WinLossScene.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemImage.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/SceneRegistry.h"
#include "engine/Texture2D.h"
#include "engine/TransitionFade.h"
#include "engine/UserDefault.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

using namespace engine;
namespace Notification = nextpeer::TournamentNotification;

// The menu now on screen, or null. Set in onEnter() and cleared when the menu is left or
// destroyed.
MainMenuScene* MainMenuScene::sharedInstance = nullptr;

namespace {
constexpr float TROPHY_FADE_SECONDS = 0.75f;
constexpr int WEB_PAGE_Z = 30;
constexpr int CORNER_BUTTON_Z = 5;
constexpr int DIALOG_Z = 40;
constexpr float DIALOG_WIDTH = 0.8f; // of the visible width
// What a new player starts with; the play screen's own grant only covers a start elsewhere.
constexpr int FIRST_RUN_STARS = 2;
constexpr int FIRST_RUN_APPLES = 5;
// The chosen mode's button keeps its glossy face and wears the tick; the other shows a flat grey
// one, pressed in: the two differ in shape, lightness and mark, not only in colour.
struct ModeFaces {
    const char* chosen;
    const char* unchosen;
};
constexpr ModeFaces SOLO_FACES{"btn_solo.png", "btn_solo_off.png"};
constexpr ModeFaces VERSUS_FACES{"btn_versus.png", "btn_versus_off.png"};
// The tick sits over the chosen button's right end, this share of its width inside it.
constexpr float MARK_INSET = 0.1f;
// Space between the board, START and RESUME, in button heights.
constexpr float BUTTON_GAP = 0.22f;
// Space around the school, in shares of the visible width.
constexpr float SCHOOL_MARGIN = 0.03f;

// dynamic_cast gives null both for a missing item and for one that is not an image item, and
// either is passed over. Only the texture of the normal image is swapped; the item and its
// callback stay as they are.
void showFace(Node* item, const ModeFaces& faces, bool chosen) {
    auto* button = dynamic_cast<MenuItemImage*>(item);
    if (button && button->getNormalImage())
        button->getNormalImage()->setTexture(chosen ? faces.chosen : faces.unchosen);
}

// A node's box in the space of screen (an ancestor of it).
Rect boxIn(const Node* screen, const Node* node) {
    // The bounding box is in the parent's space, so two opposite corners travel through world
    // space to reach the screen's. That is exact as long as nothing on the way is rotated. A node
    // without a parent gives its box unconverted.
    const Rect box = node->getBoundingBox();
    const Node* parent = node->getParent();
    if (!parent)
        return box;
    const Vec2 low =
        screen->convertToNodeSpace(parent->convertToWorldSpace(Vec2(box.getMinX(), box.getMinY())));
    const Vec2 high =
        screen->convertToNodeSpace(parent->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY())));
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Moves node so that its anchor lies at point of screen's space.
void moveTo(const Node* screen, Node* node, const Vec2& point) {
    // A position is held in the parent's space, so the point goes from screen to world to parent.
    // A missing or detached node is left alone.
    if (node && node->getParent())
        node->setPosition(node->getParent()->convertToNodeSpace(screen->convertToWorldSpace(point)));
}

void click() {
    MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
}

// The service with nothing behind it never starts a tournament, so its dashboard would never answer.
bool hasTournamentService() {
    // typeid looks at the object's real class here: a plain TournamentService gives false, an
    // object of a derived class gives true.
    nextpeer::TournamentService& service = nextpeer::TournamentService::getInstance();
    return typeid(service) != typeid(nextpeer::TournamentService);
}
} // namespace

// Registers factories, so each screen is built only when it is asked for by name. The level
// cleared screen cannot be made without results and gets default ones.
void MainMenuScene::registerScreens() {
    SceneRegistry& registry = SceneRegistry::getInstance();
    registry.registerScene("MainMenuScene", [] { return MainMenuScene::scene(); });
    registry.registerScene("LevelClearedScene",
                           [] { return LevelClearedScene::scene(GameData::GameResults{}); });
    registry.registerScene("TrophyScene", [] { return TrophyScene::scene(); });
    registry.registerScene("WinLossScene", [] { return WinLossScene::scene(); });
}

MainMenuScene::MainMenuScene() = default;

MainMenuScene::~MainMenuScene() {
    // The observers hold this pointer in their lambdas, so they must be gone before the menu is.
    NotificationCenter::getInstance().removeAllObservers(this);
    // Another menu may have entered since and taken the pointer over; it must not be cleared then.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

MainMenuScene* MainMenuScene::create() {
    return makeAutoreleased<MainMenuScene>();
}

Scene* MainMenuScene::scene() {
    Scene* scene = Scene::create();
    scene->addChild(MainMenuSceneLoader::load());
    return scene;
}

// Nothing here touches a layout node. The web view is created now and gets its bar, button and
// progress picture through bind() in onEnter().
bool MainMenuScene::init() {
    if (!Layer::init())
        return false;
    mConsumables.grantIfUninitialized(FIRST_RUN_STARS, FIRST_RUN_APPLES);
    MusicManager* music = MusicManager::getInstance();
    music->syncState();
    music->playBackgroundMusic();
    mWebPage.create(this, WEB_PAGE_Z);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) { onKeyReleased(static_cast<int>(key)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

bool MainMenuScene::onAssignCCBMemberVariable(Ref* /*target*/, const char* name, Node* node) {
    struct Binding {
        const char* name;
        Node** member;
    };
    // Each row pairs a name in the layout with the address of the pointer it fills, so binding
    // another plain node takes one more row and a member.
    const Binding nodes[] = {{"background", &mBackground},
                             {"messageBox", &mMessageBox},
                             {"soloMenu", &mSoloMenu},
                             {"vsMenu", &mVsMenu},
                             {"solo", &mSolo},
                             {"vs", &mVs},
                             {"grad", &mGrad},
                             {"freeMode", &mFreeMode},
                             {"vsMode", &mVsMode},
                             {"connectFree", &mConnectFree},
                             {"connectVs", &mConnectVs},
                             {"schoolhouse", &mSchoolhouse},
                             {"htmlBar", &mHtmlBar},
                             {"progressBar", &mProgressBar}};
    for (const Binding& binding : nodes) {
        if (std::strcmp(name, binding.name) == 0) {
            *binding.member = node;
            return true;
        }
    }
    // Menu items have a table of their own because their pointers are of a narrower type. A node
    // of the wrong type leaves null in the member and a line in the log, but the answer is still
    // true, since the name was recognised.
    const struct {
        const char* name;
        MenuItem** member;
    } items[] = {
        {"startButton", &mStartButton}, {"resumeButton", &mResumeButton}, {"htmlButton", &mHtmlButton}};
    for (const auto& binding : items) {
        if (std::strcmp(name, binding.name) == 0) {
            *binding.member = dynamic_cast<MenuItem*>(node);
            if (!*binding.member)
                log("MainMenuScene: %s is not a menu item", name);
            return true;
        }
    }
    return false;
}

MenuCallback MainMenuScene::onResolveCCBCCMenuItemSelector(Ref* /*target*/, const char* selector) {
    using Handler = void (MainMenuScene::*)(Ref*);
    // Names are compared whole, with the colon. The matching member function is wrapped in a
    // lambda bound to this menu, and an unknown name gives null.
    const struct {
        const char* name;
        Handler handler;
    } selectors[] = {{"onFreeSelected:", &MainMenuScene::onFreeSelected},
                     {"onVsSelected:", &MainMenuScene::onVsSelected},
                     {"onStartSelected:", &MainMenuScene::onStartSelected},
                     {"onResumeSelected:", &MainMenuScene::onResumeSelected},
                     {"onHTMLButton:", &MainMenuScene::onHTMLButton}};
    for (const auto& entry : selectors) {
        if (std::strcmp(selector, entry.name) == 0)
            return [this, handler = entry.handler](Ref* sender) { (this->*handler)(sender); };
    }
    return nullptr;
}

// The menu handles no control events, so the answer is null whatever the name.
Control::Handler MainMenuScene::onResolveCCBCCControlSelector(Ref* /*target*/, const char* /*selector*/) {
    return nullptr;
}

void MainMenuScene::onEnter() {
    Layer::onEnter();
    // START then finds the play screen's pictures decoded (begun once the menu is on screen).
    scheduleOnce(
        [](float) {
            LayoutReader::preloadPictures("GameScene.ccbi");
            TextureCache::getInstance().preloadImages(GameScene::picturesNamedInCode());
        },
        0.1f, "preloadPlayScreen");
    // Entering makes this the current menu and lifts the leaving lock, without which START and
    // RESUME would stay dead on a menu that is entered again.
    sharedInstance = this;
    mLeaving = false;
    writeScreenSettings();
    ScreenLayout::logMissing("MainMenuScene", {{"background", mBackground},
                                               {"messageBox", mMessageBox},
                                               {"soloMenu", mSoloMenu},
                                               {"vsMenu", mVsMenu},
                                               {"solo", mSolo},
                                               {"vs", mVs},
                                               {"grad", mGrad},
                                               {"freeMode", mFreeMode},
                                               {"vsMode", mVsMode},
                                               {"connectFree", mConnectFree},
                                               {"connectVs", mConnectVs},
                                               {"schoolhouse", mSchoolhouse},
                                               {"startButton", mStartButton},
                                               {"resumeButton", mResumeButton},
                                               {"htmlBar", mHtmlBar},
                                               {"htmlButton", mHtmlButton},
                                               {"progressBar", mProgressBar}});
    mWebPage.bind(mHtmlBar, mHtmlButton, mProgressBar);
    // Hiding the bar is more than looks: mWebPage.isOpen() takes a visible bar for an open page,
    // and the back key would then close that page instead of asking whether to quit.
    ScreenLayout::show(mHtmlBar, false);
    ScreenLayout::showItem(mHtmlButton, false);
    ScreenLayout::show(mProgressBar, false);
    NativeUtils::showAd();
    // The order counts from here on. placeBelowBoard() measures the corner buttons, the board and
    // START as drawn, so they must exist and have their final scale by then. The ticks are placed
    // from the mode buttons' boxes, and a notice takes its size from the board, so both come after
    // the scaling.
    createCornerButtons();
    resizeImages();
    resizeFonts();
    placeBelowBoard();
    highlightGameMode(mSharedGameData.getMode());
    showDataFolderNotice();
}

void MainMenuScene::showDataFolderNotice() {
    // The player must know that nothing will be kept, and where the folder is.
    const std::string notice = AppDelegate::takeDataFolderNotice();
    if (!notice.empty())
        showNotice("dataFolderDialog", "NOT SAVED", notice);
}

void MainMenuScene::onExit() {
    // A menu that is off screen must neither answer a tournament start nor go on loading a page.
    unhookEvents();
    mWebPage.close();
    if (sharedInstance == this)
        sharedInstance = nullptr;
    Layer::onExit();
}

void MainMenuScene::writeScreenSettings() {
    UserDefault& settings = UserDefault::getInstance();
    settings.setIntegerForKey("hints", 3);
    // The old value is copied to LAST_SCREEN before the next line overwrites it; swapped, the two
    // keys would both name this menu. On a first run no old value exists and both get SCREEN_ID.
    settings.setIntegerForKey("LAST_SCREEN", settings.getIntegerForKey("CURRENT_SCREEN", SCREEN_ID));
    settings.setIntegerForKey("CURRENT_SCREEN", SCREEN_ID);
}

void MainMenuScene::highlightGameMode(int mode) {
    // Any mode but FREE_PLAY_MODE is drawn as versus, so one button looks chosen and the other
    // does not.
    const bool solo = mode == GameData::FREE_PLAY_MODE;
    ScreenLayout::show(mFreeMode, solo);
    ScreenLayout::show(mVsMode, !solo);
    showFace(mSolo, SOLO_FACES, solo);
    showFace(mVs, VERSUS_FACES, !solo);
    // The tick rides on the chosen button's right end.
    for (auto [mark, button] : {std::pair{mFreeMode, mSolo}, std::pair{mVsMode, mVs}}) {
        if (!mark || !button)
            continue;
        // For a button from x 100 to x 400 the tick goes to x 370, level with the button's top
        // edge. Both ticks are placed, though only one is visible.
        const Rect box = boxIn(this, button);
        moveTo(this, mark, Vec2(box.getMaxX() - MARK_INSET * box.size.width, box.getMaxY()));
    }
}

void MainMenuScene::placeBelowBoard() {
    // The board and START are the fixed points of the arrangement. Without either of them
    // everything stays where the layout put it.
    if (!mMessageBox || !mStartButton)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const float margin = SCHOOL_MARGIN * visible.width;
    const Rect board = boxIn(this, mMessageBox);
    // The lowest height that may be used: a margin above the bottom of the view, raised to a
    // margin above the taller corner button. The social button may not exist, hence the check for
    // null.
    float ground = origin.y + margin;
    for (const Node* corner : {mTrophyButton, mSocialButton})
        if (corner)
            ground = std::max(ground, boxIn(this, corner).getMaxY() + margin);

    // START over RESUME in the middle, in the room between the board and the corner buttons:
    // close under the board where room is short, never further than a button's height from it.
    const float middle = origin.x + visible.width / 2;
    const Rect start = boxIn(this, mStartButton);
    const Rect resume = mResumeButton ? boxIn(this, mResumeButton) : Rect();
    const float gap = BUTTON_GAP * start.size.height;
    const float stack = start.size.height + (mResumeButton ? gap + resume.size.height : 0.0f);
    // With both buttons 100 high, the gap is 22 and the stack 222. If 300 lies between ground and
    // board, 78 is spare and START begins 39 under the board. With 500, half the spare room is 139
    // and is cut to 100. With too little room the distance stays at 22.
    const float spare = board.getMinY() - ground - stack;
    const float above = std::clamp(spare / 2, gap, std::max(gap, start.size.height));
    // From here y is the middle line of a button: half of START's height below its top edge, then
    // for RESUME down by both half heights and the gap.
    float y = board.getMinY() - above - start.size.height / 2;
    moveTo(this, mStartButton, Vec2(middle, y));
    float buttonsRight = middle + start.size.width / 2;
    if (mResumeButton) {
        y -= start.size.height / 2 + gap + resume.size.height / 2;
        moveTo(this, mResumeButton, Vec2(middle, y));
        buttonsRight = std::max(buttonsRight, middle + resume.size.width / 2);
    }
    // The art's width and height are divisors below, so a picture without a size stops here.
    if (!mSchoolhouse || mSchoolhouse->getContentSize().width <= 0 ||
        mSchoolhouse->getContentSize().height <= 0)
        return;
    // The school stands on the hill right of the buttons, over the corner buttons and under the
    // board, as large as its art where there is room and smaller where there is not.
    const float left = buttonsRight + margin;
    const float right = origin.x + visible.width - margin;
    const float ceiling = board.getMinY() - gap;
    const Size art = mSchoolhouse->getContentSize();
    // The tightest limit wins. Art of 400 by 300 with a scale of 1, in a space 200 wide and 240
    // high, gives the smallest of 1, 0.5 and 0.8, so 0.5. The picture never grows beyond the scale
    // it already has.
    const float scale =
        std::min({mSchoolhouse->getScaleX(), (right - left) / art.width, (ceiling - ground) / art.height});
    // With no room left in one direction a limit becomes zero or negative, and a negative scale
    // would draw the picture mirrored.
    if (scale <= 0) {
        ScreenLayout::show(mSchoolhouse, false);
        return;
    }
    mSchoolhouse->setScale(scale);
    // Anchored at the middle of its foot, so that the point given to moveTo() is where the
    // building stands.
    mSchoolhouse->setAnchorPoint(Vec2(0.5f, 0.0f));
    moveTo(this, mSchoolhouse, Vec2((left + right) / 2, ground));
}

// Runs when a mode is tapped, not on entering the menu, so until the first tap these items keep
// the visibility they came with.
void MainMenuScene::showStartControls(bool versus) {
    ScreenLayout::show(mConnectFree, !versus);
    ScreenLayout::show(mConnectVs, versus);
    ScreenLayout::showItem(mStartButton, true);
    // A saved game is always a solo one.
    ScreenLayout::showItem(mResumeButton, !versus);
}

void MainMenuScene::onFreeSelected(Ref* /*sender*/) {
    click();
    // The choice lives in the shared game data: START reads it to decide how to play, and
    // onEnter() reads it to highlight the right button.
    mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
    highlightGameMode(GameData::FREE_PLAY_MODE);
    showStartControls(false);
}

void MainMenuScene::onVsSelected(Ref* /*sender*/) {
    click();
    mSharedGameData.setMode(GameData::VERSUS_MODE);
    highlightGameMode(GameData::VERSUS_MODE);
    showStartControls(true);
}

void MainMenuScene::onStartSelected(Ref* /*sender*/) {
    if (mLeaving)
        return;
    click();
    Director::getInstance()->setDepthTest(true);
    // Every mode other than versus starts a game at once; only versus goes on to the tournament
    // service.
    if (mSharedGameData.getMode() != GameData::VERSUS_MODE) {
        startPlay(GameScene::scene());
        return;
    }
    // The observers must be in place before the dashboard opens, because the start of a tournament
    // is heard of only through a notification.
    registerForEvents();
    nextpeer::TournamentService& service = nextpeer::TournamentService::getInstance();
    if (service.isCurrentlyInTournament())
        return;
    if (!hasTournamentService()) {
        showVersusUnavailable();
        return;
    }
    service.launchDashboard();
}

void MainMenuScene::onResumeSelected(Ref* /*sender*/) {
    if (mLeaving)
        return;
    click();
    Director::getInstance()->setDepthTest(true);
    // There is no tournament data for a resumed game, hence the null; from here on the way out is
    // the same as for START.
    startPlay(GameScene::scene(nullptr, GameScene::Entry::RESUME));
}

void MainMenuScene::startPlay(Scene* play) {
    // Set before the page turn begins, since the menu can still receive taps while it runs and a
    // second one would start another game.
    mLeaving = true;
    unhookEvents();
    sharedInstance = nullptr;
    ScreenLayout::pageTurnTo(play);
}

void MainMenuScene::showVersusUnavailable() {
    showNotice("versusDialog", "VERSUS",
               "Versus play needs the tournament service, and none is available here. Try solo play!");
}

void MainMenuScene::showNotice(const char* name, const char* title, const std::string& message) {
    // One notice at a time: a message that comes while another is open is dropped. If the dialog
    // cannot be made, the message goes to the log instead.
    if (mDialog)
        return;
    DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
    if (!dialog) {
        log("%s", message.c_str());
        return;
    }
    // One scale both ways, so the text keeps its shape on displays whose image factors differ;
    // font sizes are divided by it to come out at the screen's font scale.
    // The dialog takes the message board's place and size, so the board never shows around it.
    const Size visible = Director::getInstance()->getVisibleSize();
    const bool onBoard = ScreenLayout::isShown(mMessageBox) && mMessageBox->getContentSize().width > 0;
    // The scale comes from the width alone. A visible width of 1080 and a picture 720 wide give
    // 0.8 * 1080 / 720 = 1.2. When the message board is shown, its drawn width takes the place of
    // the 0.8 share, and a picture without a width keeps scale 1.
    float fit = dialog->getWidth() > 0 ? DIALOG_WIDTH * visible.width / dialog->getWidth() : 1.0f;
    if (onBoard && dialog->getWidth() > 0)
        fit = mMessageBox->getContentSize().width * mMessageBox->getScaleX() / dialog->getWidth();
    const float fontScale = TypeScale::factor();
    dialog->initDialogNoBus();
    // At a fit of 1.2, a title meant to appear at size 48 is created at 40, and the dialog's own
    // scale brings it back to 48.
    dialog->addTitle("norwester.ttf", title, TypeScale::readableSize("norwester.ttf", 40 * fontScale) / fit,
                     DialogBox::TITLE_COLOUR);
    dialog->addLabel("Assets/EraserRegular.ttf", message,
                     TypeScale::readableSize("Assets/EraserRegular.ttf", 24 * fontScale) / fit);
    dialog->setName(name);
    dialog->addCloseIconListener(Widget::whenTouchEnds([this] {
        click();
        // mDialog has to be cleared together with the removal, or showNotice() would refuse every
        // later notice.
        if (mDialog) {
            mDialog->removeFromParent();
            mDialog = nullptr;
        }
    }));
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialog->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    if (onBoard) {
        const Size board = mMessageBox->getContentSize();
        // The board need not be a direct child of this layer, so its centre is taken in its own
        // space and brought over through world space.
        dialog->setPosition(
            convertToNodeSpace(mMessageBox->convertToWorldSpace(Vec2(board.width / 2, board.height / 2))));
    }
    dialog->setScale(fit);
    addChild(dialog, DIALOG_Z);
    mDialog = dialog;
}

void MainMenuScene::registerForEvents() {
    // START can be tapped again while the menu waits for a tournament. Dropping the old observers
    // first keeps them from piling up.
    unhookEvents();
    NotificationCenter& center = NotificationCenter::getInstance();
    center.addObserver(
        this,
        [this](Ref* object) {
            mSharedGameData.setMode(GameData::VERSUS_MODE);
            unhookEvents();
            if (mLeaving)
                return;
            // The cast gives null when the notification carries no start data, and the scene is
            // then made without it.
            startPlay(GameScene::scene(dynamic_cast<nextpeer::TournamentStartData*>(object)));
        },
        Notification::TOURNAMENT_STARTED);
    center.addObserver(
        this, [](Ref*) {}, Notification::DASHBOARD_DID_APPEAR);
    center.addObserver(
        this, [](Ref*) {}, Notification::DASHBOARD_DID_DISAPPEAR);
}

void MainMenuScene::unhookEvents() {
    NotificationCenter::getInstance().removeAllObservers(this);
}

// Each button is made only while its pointer is null, so entering the menu again adds no second
// set. Positions are fractions of the visible area: 0.1 and 0.06 put the trophy near the lower
// left corner.
void MainMenuScene::createCornerButtons() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    auto place = [&](Button* button, const char* name, float fx, float fy,
                     const std::function<void()>& action) {
        button->setName(name);
        button->setPosition(origin.x + fx * visible.width, origin.y + fy * visible.height);
        button->addTouchEventListener(Widget::whenTouchEnds(action));
        addChild(button, CORNER_BUTTON_Z);
        return button;
    };
    if (!mTrophyButton)
        mTrophyButton =
            place(Button::create("trophy.png"), "trophyButton", 0.1f, 0.06f, [this] { onTrophyTouched(); });
    // A build without a social page (the default) shows no button that would open a dead address.
    if (!mSocialButton && !socialPage().empty())
        mSocialButton =
            place(Button::create("facebook.png"), "socialButton", 0.9f, 0.06f, [this] { onSocialTouched(); });
    if (!mMuteButton)
        mMuteButton =
            place(Button::create("mute.png"), "muteButton", 0.9f, 0.95f, [this] { onMuteTouched(); });
    // Runs on every entry, also for a button that already exists, because the sound state may have
    // changed while the menu was away.
    refreshMuteButton();
}

// The picture follows the sound state: "mute.png" while sound plays, "mute_on.png" while muted.
void MainMenuScene::refreshMuteButton() {
    if (mMuteButton)
        mMuteButton->loadTextureNormal(MusicManager::getInstance()->isMuted() ? "mute_on.png" : "mute.png");
}

void MainMenuScene::onTrophyTouched() {
    if (mLeaving)
        return;
    click();
    // The same steps as in startPlay(), but with a fade: lock the menu, drop the observers, then
    // change the scene.
    mLeaving = true;
    unhookEvents();
    sharedInstance = nullptr;
    Director::getInstance()->replaceScene(TransitionFade::create(TROPHY_FADE_SECONDS, TrophyScene::scene()));
}

void MainMenuScene::onMuteTouched() {
    click();
    MusicManager* music = MusicManager::getInstance();
    if (music->isMuted())
        music->resumeMusic();
    else
        music->pauseMusic();
    // Read again after the switch, so the picture shows the new state and not the one before the
    // tap.
    refreshMuteButton();
}

std::string MainMenuScene::socialPage() {
    // A variable that is set but empty counts as not set, and the address from the build settings
    // is used.
    const char* configured = std::getenv("QUILLORY_SOCIAL_PAGE");
    return configured && *configured ? configured : BuildSettings::SOCIAL_PAGE;
}

void MainMenuScene::onSocialTouched() {
    click();
    openWebPage(socialPage());
}

void MainMenuScene::openWebPage(const std::string& address) {
    NativeUtils::hideAd();
    // Opened without the load time-out, so a slow page keeps its progress animation until the web
    // view reports an end or the page is closed.
    mWebPage.open(address, false);
}

void MainMenuScene::onHTMLButton(Ref* /*sender*/) {
    click();
    mWebPage.close();
}

void MainMenuScene::onKeyReleased(int keyCode) {
    // Backspace does the same as the back key; other keys are ignored.
    if (keyCode != static_cast<int>(KeyCode::KEY_BACK) && keyCode != static_cast<int>(KeyCode::KEY_BACKSPACE))
        return;
    // Mid-transition the menu is not yet (or no longer) the screen the player sees.
    if (mLeaving || Director::getInstance()->isInTransition())
        return;
    // One press undoes one thing: the web page first, then a notice, then the quit question. Only
    // with none of them open does a press ask whether to quit, and the game ends in the callback
    // handed to that question.
    if (mWebPage.isOpen()) {
        click();
        mWebPage.close();
        return;
    }
    if (mDialog) {
        click();
        mDialog->removeFromParent();
        mDialog = nullptr;
        return;
    }
    click();
    if (mQuitQuestion.isShown()) {
        mQuitQuestion.dismiss(); // the back key on the question stays
        return;
    }
    mQuitQuestion.ask(this, "QUIT?", "Close the game now? A game in progress stays saved for RESUME.",
                      "btn_quit.png", [] { Director::getInstance()->end(); });
}

void MainMenuScene::resizeImages() {
    // Has to run before placeBelowBoard(), which works from the sizes as drawn.
    ScreenLayout::scaleImagesIn(this);
}

void MainMenuScene::resizeFonts() {
    // The same factor sets the font sizes in showNotice(), so the menu's labels and its notices
    // stay in step.
    ScreenLayout::scaleLabelsIn(this, TypeScale::factor());
}
