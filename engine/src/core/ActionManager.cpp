/*
 * Runs actions on nodes, grouping them by target and advancing each unpaused group when update()
 * is called. Steps and callbacks can re-enter the manager, so removal only empties a slot, and
 * compact() erases empty slots and groups later, once no update is running. An action added
 * between beginFrame() and the end of update() waits for the following update. The manager holds
 * one reference per stored action, taken in addAction() and given back on removal or destruction.
 */
#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// One action's place in a group. Emptying it instead of erasing it keeps the indexes of the other
// slots steady while update() walks them.
struct Slot {
    Action* action; // retained; nullptr once removed
    bool startsNextFrame;
};

// All actions of one target, in the order they were added. The elements are held by unique_ptr, so
// an Element pointer survives growth of the elements vector.
struct Element {
    Node* target; // nullptr once the target left
    std::vector<Slot> slots;
    bool paused;
};

} // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<Element>> elements;
    // Holds live groups only. A group whose target has left can still sit in elements until
    // compaction, while a new group for the same node is already registered here.
    std::unordered_map<const Node*, Element*> byTarget;
    bool updating = false;
    bool needsCompaction = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // The slot is emptied before stop() runs, so a call back into the manager no longer finds the
    // action. The local pointer is used from then on, because the slot may move if its vector
    // grows. Callers have to call compact() themselves.
    void removeSlot(Slot& slot) {
        Action* action = slot.action;
        slot.action = nullptr;
        needsCompaction = true;
        action->stop();
        action->release();
    }

    void compact() {
        // During an update the loops hold indexes and raw Element pointers, so erasing waits until
        // update() calls this again at its end.
        if (!needsCompaction || updating) {
            return;
        }
        for (auto& element : elements) {
            auto& slots = element->slots;
            slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }),
                        slots.end());
            // A group without a target is already out of byTarget. Erasing by its key again could
            // drop a newer group for the same node.
            if (slots.empty() && element->target) {
                byTarget.erase(element->target);
                element->target = nullptr;
            }
        }
        elements.erase(std::remove_if(elements.begin(), elements.end(),
                                      [](const std::unique_ptr<Element>& e) { return !e->target; }),
                       elements.end());
        needsCompaction = false;
    }
};

ActionManager::ActionManager() : mImpl(std::make_unique<Impl>()) {}

// Gives back the remaining references without calling stop() on the actions.
ActionManager::~ActionManager() {
    for (auto& element : mImpl->elements) {
        for (Slot& slot : element->slots) {
            if (slot.action) {
                slot.action->release();
            }
        }
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    Element* element = mImpl->find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        // The paused argument counts only when the group is created. An action added to an
        // existing group follows that group's current state.
        created->paused = paused;
        element = created.get();
        mImpl->byTarget[target] = element;
        mImpl->elements.push_back(std::move(created));
    }
    action->retain();
    // For example, an action added after beginFrame() is skipped by the next update(), which
    // clears the flag at its end, and gets its first step in the update after that. One added
    // outside a frame is stepped by the next update().
    element->slots.push_back({action, mFrameOpen || mImpl->updating});
    // The action is stored first, so it can already be found if starting it leads back into the
    // manager.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->getOriginalTarget()) {
        return;
    }
    Element* element = mImpl->find(action->getOriginalTarget());
    if (!element) {
        return;
    }
    for (Slot& slot : element->slots) {
        if (slot.action == action) {
            mImpl->removeSlot(slot);
            break;
        }
    }
    mImpl->compact();
}

// Detaches the whole group at once. An action added for this node afterwards gets a fresh group,
// with its own paused state.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = mImpl->find(target);
    if (!element) {
        return;
    }
    for (Slot& slot : element->slots) {
        if (slot.action) {
            mImpl->removeSlot(slot);
        }
    }
    mImpl->byTarget.erase(target);
    element->target = nullptr;
    mImpl->needsCompaction = true;
    mImpl->compact();
}

// Removes the first live match in order of adding; further actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = mImpl->find(target);
    if (!element) {
        return;
    }
    for (Slot& slot : element->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            mImpl->removeSlot(slot);
            break;
        }
    }
    mImpl->compact();
}

// The returned pointer carries no extra reference, so a caller that keeps it has to retain it.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = mImpl->find(target);
    if (!element) {
        return nullptr;
    }
    for (const Slot& slot : element->slots) {
        if (slot.action && slot.action->getTag() == tag) {
            return slot.action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = mImpl->find(target);
    if (!element) {
        return 0;
    }
    return size_t(
        std::count_if(element->slots.begin(), element->slots.end(), [](const Slot& s) { return s.action; }));
}

// Paused actions count here, unlike in hasActiveActions().
size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& element : mImpl->elements) {
        if (element->target) {
            count += getNumberOfRunningActionsInTarget(element->target);
        }
    }
    return count;
}

