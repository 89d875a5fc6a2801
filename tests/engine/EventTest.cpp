// Touch routing, menus, the back key and notifications.

#include "EngineFixture.h"

#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "engine/NotificationCenter.h"

#include <thread>

using namespace engine;

namespace {

class EventTest : public EngineFixture {
protected:
    // A 100x100 node at (x, y) whose listener records what it hears under its name.
    EventListenerTouchOneByOne* addTouchNode(Node* parent, const std::string& name, int z, bool claims,
                                             bool swallows) {
        // The node gets no position, so nodes added to the same parent lie on top of each other
        // and only drawing order tells them apart.
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(100, 100));
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The answer is fixed by claims and the touch's place is not looked at, so what heard
        // shows is purely the dispatcher's choice of listeners and their order.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claims;
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Both phases use the same touch id, which is what ties the end to the listeners that claimed
    // the beginning.
    void tap(const Vec2& at) {
        auto* dispatcher = director()->getEventDispatcher();
        dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 1, at);
        dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, 1, at);
    }

    std::vector<std::string> heard;
};

} // namespace

// The nodes are added in the order 0, 5, 2, so neither the order of adding nor its reverse gives
// the right answer. The other two would claim the touch if it reached them, so their absence shows
// that the top one swallowed it.
TEST_F(EventTest, TopmostFirstAndSwallowStopsTheRest) {
    Scene* scene = runScene();
    addTouchNode(scene, "bottom", 0, true, false);
    addTouchNode(scene, "top", 5, true, true);
    addTouchNode(scene, "middle", 2, true, false);
    tap(Vec2(10, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "top:ended"}));
}

// A child with a negative z order is drawn before its parent and so lies beneath it. That puts
// childBelow after parent in the list, yet still ahead of lowerSibling, because a whole subtree is
// drawn together.
TEST_F(EventTest, NestedNodesHearInTheOrderTheyAreDrawnTopmostFirst) {
    Scene* scene = runScene();
    addTouchNode(scene, "parent", 1, true, false);
    Node* parent = scene->getChildByName("parent");
    addTouchNode(parent, "childAbove", 0, true, false);
    addTouchNode(parent, "childBelow", -1, true, false);
    addTouchNode(parent->getChildByName("childAbove"), "grandchild", 0, true, false);
    addTouchNode(scene, "lowerSibling", 0, true, false);
    addTouchNode(scene, "upperSibling", 2, true, false);
    tap(Vec2(10, 10));
    // Six nodes claim the touch, and the beginning goes to all of them before the end goes to any,
    // so the first six entries are exactly the beginnings.
    const std::vector<std::string> began(heard.begin(), heard.begin() + 6);
    EXPECT_EQ(began, (std::vector<std::string>{"upperSibling:began", "grandchild:began", "childAbove:began",
                                               "parent:began", "childBelow:began", "lowerSibling:began"}));
}

// Three reasons for silence side by side: the top one is disabled and hears nothing, the middle
// one refuses the touch and so misses its end, and the bottom one claims it and hears both phases.
TEST_F(EventTest, NonSwallowingClaimsAllHearTheEndAndDisabledHearsNothing) {
    Scene* scene = runScene();
    addTouchNode(scene, "bottom", 0, true, false);
    addTouchNode(scene, "top", 5, true, false)->setEnabled(false);
    addTouchNode(scene, "middle", 2, false, false);
    tap(Vec2(10, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"middle:began", "bottom:began", "bottom:ended"}));
}

