#pragma once

#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame; owned by the Director.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    // Whether any action of a target that is not paused would move with the next frame.
    bool hasActiveActions() const;
    // The same for actions that end by themselves: endless ones (RepeatForever) do not count.
    bool hasActiveFiniteActions() const;
    // Runs every skippable action (of one target, or of all) to its end at once, end callbacks
    // included, and removes it. Paused targets are left alone; an action that never ends
    // (RepeatForever) is only removed.
    void finishSkippableActions();
    void finishSkippableActions(Node* target);
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Actions added from now until the end of update() wait for the next frame, so an action
    // started by a timer or a callback never runs a step of time that passed before it began.
    void beginFrame();
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bool mFrameOpen = false;
};

} // namespace engine