bool ActionManager::hasActiveActions() const {
    for (const auto& element : mImpl->elements) {
        if (element->target && !element->paused &&
            std::any_of(element->slots.begin(), element->slots.end(),
                        [](const Slot& s) { return s.action; })) {
            return true;
        }
    }
    return false;
}

namespace {
// Brings one action to its end state in a single step (a Sequence runs the rest of its children,
// callbacks included). An action that never ends has no end state to reach.
void runToEnd(Action* action) {
    auto* finite = dynamic_cast<FiniteTimeAction*>(action);
    if (!finite || dynamic_cast<RepeatForever*>(action) || action->isDone()) {
        return;
    }
    // The step is longer than the whole action, so it does not matter how much has already
    // elapsed: a 2 second action gets a step of 3.
    finite->step(finite->getDuration() + 1.0f);
}
} // namespace

void ActionManager::finishSkippableActions() {
    // Callbacks may add or erase groups, so the targets are copied before any action is finished.
    std::vector<Node*> targets;
    for (const auto& element : mImpl->elements) {
        if (element->target && !element->paused) {
            targets.push_back(element->target);
        }
    }
    // Keeps every listed node alive to the end of the loop, even if an earlier callback removes
    // it. Its group is then not found and the call does nothing.
    std::vector<RefPtr<Node>> kept(targets.begin(), targets.end());
    for (Node* target : targets) {
        finishSkippableActions(target);
    }
}

void ActionManager::finishSkippableActions(Node* target) {
    Element* element = mImpl->find(target);
    if (!element || element->paused) {
        return;
    }
    // Taken out first: an end callback may start, stop or finish actions, or remove the target.
    std::vector<RefPtr<Action>> finishing;
    for (Slot& slot : element->slots) {
        if (slot.action && slot.action->isSkippable()) {
            // The new reference is taken before the manager's is released, so the count cannot
            // reach zero in between.
            finishing.emplace_back(slot.action);
            slot.action->release(); // the manager's reference; `finishing` keeps it alive
            slot.action = nullptr;
            mImpl->needsCompaction = true;
        }
    }
    // An end callback may drop the last outside reference to the target while later actions still
    // need it.
    RefPtr<Node> keepTarget(target);
    for (const RefPtr<Action>& action : finishing) {
        runToEnd(action.get());
        action->stop();
    }
    mImpl->compact();
}

// Only the outermost action is tested for RepeatForever, so endless ones do not count as something
// to wait for.
bool ActionManager::hasActiveFiniteActions() const {
    for (const auto& element : mImpl->elements) {
        if (element->target && !element->paused &&
            std::any_of(element->slots.begin(), element->slots.end(), [](const Slot& s) {
                return s.action && !dynamic_cast<const RepeatForever*>(s.action);
            })) {
            return true;
        }
    }
    return false;
}

// Does nothing for a node without a group, and the paused state is lost when the group is
// compacted away.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = mImpl->find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = mImpl->find(target)) {
        element->paused = false;
    }
}

void ActionManager::beginFrame() {
    mFrameOpen = true;
}

void ActionManager::update(float dt) {
    mImpl->updating = true;
    // Groups added during the pass lie beyond this count and are not visited. The vector cannot
    // shrink meanwhile, as compaction is held back.
    const size_t elementCount = mImpl->elements.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* element = mImpl->elements[i].get();
        if (!element->target || element->paused) {
            continue;
        }
        RefPtr<Node> keepTarget(element->target);
        // Size and target are read again each round, since a step may add slots or detach the
        // group. The paused flag is not, so pausing in mid-group takes effect from the next
        // update.
        for (size_t j = 0; j < element->slots.size() && element->target; ++j) {
            Slot& slot = element->slots[j];
            if (!slot.action || slot.startsNextFrame) {
                continue;
            }
            // Keeps the action alive through its own step, which may remove it from the manager.
            // After the step the slot reference may dangle, so the slot is looked up again by
            // index.
            RefPtr<Action> action(slot.action);
            action->step(dt);
            // The step may have removed the action (or all of them) or added new ones.
            if (element->target && j < element->slots.size() && element->slots[j].action == action.get() &&
                action->isDone()) {
                mImpl->removeSlot(element->slots[j]);
            }
        }
    }
    // Paused groups are cleared too, so their new actions can step as soon as they are resumed.
    for (auto& element : mImpl->elements) {
        for (Slot& slot : element->slots) {
            slot.startsNextFrame = false;
        }
    }
    // Has to be reset before compact(), which returns at once while it is set.
    mImpl->updating = false;
    mFrameOpen = false;
    mImpl->compact();
}

} // namespace engine
