/*
 * Wraps a label as a menu item that grows by a fifth while selected and changes colour when
 * disabled. The zoom runs as a tagged action on the item, so that a new one can find and replace
 * the one before it. The label is a child, and the item takes over its size for the touch area.
 */
#include "engine/MenuItemLabel.h"

#include "engine/ActionInterval.h"

namespace engine {

namespace {
const std::string EMPTY;
constexpr int ZOOM_ACTION_TAG = 0x7a00;
} // namespace

MenuItemLabel* MenuItemLabel::create(Label* label, const MenuCallback& callback) {
    MenuItemLabel* item = makeAutoreleased<MenuItemLabel>();
    item->initWithLabel(label, callback);
    return item;
}

bool MenuItemLabel::init() {
    return initWithLabel(nullptr, nullptr);
}

bool MenuItemLabel::initWithLabel(Label* label, const MenuCallback& callback) {
    initWithCallback(callback);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Label* label) {
    if (mLabel) {
        removeChild(mLabel, true);
    }
    mLabel = label;
    if (label) {
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(0, 0));
        addChild(label);
        setContentSize(label->getContentSize());
        // Kept so that enabling the item again can restore it.
        mColorBackup = label->getColor();
    }
}

void MenuItemLabel::setString(const std::string& text) {
    if (mLabel) {
        mLabel->setString(text);
        setContentSize(mLabel->getContentSize());
    }
}

const std::string& MenuItemLabel::getString() const {
    return mLabel ? mLabel->getString() : EMPTY;
}

void MenuItemLabel::selected() {
    if (!mEnabled) {
        return;
    }
    MenuItem::selected();
    // A zoom still running means the present scale is somewhere in between, so the stored one is
    // kept. If 1.1 were taken as the original of an item at 1, the target would become 1.32, and
    // quick taps would make it grow.
    if (Action* zoom = getActionByTag(ZOOM_ACTION_TAG)) {
        stopAction(zoom);
    } else {
        mOriginalScale = getScale();
    }
    Action* zoomIn = ScaleTo::create(0.1f, mOriginalScale * 1.2f);
    zoomIn->setTag(ZOOM_ACTION_TAG);
    runAction(zoomIn);
}

void MenuItemLabel::unselected() {
    if (!mEnabled) {
        return;
    }
    MenuItem::unselected();
    // Both directions share the tag, so the zoom in must stop first or two actions would set the
    // scale at once.
    stopActionByTag(ZOOM_ACTION_TAG);
    Action* zoomOut = ScaleTo::create(0.1f, mOriginalScale);
    zoomOut->setTag(ZOOM_ACTION_TAG);
    runAction(zoomOut);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts only on a real change. Disabling twice would otherwise save the disabled colour as the
    // one to restore.
    if (mEnabled != enabled && mLabel) {
        if (enabled) {
            mLabel->setColor(mColorBackup);
        } else {
            mColorBackup = mLabel->getColor();
            mLabel->setColor(mDisabledColor);
        }
    }
    MenuItem::setEnabled(enabled);
}

} // namespace engine
