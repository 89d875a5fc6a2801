#pragma once

namespace engine {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type type) : mType(type) {}
    Type getType() const { return mType; }
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }
    // Node of the listener now handling the event (nullptr for fixed-priority listeners).
    Node* getCurrentTarget() const { return mCurrentTarget; }
    void setCurrentTarget(Node* node) { mCurrentTarget = node; }

private:
    Type mType;
    bool mStopped = false;
    Node* mCurrentTarget = nullptr;
};

} // namespace engine
