/*
 * Turns touches into selection and activation of the menu's items. The touch listener is made on
 * the first onEnter and kept until the menu is destroyed. The item under the finger is held in
 * mSelectedItem: it is set when a touch begins, follows the finger as it moves, and is cleared
 * before activation, on cancel and on exit. The align methods place the children in a column or
 * row centred on the menu's origin.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = makeAutoreleased<Menu>();
    menu->initWithArray(items);
    return menu;
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    // Items are placed relative to the centre of the screen unless the menu is moved.
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    setPosition(Vec2(origin.x + size.width / 2, origin.y + size.height / 2));
    setCascadeOpacityEnabled(true);
    // Rising z-orders put later items above earlier ones, and so ahead of them in the touch test.
    int z = 0;
    for (MenuItem* item : items) {
        if (item) {
            addChild(item, z++);
        }
    }
    return true;
}

Menu::~Menu() {
    if (mListener) {
        // Balances the retain in onEnter.
        mListener->release();
    }
}

MenuItem* Menu::getItemForTouch(const Touch* touch) const {
    if (!touch) {
        return nullptr;
    }
    const auto& children = getChildren();
    // Topmost first: children draw in order, so walk them backwards.
    std::vector<Node*> ordered(children.begin(), children.end());
    // A copy is sorted because the node's own list is put in order only when it is next visited,
    // and a touch may come before that.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Node* l, const Node* r) { return l->getLocalZOrder() < r->getLocalZOrder(); });
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // The point is taken into the item's own space, so the scale and rotation of the item and
        // its ancestors are accounted for.
        const Vec2 local = item->convertToNodeSpace(touch->getLocation());
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::onEnter() {
    Layer::onEnter();
    if (!mListener) {
        mListener = EventListenerTouchOneByOne::create();
        mListener->retain();
        mListener->setSwallowTouches(true);
        mListener->onTouchBegan = [this](Touch* touch, Event*) {
            // A touch is refused while another one holds an item, so a second finger cannot take
            // over the selection.
            if (!mEnabled || !isEffectivelyVisible() || mSelectedItem) {
                return false;
            }
            mSelectedItem = getItemForTouch(touch);
            if (!mSelectedItem) {
                return false;
            }
            mSelectedItem->selected();
            return true;
        };
        mListener->onTouchMoved = [this](Touch* touch, Event*) {
            // The finger may slide off an item, which unselects it, and onto another, which then
            // becomes the one activated on release.
            MenuItem* current = getItemForTouch(touch);
            if (current != mSelectedItem) {
                if (mSelectedItem) {
                    mSelectedItem->unselected();
                }
                mSelectedItem = current;
                if (mSelectedItem) {
                    mSelectedItem->selected();
                }
            }
        };
        mListener->onTouchEnded = [this](Touch*, Event*) {
            // The reference keeps the item alive, and the member is cleared first, because the
            // callback may remove this menu or its items.
            RefPtr<MenuItem> item(mSelectedItem);
            mSelectedItem = nullptr;
            if (item) {
                item->unselected();
                item->activate();
            }
        };
        mListener->onTouchCancelled = [this](Touch*, Event*) {
            if (mSelectedItem) {
                mSelectedItem->unselected();
            }
            mSelectedItem = nullptr;
        };
    }
    // The menu can enter more than once with the same listener, so it is added only when not
    // already registered.
    if (!mListener->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener,
                                                                                              this);
    }
}

void Menu::onExit() {
    // Without this, a menu leaving in the middle of a touch would come back with an item still
    // highlighted.
    if (mSelectedItem) {
        mSelectedItem->unselected();
        mSelectedItem = nullptr;
    }
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps only between items. Heights of 20 and 30 with
    // padding 10 make 60, so y starts at 30 and the items are placed at 20 and -15. The positions
    // are centres, which fits the centred anchor that MenuItem sets.
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Runs left to right from the negative half: widths of 20 and 30 with padding 10 give centres
    // at -20 and 15.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

} // namespace engine
