/*
 * Holds a callback together with an enabled and a selected flag. A Menu calls selected and
 * unselected as a touch moves and activate on release, and derived items override the state
 * methods to change their look.
 */
#include "engine/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const MenuCallback& callback) {
    MenuItem* item = makeAutoreleased<MenuItem>();
    item->initWithCallback(callback);
    return item;
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const MenuCallback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    mCallback = callback;
    return true;
}

void MenuItem::activate() {
    if (mEnabled && mCallback) {
        // Keep ourselves alive: the callback may remove the menu.
        RefPtr<MenuItem> keep(this);
        // Called through a copy, so that a callback which sets a new one on this item does not
        // destroy the function still running.
        MenuCallback callback = mCallback;
        callback(this);
    }
}

void MenuItem::selected() {
    mSelected = true;
}

void MenuItem::unselected() {
    mSelected = false;
}

void MenuItem::setEnabled(bool enabled) {
    mEnabled = enabled;
    markDirty();
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

} // namespace engine
