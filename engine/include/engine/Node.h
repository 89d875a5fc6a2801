#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;

using ScheduleCallback = std::function<void(float dt)>;
inline constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

// Base of the scene graph. Position is the anchor point's place in the parent's space;
// content size, scale and rotation (degrees, clockwise) shape the node around it.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // Class name reported by the automation dump ("Node", "Sprite", or a game class).
    virtual const char* getClassName() const { return "Node"; }

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getParent() const { return mParent; }
    const std::vector<Node*>& getChildren() const { return mChildren; }
    size_t getChildrenCount() const { return mChildren.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node included).
    Node* findNodeByName(const std::string& name);
    void reorderChild(Node* child, int localZOrder);
    Scene* getScene() const;

    // --- identity
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }
    // Retained companion object (a layout's animation manager lives on its root this way).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return mUserObject.get(); }

    // --- geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return mPosition; }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When true (scenes, layers) the node's origin is its position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return mContentSize; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return mRotation; }
    // Axis-aligned box of the node in its parent's space.
    Rect getBoundingBox() const;

    // --- appearance
    virtual void setVisible(bool visible);
    bool isVisible() const { return mVisible; }
    // True when this node and every ancestor are visible.
    bool isEffectivelyVisible() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mOpacity; }
    uint8_t getDisplayedOpacity() const; // with cascading from ancestors
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacity; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }
    // Drawn over the screen on purpose (a modal panel, a strike mark): what lies below it may be
    // hidden. Only the layout check reads it; drawing does not change.
    void setOverlay(bool overlay) { mOverlay = overlay; }
    bool isOverlay() const { return mOverlay; }

    // --- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const class Touch* touch) const;

    // --- actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // Runs this node's skippable actions to their end at once (see Action::setSkippable).
    void finishSkippableActions();

    // --- scheduling (callbacks keyed per node; a key scheduled again only changes its timing)
    void schedule(const ScheduleCallback& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const ScheduleCallback& callback, float interval, const std::string& key);
    void scheduleOnce(const ScheduleCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update(dt) while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Member-function forms: schedule(&GameScene::gameTimer, 1.0f)
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0.0f, unsigned repeat = REPEAT_FOREVER,
                  float delay = 0.0f) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay,
                 memberKey(method));
    }
    template <class T> void scheduleOnce(void (T::*method)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, method](float dt) { (self->*method)(dt); }, delay, memberKey(method));
    }
    template <class T> void unschedule(void (T::*method)(float)) { unschedule(memberKey(method)); }
    template <class T> bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(memberKey(method));
    }

    // Pause/resume this node's actions and schedules (the Director does it around transitions).
    void pause();
    void resume();

    // --- lifecycle, called by the Director as the node joins or leaves the running scene
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return mRunning; }

    // --- drawing
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity);
    virtual void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity);
    void sortAllChildren();

    Node();

protected:
    ~Node() override;
    // Marks the frame as changed so a window redraws it.
    static void markDirty();
    void childrenSortedDirty() { mChildrenNeedSort = true; }

    template <class M> static std::string memberKey(M method) {
        char bytes[sizeof(M)];
        std::memcpy(bytes, &method, sizeof(M));
        return std::string("@member:") + std::string(bytes, sizeof(M));
    }

private:
    friend class Director;
    Node* mParent = nullptr;
    std::vector<Node*> mChildren;
    bool mChildrenNeedSort = false;
    std::string mName;
    int mTag = -1;
    void* mUserData = nullptr;
    RefPtr<Ref> mUserObject;
    Vec2 mPosition;
    Vec2 mAnchorPoint;
    bool mIgnoreAnchor = false;
    Size mContentSize;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    bool mVisible = true;
    uint8_t mOpacity = 255;
    Color3B mColor = Color3B::WHITE;
    bool mCascadeOpacity = false;
    bool mOverlay = false;
    int mLocalZOrder = 0;
    unsigned mOrderOfArrival = 0;
    bool mRunning = false;
    bool mUpdateScheduled = false;
};

} // namespace engine
