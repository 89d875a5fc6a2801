/*
 * Lets a node claim touches by a caller's rule, and tests whether a point falls on a node. A rule
 * passed to attach can use isOn to spare certain buttons.
 */
#include "ui/TouchShield.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"

using namespace engine;

void TouchShield::attach(Node* owner, Blocks blocks) {
    if (!owner || !blocks)
        return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [blocks = std::move(blocks)](Touch* touch, Event*) {
        // False leaves the touch unclaimed, so it goes on to the nodes below.
        return blocks(touch->getLocation());
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
}

// Null, hidden nodes and disabled menu items are never hit. The point is converted into the node's
// own space, so scale and rotation are accounted for.
bool TouchShield::isOn(const Node* node, const Vec2& worldPoint) {
    if (!node || !node->isEffectivelyVisible())
        return false;
    if (const auto* item = dynamic_cast<const MenuItem*>(node); item && !item->isEnabled())
        return false;
    const Size size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(worldPoint));
}