TEST_F(EventTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    runScene();
    Node* orphan = Node::create();
    // It would claim and swallow the touch, so an empty list can only mean that it was not asked.
    addTouchNode(orphan, "orphan", 0, true, true);
    tap(Vec2(10, 10));
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventTest, MenuActivatesTheTopmostEnabledItemUnderTheTouch) {
    Scene* scene = runScene();
    std::vector<std::string> activated;
    auto makeItem = [&](const std::string& name) {
        MenuItem* item = MenuItem::create([&activated, name](Ref*) { activated.push_back(name); });
        item->setContentSize(Size(200, 100));
        item->setPosition(Vec2(0, 0));
        return item;
    };
    // The first two items share one place and the later one lies on top. The third ends up at 960
    // + 500 = 1460, clear of both.
    MenuItem* under = makeItem("under");
    MenuItem* over = makeItem("over");
    MenuItem* elsewhere = makeItem("elsewhere");
    elsewhere->setPosition(Vec2(0, 500));
    Menu* menu = Menu::create(under, over, elsewhere);
    menu->setPosition(Vec2(540, 960));
    scene->addChild(menu);
    tap(Vec2(540, 960));
    // A disabled item does not block the touch: the same tap now falls through to the item beneath
    // it.
    over->setEnabled(false);
    tap(Vec2(540, 960));
    tap(Vec2(540, 1460));
    tap(Vec2(10, 10)); // misses every item
    // The next tap repeats one that has just activated an item, so a menu that ignored its own
    // visibility would add a fourth name.
    menu->setVisible(false);
    tap(Vec2(540, 1460));
    EXPECT_EQ(activated, (std::vector<std::string>{"over", "under", "elsewhere"}));
}

TEST_F(EventTest, TouchMovedOffAnItemCancelsItsActivation) {
    Scene* scene = runScene();
    int activated = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++activated; });
    item->setContentSize(Size(100, 100));
    Menu* menu = Menu::create(item);
    menu->setPosition(Vec2(500, 500));
    scene->addChild(menu);
    auto* dispatcher = director()->getEventDispatcher();
    // The id 3 must stay the same through all phases, or the move and the end would not belong to
    // the touch that selected the item.
    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 3, Vec2(500, 500));
    EXPECT_TRUE(item->isSelected());
    // The item is 100 wide around (500, 500), so this point is well outside. Leaving it clears the
    // selection at once, and the end of the touch then finds nothing to activate.
    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::MOVED, 3, Vec2(900, 900));
    EXPECT_FALSE(item->isSelected());
    dispatcher->dispatchTouch(EventDispatcher::TouchPhase::ENDED, 3, Vec2(900, 900));
    EXPECT_EQ(activated, 0);
}

TEST_F(EventTest, BackKeyReachesTheKeyboardListener) {
    Scene* scene = runScene();
    std::vector<KeyCode> pressed;
    auto* keys = EventListenerKeyboard::create();
    // Only the release callback is set, so the press dispatched below leaves no entry and the list
    // holds one key, not two.
    keys->onKeyReleased = [&](KeyCode key, Event*) { pressed.push_back(key); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    director()->getEventDispatcher()->dispatchKey(KeyCode::KEY_BACK, true);
    director()->getEventDispatcher()->dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::KEY_BACK});
    // The two names share one value, so code that handles either handles both, and a switch could
    // not list them as separate cases.
    EXPECT_EQ(KeyCode::KEY_BACK, KeyCode::KEY_ESCAPE);
}

TEST_F(EventTest, NotificationFromAnotherThreadArrivesAtTheNextFrameOnTheMainThread) {
    runScene();
    auto& center = NotificationCenter::getInstance();
    int owner = 0;
    std::vector<std::thread::id> deliveredOn;
    int payloadSeen = 0;
    // The address of owner serves only as a key for removing the observer later; its value is not
    // used.
    center.addObserver(
        &owner,
        [&](Ref* object) {
            deliveredOn.push_back(std::this_thread::get_id());
            // The payload is an int that travels under the type Ref*, so it must be cast back by
            // way of void* and never used as a Ref. Nothing checks this: the poster and the
            // observer have to agree on the type.
            payloadSeen = *static_cast<int*>(static_cast<void*>(object));
        },
        "tournament.start");
    std::thread poster([&] { center.postFromAnyThread("tournament.start", std::make_shared<int>(42)); });
    // Joining makes sure the post has happened, so an empty list afterwards means that delivery is
    // waiting and not that the thread is late.
    poster.join();
    EXPECT_TRUE(deliveredOn.empty()) << "delivered before the next frame";
    EXPECT_EQ(center.pendingCount(), 1u);
    step();
    ASSERT_EQ(deliveredOn.size(), 1u);
    EXPECT_EQ(deliveredOn[0], std::this_thread::get_id());
    EXPECT_EQ(payloadSeen, 42);
    // A second frame shows that delivery took the notification off the queue.
    step();
    EXPECT_EQ(deliveredOn.size(), 1u);
    // The callback refers to locals of this test and the fixture does not reset the center, so the
    // observer has to be removed before they go out of scope.
    center.removeAllObservers(&owner);
}

