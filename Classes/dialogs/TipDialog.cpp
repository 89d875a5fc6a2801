/*
 * Picks the first tip not yet shown, puts it on a board over the play screen and holds the game
 * still until the board is closed. The flags for shown tips, and the one that turns tips off, sit
 * in the shared game record and are written to the settings store after each change made here.
 * They have to be read from the store before show(), or the choice rests on whatever the record
 * holds. show() stops the timer, the board and touches through the host, and close() gives them
 * back in reverse order.
 */
#include "dialogs/TipDialog.h"

#include "dialogs/DialogBox.h"
#include "model/GameData.h"
#include "play/PlayScreenHost.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/UserDefault.h"

using namespace engine;

// A tip's text, its picture and its saved flag share one index, so reordering these entries alone
// would mix up pictures and the record of what a player has seen.
const std::array<const char*, TipDialog::NUM_TIPS> TipDialog::mHintsForDialog = {
    "Click on the Locker icon to convert your apples and stars into useful supplies!",
    "Click on the X after you get a strike to make it disappear faster.",
    "To erase a word you are spelling, click on the 1st letter of the word to erase the entire word.",
    "Click on a word you have already spelled from the 'used words' bank to seed a new word.",
    "You must find the required word for the level or you will get a strike!",
    "Improve your skills and earn free apples by playing solo mode!",
};

const std::array<const char*, TipDialog::NUM_TIPS> TipDialog::mHintsForDialogImages = {
    "locker_small.png", "big_x.png", "eraser.png", "hint.png", "big_x.png", "apple_basket.png",
};

namespace {
constexpr const char* DIALOG_BACKGROUND = "dialog2.png";
constexpr const char* DIALOG_FONT = "Assets/EraserRegular.ttf";
constexpr const char* CHECK_BOX_CAPTION = "Check to prevent future hints";
constexpr const char* DISABLED_KEY = "HINTS_DISABLED";
constexpr int DIALOG_Z = 100; // above every node of the layout
// Places on the board, in fractions of the dialog's picture: the tip's text from the top, its
// picture under it, the check box row at the foot of the board.
constexpr float TEXT_TOP = 0.86f;
constexpr float ICON_Y = 0.4f;
constexpr float CHECK_X = 0.07f;
constexpr float CHECK_Y = 0.1f;
constexpr float CHECK_WIDTH = 0.075f;
constexpr float CAPTION_GAP = 0.02f;

// Pixels on the 1080x1920 display; the type scale keeps the proportion elsewhere.
constexpr float TEXT_SIZE = 40.0f;
constexpr float CAPTION_SIZE = 32.0f;

// Keys count from 1 while tips count from 0: tip 0 is kept under HINT1, tip 5 under HINT6.
std::string shownKey(int tip) {
    return "HINT" + std::to_string(tip + 1);
}

// The tip number is taken as the enum's value unchanged, so the enum must be numbered in the order
// of the tip arrays.
GameData::HintDialogData::Hints asHint(int tip) {
    return static_cast<GameData::HintDialogData::Hints>(tip);
}
} // namespace

TipDialog::TipDialog(PlayScreenHost& host) : mHost(host) {}

TipDialog::~TipDialog() = default;

// A key absent from the store reads as false, so on a first run no tip counts as shown and tips
// are on.
void TipDialog::readHintDialogDataFromFlash() {
    UserDefault& settings = UserDefault::getInstance();
    for (int tip = 0; tip < NUM_TIPS; ++tip)
        mSharedGameData.setHintShown(asHint(tip), settings.getBoolForKey(shownKey(tip).c_str(), false));
    mSharedGameData.setTipsDisabled(settings.getBoolForKey(DISABLED_KEY, false));
}

// Writes every flag, not just the changed one, so saving a record that was not read first would
// overwrite the earlier flags.
void TipDialog::persistHintDialogDataToFlash() {
    UserDefault& settings = UserDefault::getInstance();
    for (int tip = 0; tip < NUM_TIPS; ++tip)
        settings.setBoolForKey(shownKey(tip).c_str(), mSharedGameData.isHintShown(asHint(tip)));
    settings.setBoolForKey(DISABLED_KEY, mSharedGameData.areTipsDisabled());
    settings.flush();
}

