#pragma once

#include "engine/EventListener.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Touch.h"

#include <memory>
#include <vector>

namespace engine {

class Node;

// Delivers touches and keys. Scene-graph listeners are ordered by drawing order, topmost first,
// and only hear while their node is running and visible-in-tree is not required (as on phones).
// Fixed-priority listeners: negative before scene-graph ones, positive after.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    // Off while a transition runs, so no touch reaches a half-replaced screen.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    size_t getListenerCount() const;

    enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };
    void dispatchTouch(TouchPhase phase, int touchId, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bool mEnabled = true;
};

} // namespace engine