TEST_F(EventTest, ObserverFilteringAndRemovalDuringDelivery) {
    auto& center = NotificationCenter::getInstance();
    Node* sender = Node::create();
    int a = 0, b = 0, c = 0;
    center.addObserver(
        &a,
        [&](Ref*) {
            ++a;
            // Runs during the first post, before b has had its turn. b is still registered when
            // that post starts, yet its count stays 0, so a removal takes effect within a delivery
            // already under way.
            center.removeObserver(&b, "n");
        },
        "n");
    center.addObserver(
        &b, [&](Ref*) { ++b; }, "n");
    // Tied to one sender, so it hears the second post only. The observers without a sender take
    // posts from anyone, which is why a reaches 2 and c stays at 1.
    center.addObserver(
        &c, [&](Ref*) { ++c; }, "n", sender);
    center.postNotification("n");
    center.postNotification("n", sender);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    // These observers also hold references to locals, so none may outlive the test.
    for (void* target : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)}) {
        center.removeAllObservers(target);
    }
}

TEST_F(EventTest, AClonedListenerHearsForItsOwnNode) {
    Scene* scene = runScene();
    auto* original = EventListenerTouchOneByOne::create();
    original->setSwallowTouches(true);
    // Takes the name from the event and not from a captured node, so one function shared by both
    // listeners can show which node it was called for.
    original->onTouchBegan = [this](Touch*, Event* event) {
        heard.push_back(event->getCurrentTarget()->getName());
        return true;
    };
    std::vector<Node*> nodes;
    for (const char* name : {"first", "second"}) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(Size(100, 100));
        // Gives z order 0 to the first and 1 to the second, so the second is on top for the first
        // tap.
        scene->addChild(node, int(nodes.size()));
        nodes.push_back(node);
    }
    auto* dispatcher = director()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(original, nodes[0]);
    // Cloned after the original was attached: the copy keeps the callback and the swallow flag but
    // is then bound to a node of its own.
    auto* copy = original->clone();
    dispatcher->addEventListenerWithSceneGraphPriority(copy, nodes[1]);
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_EQ(copy->getSceneGraphNode(), nodes[1]);
    tap(Vec2(10, 10));
    // Drops the second node below the first, so the next tap must go the other way. Order is
    // therefore read anew for a touch, not fixed when the listener is added.
    nodes[1]->setLocalZOrder(-1);
    tap(Vec2(10, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "first"})) << "each hears for its own node, topmost";
}

TEST_F(EventTest, AHiddenNodeOrOneUnderAHiddenAncestorTakesNoTouch) {
    Scene* scene = runScene();
    addTouchNode(scene, "panel", 1, true, false);
    Node* panel = scene->getChildByName("panel");
    // The button's own flag stays visible throughout, so only the panel above it can keep it from
    // the first tap.
    addTouchNode(panel, "button", 0, true, true);
    addTouchNode(scene, "hidden", 2, true, true);
    scene->getChildByName("hidden")->setVisible(false);
    panel->setVisible(false);
    tap(Vec2(10, 10));
    EXPECT_TRUE(heard.empty());
    // Now the button swallows the touch before the panel, drawn beneath it, can hear. The node
    // named hidden would be above both at z order 2, but it is still off.
    panel->setVisible(true);
    tap(Vec2(10, 10));
    EXPECT_EQ(heard, (std::vector<std::string>{"button:began", "button:ended"}));
}
