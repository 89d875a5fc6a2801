/*
 * Builds a modal message on the host's screen and takes it down again. Both show overloads end in
 * the one that takes a text and a picture; it marks the host's dialog as open and turns its touch
 * off, and close undoes both before it runs the callback. mDialog is the state: set means a
 * message is up, and a further show is ignored until close has emptied it.
 */
#include "dialogs/MessageDialog.h"

#include "dialogs/DialogBox.h"
#include "play/PlayScreenHost.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/Label.h"

using namespace engine;

// Rows are picked by the value of LockerDialogPair, so their order must follow the enum. A row too
// few would still compile and leave null pointers, from which show cannot make its strings.
const std::array<LockerDialogEntry, NUM_LOCKER_DIALOG_PAIRS> g_lockerDialogData = {{
    {"You don't have enough apples to buy that item.", "shopping.png"},
    {"You don't have enough stars to buy that item.", "shopping.png"},
    {"Sorry, you can't use that power-up in a timed tournament.", "error.png"},
    {"You can't use that now because you don't have a strike.", "error.png"},
    {"You have already found the required word so you can't use that powerup now!", "error.png"},
    {"You can't use that now because you already have a bell active.", "error.png"},
    {"Sorry you are out. Open the locker and trade in some apples to get more.", "locker_small.png"},
    {"Sorry you are out. Open the locker and trade in some stars to get more.", "locker_small.png"},
    {"The bulb has no word left to show you: only the required word is left. The tutor can help you find it.",
     "error.png"},
    {"Wait a moment: the bus has not finished its trip yet.", "error.png"},
    {"You can't shuffle now: the letters the hint marked would move. Spell and confirm a word first.",
     "error.png"},
}};

namespace {
constexpr const char* DIALOG_BACKGROUND = "dialog2.png";
constexpr const char* DIALOG_FONT = "Assets/EraserRegular.ttf";
constexpr int DIALOG_Z = 100;

// Pixels on the 1080x1920 display; the type scale keeps the proportion elsewhere.
constexpr float MESSAGE_SIZE = 40.0f;
} // namespace

MessageDialog::MessageDialog(PlayScreenHost& host) : mHost(host) {}

// Defined here because the header only declares DialogBox, while this file sees the whole type.
MessageDialog::~MessageDialog() = default;

void MessageDialog::show(LockerDialogPair pair) {
    const auto index = static_cast<size_t>(pair);
    // A value outside the table shows nothing; a negative one becomes a huge size_t and fails the
    // same test.
    if (index < g_lockerDialogData.size())
        show(g_lockerDialogData[index].text, g_lockerDialogData[index].image);
}

void MessageDialog::show(const std::string& text, const std::string& image) {
    if (mDialog)
        return; // one message at a time
    Node* screen = mHost.screenNode();
    DialogBox* dialog = DialogBox::dialogBoxWithFile(DIALOG_BACKGROUND);
    // Checked before the host is changed: a failure past this point would leave its touch off with
    // no dialog to close.
    if (!screen || !dialog)
        return;
    mHost.setDialogOpen(true);
    mHost.setTouchEnabled(false);
    dialog->setName(NODE_NAME);
    dialog->initDialogNoBus();
    const int displayClass = mHost.displayClass();
    dialog->addLabel(DIALOG_FONT, text,
                     TypeScale::sizeFor(DIALOG_FONT, MESSAGE_SIZE, dialog->screenFitScale()));
    // The text sits in the upper part and the icon in the lower, at 0.25. On a board of 800 by 600
    // the text's place is (400, 450).
    dialog->setLabel1Position(0.5f * dialog->getWidth(), 0.75f * dialog->getHeight());
    dialog->setLabelColor(Color3B::WHITE);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The middle of the visible area is a world point, while a child's position is in its parent's
    // space.
    dialog->setPosition(screen->convertToNodeSpace(origin + Vec2(visible.width / 2, visible.height / 2)));
    const bool smallIcon = displayClass == 7 || displayClass == 11;
    dialog->addIcon(image, 0.5f, 0.25f, ScreenLayout::scaleX() * (smallIcon ? 0.75f : 1.0f));
    dialog->addCloseIconListener([this](Ref*, Widget::TouchEventType type) {
        // Acts on the release alone, as the listener is also called for the touch's other stages.
        if (type == Widget::TouchEventType::ENDED)
            close();
    });
    dialog->setScale(dialog->screenFitScale()); // keeps the board's shape on every display
    screen->addChild(dialog, DIALOG_Z);
    mDialog = dialog;
}

void MessageDialog::close() {
    // Closing with nothing shown must not turn the host's touch on or run the callback.
    if (!mDialog)
        return;
    // Held until the end of this call: the close icon's own touch handler is running inside it.
    RefPtr<DialogBox> closing = std::move(mDialog);
    closing->removeFromParent();
    mHost.setTouchEnabled(true);
    mHost.setDialogOpen(false);
    // Runs last, with mDialog already given up, so the callback can show another message without
    // its host settings being undone here.
    if (mOnClosed)
        mOnClosed();
}
