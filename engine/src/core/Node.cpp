/*
 * Implements the scene tree. A parent retains its children, passes enter and exit events down to
 * them, and draws them in z-order through visit, combining transforms and opacity on the way.
 * Actions, timers and event listeners live in the director's managers with the node as their
 * target, paused while the node is not running and resumed by onEnter. Visible changes are
 * reported through markDirty.
 */
#include "engine/Node.h"

#include "EngineInternal.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shared by all nodes and raised on each add or reorder, so siblings with equal z-order can be
// drawn in the order they came.
unsigned gNextArrival = 0;
constexpr float PI = 3.14159265358979f;
} // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

bool Node::init() {
    return true;
}

Node::~Node() {
    // The managers know this node by its address, so their entries must go before the memory does.
    // With no live director there is nothing to clear.
    if (Director* director = detail::liveDirector()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : mChildren) {
        // Others may hold a reference and keep a child alive longer than its parent, so the back
        // pointer is cleared before the release.
        child->mParent = nullptr;
        child->release();
    }
}

void Node::markDirty() {
    detail::noteChange();
}

// --- hierarchy

void Node::addChild(Node* child) {
    addChild(child, child ? child->mLocalZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child || child == this) {
        return;
    }
    // A node has one parent at a time. To move it, remove it from the old parent first, holding a
    // reference so that it is not destroyed in between.
    if (child->mParent) {
        log("Node::addChild: '%s' already has a parent", child->mName.c_str());
        return;
    }
    child->retain();
    child->mParent = this;
    child->mLocalZOrder = localZOrder;
    child->mOrderOfArrival = ++gNextArrival;
    mChildren.push_back(child);
    // Sorting waits for the next visit, so adding many children costs one sort.
    mChildrenNeedSort = true;
    // A child joining a running parent has missed both events, so they are sent now. Otherwise the
    // child waits for the parent's own onEnter.
    if (mRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    markDirty();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) {
        child->mTag = tag;
    }
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->mName = name;
    }
    addChild(child, localZOrder);
}

// The order matters: the child leaves the stage while it still has its parent, is cleaned up, then
// taken off the list, and released last because that may destroy it. Without cleanup its actions
// and timers are kept, paused by onExit, and go on when it is added again.
void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) {
        return;
    }
    if (child->mRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) {
        child->cleanup();
    }
    // Find again: onExit handlers may have changed the list.
    it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it != mChildren.end()) {
        mChildren.erase(it);
    }
    child->mParent = nullptr;
    child->release();
    markDirty();
}

