/*
 * Keeps the state common to the listener kinds: callers may switch a listener on or off, while its
 * node, priority and registration have public getters only and are left to the befriended
 * EventDispatcher.
 */
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };
    Type getType() const { return mType; }
    // A disabled listener receives nothing.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    Node* getSceneGraphNode() const { return mNode; }
    int getFixedPriority() const { return mFixedPriority; }
    bool isRegistered() const { return mRegistered; }
    virtual EventListener* clone() const = 0;

protected:
    // A subclass passes its kind here; no setter changes it later.
    explicit EventListener(Type type) : mType(type) {}

private:
    friend class EventDispatcher;
    Type mType;
    bool mEnabled = true;
    bool mRegistered = false;
    Node* mNode = nullptr;
    int mFixedPriority = 0;
};

} // namespace engine
