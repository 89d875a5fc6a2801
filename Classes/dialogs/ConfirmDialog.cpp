/*
 * Shows one modal question or notice at a time and runs the callback that fits the player's
 * answer. Both ask and tell build the dialog through open, then attach their listeners. Each way
 * of closing ends in finish, which removes the dialog before it runs a callback.
 */
#include "dialogs/ConfirmDialog.h"

#include "dialogs/DialogBox.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"

#include <utility>

using namespace engine;

namespace {
constexpr const char* DIALOG_BACKGROUND = "dialog2.png";
constexpr const char* TITLE_FONT = "norwester.ttf";
constexpr const char* TEXT_FONT = "Assets/EraserRegular.ttf";
constexpr float TITLE_SIZE = 40.0f;
constexpr float TEXT_SIZE = 28.0f;
constexpr float DIALOG_WIDTH = 0.8f; // of the visible width
constexpr int DIALOG_Z = 110;        // above the screen's panels and its other dialogs

} // namespace

ConfirmDialog::ConfirmDialog(Names names) : mNames(names) {}
ConfirmDialog::~ConfirmDialog() = default;

DialogBox* ConfirmDialog::getDialog() const {
    return mDialog.get();
}

bool ConfirmDialog::ask(Node* screen, const std::string& title, const std::string& text,
                        const std::string& buttonImage, std::function<void()> onConfirm,
                        std::function<void()> onKeep) {
    DialogBox* dialog = open(screen, title, text);
    // A refused call returns before mOnDismiss is touched, so a dialog already on screen keeps its
    // own answer.
    if (!dialog)
        return false;
    dialog->addButton(buttonImage, 0.5f, 0.1f, 0.9f, 0.5f, 0.0f); // inside the frame on every display
    if (dialog->getButton())
        dialog->getButton()->setName(mNames.button);
    // The listeners hold a plain this, so the ConfirmDialog has to outlive the dialog it shows.
    dialog->addButtonListener(
        Widget::whenTouchEnds([this, onConfirm = std::move(onConfirm)] { finish(onConfirm); }));
    mOnDismiss = std::move(onKeep);
    dialog->addCloseIconListener(Widget::whenTouchEnds([this] { dismiss(); }));
    return true;
}

bool ConfirmDialog::tell(Node* screen, const std::string& title, const std::string& text,
                         std::function<void()> onClosed) {
    DialogBox* dialog = open(screen, title, text);
    if (!dialog)
        return false;
    mOnDismiss = std::move(onClosed);
    dialog->addCloseIconListener(Widget::whenTouchEnds([this] { dismiss(); }));
    return true;
}

DialogBox* ConfirmDialog::open(Node* screen, const std::string& title, const std::string& text) {
    if (mDialog || !screen)
        return nullptr;
    DialogBox* dialog = DialogBox::dialogBoxWithFile(DIALOG_BACKGROUND);
    if (!dialog) {
        log("%s: %s", title.c_str(), text.c_str());
        return nullptr;
    }
    dialog->setName(mNames.dialog);
    dialog->initDialogNoBus();
    if (dialog->getCloseIcon())
        dialog->getCloseIcon()->setName(mNames.close);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    // Sizes in the dialog's own space: on screen they grow with its scale, never under the floor.
    const float fit = dialog->getWidth() > 0 ? DIALOG_WIDTH * visible.width / dialog->getWidth() : 1.0f;
    const float fontScale = TypeScale::factor();
    // The size is made readable as it will appear on screen, then divided by fit because setScale
    // below enlarges it again. With fit 2 and font scale 1, 40 is checked as 80; if that passes
    // unchanged, the title is created at 40.
    dialog->addTitle(TITLE_FONT, title,
                     TypeScale::readableSize(TITLE_FONT, TITLE_SIZE * fontScale * fit) / fit,
                     DialogBox::TITLE_COLOUR);
    dialog->addLabel(TEXT_FONT, text, TypeScale::readableSize(TEXT_FONT, TEXT_SIZE * fontScale * fit) / fit);
    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The centre of the visible area is converted to the screen node's space, since the dialog
    // becomes its child and that node may be moved or scaled.
    dialog->setPosition(screen->convertToNodeSpace(origin + Vec2(visible.width / 2, visible.height / 2)));
    dialog->setScale(fit);
    screen->addChild(dialog, DIALOG_Z);
    mDialog = dialog;
    return dialog;
}

void ConfirmDialog::finish(const std::function<void()>& then) {
    if (!mDialog)
        return;
    // Held until the end of this call: the touch handler that got here belongs to the dialog.
    RefPtr<DialogBox> closing = std::move(mDialog);
    // Cleared before the callback runs, so a callback that opens another dialog can set a new
    // answer without losing it here.
    mOnDismiss = nullptr;
    closing->removeFromParent();
    if (then)
        then();
}

// Takes the dialog away without running either callback; dismiss is the one that answers for the
// player.
void ConfirmDialog::close() {
    finish(nullptr);
}

void ConfirmDialog::dismiss() {
    // Taken out first, because finish clears mOnDismiss and would otherwise empty the very
    // function it was given.
    const std::function<void()> then = std::exchange(mOnDismiss, nullptr);
    finish(then);
}