void Node::removeAllChildren() {
    // The list is read afresh each time round, since exit handlers may add or remove children.
    while (!mChildren.empty()) {
        removeChild(mChildren.back(), true);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanupNode) {
    if (mParent) {
        mParent->removeChild(this, cleanupNode);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : mChildren) {
        if (child->mTag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : mChildren) {
        if (child->mName == name) {
            return child;
        }
    }
    return nullptr;
}

// Searches this node and its whole subtree, depth first, whereas getChildByName looks at direct
// children only.
Node* Node::findNodeByName(const std::string& name) {
    if (mName == name) {
        return this;
    }
    for (Node* child : mChildren) {
        if (Node* found = child->findNodeByName(name)) {
            return found;
        }
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->mParent != this) {
        return;
    }
    child->mLocalZOrder = localZOrder;
    // A new arrival number puts the child above siblings of the same z-order, even if its own
    // z-order did not change.
    child->mOrderOfArrival = ++gNextArrival;
    mChildrenNeedSort = true;
    markDirty();
}

// Climbs to the root of the tree. The result is null when that root is not a Scene, as for a node
// not yet added to one.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->mParent) {
        node = node->mParent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setUserObject(Ref* object) {
    mUserObject = object;
}

// --- geometry

void Node::setPosition(const Vec2& position) {
    if (mPosition == position) {
        return;
    }
    mPosition = position;
    markDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (mAnchorPoint == anchor) {
        return;
    }
    mAnchorPoint = anchor;
    markDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) of 100 by 40 is the point (50, 20).
    return {mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    mIgnoreAnchor = ignore;
    markDirty();
}

void Node::setContentSize(const Size& size) {
    if (mContentSize == size) {
        return;
    }
    mContentSize = size;
    markDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (mScaleX == scaleX) {
        return;
    }
    mScaleX = scaleX;
    markDirty();
}

void Node::setScaleY(float scaleY) {
    if (mScaleY == scaleY) {
        return;
    }
    mScaleY = scaleY;
    markDirty();
}

void Node::setRotation(float degrees) {
    if (mRotation == degrees) {
        return;
    }
    mRotation = degrees;
    markDirty();
}

// The upright box in the parent's space. All four corners are needed, since rotation can make any
// of them the outermost: 100 by 40 turned by 90 degrees gives 40 by 100.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({mContentSize.width, 0}),
                             t.apply({0, mContentSize.height}),
                             t.apply({mContentSize.width, mContentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- appearance

void Node::setVisible(bool visible) {
    if (mVisible == visible) {
        return;
    }
    mVisible = visible;
    markDirty();
}

bool Node::isEffectivelyVisible() const {
    for (const Node* node = this; node; node = node->mParent) {
        if (!node->mVisible) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    if (mOpacity == opacity) {
        return;
    }
    mOpacity = opacity;
    markDirty();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = mOpacity;
    // The walk ends at the first ancestor that does not cascade, just as visit restarts at 255
    // there. A node at 128 under a cascading parent at 128 gives 128 * 128 / 255 = 64.
    for (const Node* parent = mParent; parent && parent->mCascadeOpacity; parent = parent->mParent) {
        opacity = opacity * parent->mOpacity / 255;
    }
    return uint8_t(opacity);
}

void Node::setColor(const Color3B& color) {
    if (mColor == color) {
        return;
    }
    mColor = color;
    markDirty();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    mCascadeOpacity = enabled;
    markDirty();
}

void Node::setLocalZOrder(int z) {
    if (mParent) {
        // Goes through the parent so that the siblings are sorted again; without a parent there is
        // nothing to sort.
        mParent->reorderChild(this, z);
    } else {
        mLocalZOrder = z;
    }
}

// --- transforms

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    const float radians = mRotation * PI / 180.0f;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    AffineTransform t;
    // Clockwise rotation in a y-up space.
    t.a = mScaleX * cosR;
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1 and d = 0, so the point (1, 0)
    // goes to (0, -1): right turns to down.
    t.b = -mScaleX * sinR;
    t.c = mScaleY * sinR;
    t.d = mScaleY * cosR;
    Vec2 origin = mPosition;
    // The position then names the unturned, unscaled lower left corner, while scaling and rotation
    // still work about the anchor.
    if (mIgnoreAnchor) {
        origin = origin + anchor;
    }
    // Chosen so that the anchor point lands exactly on origin. With the anchor at (50, 20), a
    // position of (200, 100) and no scaling or rotation, the translation is (150, 80).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Applies the node's own transform first, then each parent's outwards to the root; the order
    // cannot be swapped. Nothing is cached, so the result is right after any ancestor moves, at
    // the cost of the walk.
    for (const Node* parent = mParent; parent; parent = parent->mParent) {
        t = t.concat(parent->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        return nullptr;
    }
    // The last argument starts the action paused when the node is not running; onEnter resumes it
    // through resume.
    Director::getInstance()->getActionManager()->addAction(action, this, !mRunning);
    return action;
}

void Node::stopAction(Action* action) {
    if (Director* director = detail::liveDirector()) {
        director->getActionManager()->removeAction(action);
    }
}

void Node::finishSkippableActions() {
    if (Director* director = detail::liveDirector()) {
        director->getActionManager()->finishSkippableActions(this);
    }
}

void Node::stopAllActions() {
    if (Director* director = detail::liveDirector()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
}

void Node::stopActionByTag(int tag) {
    if (Director* director = detail::liveDirector()) {
        director->getActionManager()->removeActionByTag(tag, this);
    }
}

Action* Node::getActionByTag(int tag) const {
    Director* director = detail::liveDirector();
    return director ? director->getActionManager()->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* director = detail::liveDirector();
    return director ? director->getActionManager()->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- scheduling

void Node::schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay, !mRunning,
                                                      key);
}

void Node::schedule(const ScheduleCallback& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key) {
    // A repeat count of zero means a single call after the delay.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* director = detail::liveDirector()) {
        director->getScheduler()->unschedule(key, this);
    }
}

bool Node::isScheduled(const std::string& key) const {
    Director* director = detail::liveDirector();
    return director && director->getScheduler()->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() {
    if (Director* director = detail::liveDirector()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
    mUpdateScheduled = false;
}

void Node::scheduleUpdate() {
    mUpdateScheduled = true;
    Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, !mRunning);
}

void Node::unscheduleUpdate() {
    mUpdateScheduled = false;
    if (Director* director = detail::liveDirector()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
}

void Node::update(float) {}

void Node::pause() {
    if (Director* director = detail::liveDirector()) {
        director->getScheduler()->pauseTarget(this);
        director->getActionManager()->pauseTarget(this);
        director->getEventDispatcher()->pauseEventListenersForTarget(this);
    }
}

void Node::resume() {
    if (Director* director = detail::liveDirector()) {
        director->getScheduler()->resumeTarget(this);
        director->getActionManager()->resumeTarget(this);
        director->getEventDispatcher()->resumeEventListenersForTarget(this);
    }
}

// --- lifecycle

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their handlers is entered by
    // addChild at once.
    mRunning = true;
    resume();
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (const RefPtr<Node>& child : children) {
        // A handler may have removed a sibling, or removed and added it again so that it is
        // already running. Either way it must not be entered here.
        if (child->mParent == this && !child->mRunning) {
            child->onEnter();
        }
    }
    markDirty();
}

void Node::onEnterTransitionDidFinish() {
    // The copy holds references, so a child removed by a handler stays valid until the loop is
    // done.
    const std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (const RefPtr<Node>& child : children) {
        if (child->mParent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    const std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (const RefPtr<Node>& child : children) {
        if (child->mParent == this) {
            child->onExitTransitionDidStart();
        }
    }
}

// Children leave before their parent. The node itself is paused and marked as not running last, so
// handlers below still see a running parent.
void Node::onExit() {
    const std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (const RefPtr<Node>& child : children) {
        if (child->mParent == this && child->mRunning) {
            child->onExit();
        }
    }
    pause();
    mRunning = false;
    markDirty();
}

// Stops actions and timers in the whole subtree for good, unlike pause. Event listeners are left
// alone here and go when the node is destroyed.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (const RefPtr<Node>& child : children) {
        child->cleanup();
    }
}

// --- drawing

void Node::sortAllChildren() {
    if (!mChildrenNeedSort) {
        return;
    }
    // Lower z-order first, then earlier arrival: z-orders 1, 0 and 1 are drawn as second, first,
    // third.
    std::stable_sort(mChildren.begin(), mChildren.end(), [](const Node* l, const Node* r) {
        return l->mLocalZOrder != r->mLocalZOrder ? l->mLocalZOrder < r->mLocalZOrder
                                                  : l->mOrderOfArrival < r->mOrderOfArrival;
    });
    mChildrenNeedSort = false;
}

// Draws the subtree from back to front. An invisible node hides all its descendants as well,
// whatever their own flag says.
void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    if (!mVisible) {
        return;
    }
    // Must come before the loops below, which expect the children with a negative z-order to stand
    // at the front of the list.
    sortAllChildren();
    const AffineTransform transform = getNodeToParentTransform().concat(parentTransform);
    const uint8_t opacity = uint8_t(unsigned(mOpacity) * parentOpacity / 255);
    // Without cascading, the children start from full opacity again, so fading this node does not
    // touch them.
    const uint8_t childOpacity = mCascadeOpacity ? opacity : 255;
    size_t i = 0;
    for (; i < mChildren.size() && mChildren[i]->mLocalZOrder < 0; ++i) {
        mChildren[i]->visit(renderer, transform, childOpacity);
    }
    // The node's own picture comes between the two groups: with children at -1, 0 and 5, the first
    // lies behind it and the others in front.
    draw(renderer, transform, opacity);
    for (; i < mChildren.size(); ++i) {
        mChildren[i]->visit(renderer, transform, childOpacity);
    }
}

// A plain node only groups others. Derived classes draw here, with transform and opacity already
// combined with those of the parents.
void Node::draw(Renderer&, const AffineTransform&, uint8_t) {}

} // namespace engine
