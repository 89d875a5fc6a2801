/*
 * Puts touch handling on the screen's items beside the board. install() clones one listener onto
 * each item; the clones' callbacks lead back to this object, where began() decides whether a touch
 * belongs to the item and ended() passes the item to handle(). The callbacks hold this object's
 * pointer, so it must outlive the clones.
 */
#include "play/ItemTouches.h"

#include "app/MusicManager.h"
#include "model/Letter.h"
#include "play/GameScene.h"
#include "ui/CustomSprite.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

#include <initializer_list>

using namespace engine;

namespace {
void playSound(MusicManager::SoundEffect effect) {
    MusicManager::getInstance()->playSoundEffect(effect);
}
} // namespace

ItemTouches::ItemTouches(GameScene& screen, PlayNodes& nodes) : mScreen(screen), mNodes(nodes) {
    mListener = EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* t, Event* e) { return began(t, e); };
    mListener->onTouchEnded = [this](Touch* t, Event* e) { ended(t, e); };
}

ItemTouches::~ItemTouches() = default;

void ItemTouches::install() {
    for (Node* node : mScreen.getPowerUps().tileNodes())
        installOn(node);
    for (Node* node : mScreen.getHelpOverlay().touchTargets())
        installOn(node);
    for (Node* node : std::initializer_list<Node*>{mNodes.helpTile, mNodes.bigX, mNodes.lockerSprite})
        installOn(node);
}

// Asked at both ends of a touch, since the item may be hidden or the screen may start leaving
// while the finger is down. The parent is required because began() converts the touch through it.
bool ItemTouches::isTouchable(const Node* node) const {
    return node && !mScreen.isLeaving() && node->isEffectivelyVisible() && node->getParent();
}

void ItemTouches::installOn(Node* node) {
    if (!node || !mListener)
        return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Clearing the node first keeps a repeated install() from stacking clones that would each
    // handle the same touch. It also drops other listeners bound to that node, so the order of
    // binding matters.
    dispatcher->removeEventListenersForTarget(node);
    EventListener* copy = mListener->clone();
    if (copy)
        dispatcher->addEventListenerWithSceneGraphPriority(copy, node);
}

bool ItemTouches::began(Touch* touch, Event* event) const {
    Node* node = event ? event->getCurrentTarget() : nullptr;
    if (!touch || !isTouchable(node))
        return false;
    auto* sprite = dynamic_cast<CustomSprite*>(node);
    if (!sprite)
        return false;
    // The sprite's rectangle is tested in its parent's coordinates, so the touch is converted to
    // that space and not to the sprite's own.
    const Vec2 local = node->getParent()->convertToNodeSpace(touch->getLocation());
    return sprite->getRect().containsPoint(local);
}

void ItemTouches::ended(Touch* touch, Event* event) {
    Node* node = event ? event->getCurrentTarget() : nullptr;
    // The position is not tested again: a finger that slid off the item before lifting still
    // triggers it.
    if (touch && isTouchable(node))
        handle(node);
}

void ItemTouches::handle(Node* node) {
    if (node == mNodes.bigX) {
        playSound(MusicManager::CLICK);
        mScreen.strikeTimer(0.0f);
    } else if (node == mNodes.lockerSprite) {
        if (mNodes.lockerSprite->getColor() == TileColor::WHITE)
            mScreen.onLockerSelected(node);
    } else if (node == mNodes.helpTile) {
        if (mScreen.getPowerUps().canUsePowerUps()) {
            playSound(MusicManager::CLICK);
            mScreen.getHelpOverlay().show();
        }
    } else if (!mScreen.getHelpOverlay().handleTouch(node)) {
        mScreen.getPowerUps().handleTouch(node);
    }
}
