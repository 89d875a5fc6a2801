#include "dialogs/NoticeDialog.h"

#include "dialogs/DialogBox.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

namespace {
constexpr float TITLE_SIZE = 40.0f;
constexpr float TEXT_SIZE = 24.0f;   // as the menu's notices: a few lines fit the board on every display
constexpr float DIALOG_WIDTH = 0.8f; // of the visible width
constexpr int DIALOG_Z = 110;        // above the screen's own panels
} // namespace

NoticeDialog::NoticeDialog() = default;
NoticeDialog::~NoticeDialog() = default;

bool NoticeDialog::tell(Node* screen, const std::string& name, const std::string& title,
                        const std::string& text) {
    if (mDialog || !screen)
        return false;
    DialogBox* dialog = DialogBox::dialogBoxWithFile("dialog2.png");
    if (!dialog) {
        log("%s: %s", title.c_str(), text.c_str());
        return false;
    }
    dialog->setName(name);
    dialog->initDialogNoBus();
    if (dialog->getCloseIcon())
        dialog->getCloseIcon()->setName(CLOSE_NAME);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    // One scale both ways keeps the text's shape; the font sizes make up for it.
    const float fit = dialog->getWidth() > 0 ? DIALOG_WIDTH * visible.width / dialog->getWidth() : 1.0f;
    const float fontScale = TypeScale::factor();
    dialog->addTitle("norwester.ttf", title,
                     TypeScale::readableSize("norwester.ttf", TITLE_SIZE * fontScale) / fit,
                     DialogBox::TITLE_COLOUR);
    dialog->addLabel("Assets/EraserRegular.ttf", text,
                     TypeScale::readableSize("Assets/EraserRegular.ttf", TEXT_SIZE * fontScale) / fit);
    dialog->addCloseIconListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED)
            close();
    });
    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialog->setPosition(screen->convertToNodeSpace(origin + Vec2(visible.width / 2, visible.height / 2)));
    dialog->setScale(fit);
    screen->addChild(dialog, DIALOG_Z);
    mDialog = dialog;
    return true;
}

void NoticeDialog::close() {
    if (!mDialog)
        return;
    // Held until the end of this call: the touch handler that got here belongs to the dialog.
    RefPtr<DialogBox> closing = std::move(mDialog);
    closing->removeFromParent();
}