// The lowest unshown index wins: with tips 0 and 1 shown, the answer is 2.
int TipDialog::tipToShow() {
    if (mSharedGameData.areTipsDisabled())
        return NO_TIP;
    for (int tip = 0; tip < NUM_TIPS; ++tip) {
        if (!mSharedGameData.isHintShown(asHint(tip)))
            return tip;
    }
    return NO_TIP;
}

bool TipDialog::show() {
    const int tip = tipToShow();
    Node* screen = mHost.screenNode();
    // These checks, and the one on the board's picture, come before the host is touched, so a
    // false return leaves the game running.
    if (tip == NO_TIP || mDialog || !screen)
        return false;
    DialogBox* dialog = DialogBox::dialogBoxWithFile(DIALOG_BACKGROUND);
    if (!dialog)
        return false;
    mHost.setDialogOpen(true);
    mHost.pauseLevelTimer();
    mHost.showBoard(false); // the clock stands under the tip: so does the board
    mHost.setTouchEnabled(false);

    dialog->setName(NODE_NAME);
    dialog->initDialogNoBus();
    const float width = dialog->getWidth();
    const float height = dialog->getHeight();
    const bool smallIcon = tip == 1 || tip == 4; // the big X is drawn for the whole board
    dialog->addIcon(mHintsForDialogImages[static_cast<size_t>(tip)], 0.5f, ICON_Y, smallIcon ? 0.1f : 1.0f);
    // Font sizes need the final scale now, though it is applied to the dialog only after
    // everything is placed.
    const float drawn = dialog->screenFitScale(); // the dialog's scale, below
    dialog->addLabel(DIALOG_FONT, mHintsForDialog[static_cast<size_t>(tip)],
                     TypeScale::sizeFor(DIALOG_FONT, TEXT_SIZE, drawn));
    dialog->setLabel1Position(0.5f * width, TEXT_TOP * height);
    dialog->setLabelColor(Color3B::WHITE);

    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialog->setPosition(screen->convertToNodeSpace(origin + Vec2(visible.width / 2, visible.height * 0.37f)));
    // The box and its caption stand on the board, above its wooden rim.
    dialog->addCheckBox(CHECK_X * width, CHECK_Y * height);
    float captionX = CHECK_X * width;
    float rowMiddle = CHECK_Y * height;
    if (CheckBox* box = dialog->getCheckBox()) {
        // The box is only shrunk to fit: one narrower than its share of the board keeps its size.
        const float boxWidth = box->getContentSize().width;
        if (boxWidth > CHECK_WIDTH * width)
            box->setScale(CHECK_WIDTH * width / boxWidth);
        // Measured after the scaling, so the caption starts just right of the box as drawn and
        // lines up with its middle.
        const Rect shown = box->getBoundingBox();
        captionX = shown.getMaxX() + CAPTION_GAP * width;
        rowMiddle = shown.getMidY();
    }
    dialog->addLabel2(DIALOG_FONT, CHECK_BOX_CAPTION, TypeScale::sizeFor(DIALOG_FONT, CAPTION_SIZE, drawn),
                      captionX, rowMiddle);
    if (Label* caption = dialog->getLabel2())
        caption->setAnchorPoint(Vec2(0.0f, 0.5f));
    dialog->addCheckBoxListener(
        [this](Ref*, CheckBox::EventType type) { setTipsDisabled(type == CheckBox::EventType::SELECTED); });
    dialog->addCloseIconListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED)
            close();
    });

    // Counted as shown on opening, not on closing, so leaving the game with the tip open does not
    // bring it back.
    mSharedGameData.markHintAsShown(asHint(tip));
    persistHintDialogDataToFlash();
    dialog->setScale(drawn); // keeps the board's shape on every display
    screen->addChild(dialog, DIALOG_Z);
    mDialog = dialog;
    return true;
}

void TipDialog::setTipsDisabled(bool disabled) {
    mSharedGameData.setTipsDisabled(disabled);
    persistHintDialogDataToFlash();
}

void TipDialog::close() {
    if (!mDialog)
        return;
    // This reference keeps the dialog alive after its removal from the screen, which matters when
    // the call comes from its own close icon.
    RefPtr<DialogBox> closing = std::move(mDialog);
    closing->removeFromParent();
    mHost.setTouchEnabled(true);
    mHost.showBoard(true);
    mHost.resumeLevelTimer();
    mHost.setDialogOpen(false);
}
