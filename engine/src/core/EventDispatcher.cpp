/*
 * Delivers touches and keys to registered listeners. Each registration holds a reference to its
 * listener, and every dispatch walks its own ordered copy of the list, so handlers may add or
 * remove listeners as they run. Removal only flags an entry; compact() erases and releases it once
 * no dispatch is under way. For touches, the first phase settles which listeners claim the touch,
 * and later phases go to those claimants alone until the touch ends or is cancelled.
 */
#include "engine/EventDispatcher.h"

#include "EngineInternal.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace engine {

namespace {

// The player acting again cuts feedback motion short, so what they touch is where it rests.
void finishFeedbackMotion() {
    // Looks for a live director only, so input arriving without one does not create it.
    if (Director* director = detail::liveDirector()) {
        director->getActionManager()->finishSkippableActions();
    }
}

// Stored by value in a vector, so a pointer to an entry holds only until entries are added or
// compacted.
struct Entry {
    EventListener* listener; // retained
    Node* node;              // nullptr for fixed priority
    int fixedPriority;
    // Set from the start when the node is not running yet; resumeEventListenersForTarget() clears
    // it.
    bool paused;
    bool removed = false;
};

struct TouchState {
    RefPtr<Touch> touch;
    // References, so a listener removed in the middle of a touch stays valid until the touch is
    // forgotten.
    std::vector<RefPtr<EventListener>> claimants;
};

// Drawing order of every node of the tree: later means drawn on top.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Sorted first, because the two loops below split the children at z order zero and rely on the
    // negative ones coming first.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children below zero are drawn behind their parent. With children at -1 and 2, the first gets
    // number 0, the parent 1 and the other child 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i], order, next);
    }
}

} // namespace

struct EventDispatcher::Impl {
    std::vector<Entry> entries;
    std::map<int, TouchState> touches;
    // A count and not a flag: a handler may dispatch another event, and the inner dispatch must
    // not compact while the outer one is still running.
    int dispatching = 0;
    bool needsCompaction = false;

    // Passes over flagged entries, so a listener removed and added again before compaction is
    // found at its live entry.
    Entry* find(const EventListener* listener) {
        for (Entry& entry : entries) {
            if (entry.listener == listener && !entry.removed) {
                return &entry;
            }
        }
        return nullptr;
    }

    // The listener counts as unregistered at once, so a dispatch under way skips it and it may be
    // added again. Its reference is given back later, in compact().
    void remove(Entry& entry) {
        entry.removed = true;
        entry.listener->mRegistered = false;
        needsCompaction = true;
    }

    void compact() {
        if (dispatching > 0 || !needsCompaction) {
            return;
        }
        // Releasing a listener may destroy it and whatever its callbacks hold, which can lead back
        // into the dispatcher. The pointers are therefore gathered first and released only when
        // the list is consistent again.
        std::vector<EventListener*> released;
        // A partition keeps the removed entries intact at the tail, where std::remove_if would
        // leave unspecified values and lose the pointers to release. Being stable, it also keeps
        // the order of adding.
        auto alive =
            std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return !e.removed; });
        for (auto it = alive; it != entries.end(); ++it) {
            released.push_back(it->listener);
        }
        entries.erase(alive, entries.end());
        needsCompaction = false;
        for (EventListener* listener : released) {
            listener->release();
        }
    }

    bool canHear(const Entry& entry) const {
        if (entry.removed || entry.paused || !entry.listener->isEnabled()) {
            return false;
        }
        // A listener tied to a node hears only while that node runs; one with a fixed priority has
        // no node to ask.
        return !entry.node || entry.node->isRunning();
    }

    // Listeners of one type in delivery order: negative fixed, scene graph topmost first, positive fixed.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) {
        std::vector<const Entry*> negative, graph, positive;
        for (const Entry& entry : entries) {
            if (entry.listener->getType() != type || !canHear(entry)) {
                continue;
            }
            // A node that is hidden, itself or through an ancestor, takes no touch.
            if (type == EventListener::Type::TOUCH_ONE_BY_ONE && entry.node &&
                !entry.node->isEffectivelyVisible()) {
                continue;
            }
            if (entry.node) {
                graph.push_back(&entry);
            } else if (entry.fixedPriority < 0) {
                negative.push_back(&entry);
            } else {
                // Priority 0 lands here too, after the scene graph. Listeners at 3, -5, 0 and -1
                // are served as -5, -1, the scene graph, 0, 3.
                positive.push_back(&entry);
            }
        }
        auto byPriority = [](const Entry* l, const Entry* r) { return l->fixedPriority < r->fixedPriority; };
        std::stable_sort(negative.begin(), negative.end(), byPriority);
        std::stable_sort(positive.begin(), positive.end(), byPriority);
        if (!graph.empty()) {
            std::unordered_map<const Node*, int> order;
            int next = 0;
            Director* director = detail::liveDirector();
            if (director && director->getRunningScene()) {
                numberInDrawOrder(director->getRunningScene(), order, next);
            }
            auto rank = [&](const Entry* e) {
                // A node outside the running scene ranks -1, below every drawn node, as numbering
                // starts at 0. Without a running scene all rank alike and the order of adding
                // decides.
                auto it = order.find(e->node);
                return it == order.end() ? -1 : it->second;
            };
            // Listeners on the same node keep the order they were added in.
            std::vector<std::pair<int, const Entry*>> ranked;
            for (size_t i = 0; i < graph.size(); ++i) {
                ranked.emplace_back(rank(graph[i]), graph[i]);
            }
            // Highest number first, so what is drawn on top is asked first.
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& l, const auto& r) { return l.first > r.first; });
            graph.clear();
            for (auto& [r, e] : ranked) {
                graph.push_back(e);
            }
        }
        // The references keep each listener alive through the whole dispatch, even if a handler
        // removes it.
        std::vector<RefPtr<EventListener>> result;
        for (auto* list : {&negative, &graph, &positive}) {
            for (const Entry* entry : *list) {
                result.emplace_back(entry->listener);
            }
        }
        return result;
    }
};

EventDispatcher::EventDispatcher() : mImpl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    mImpl->touches.clear();
    // Flagged entries that were not compacted yet still hold a reference, so every entry is
    // released here.
    for (Entry& entry : mImpl->entries) {
        entry.listener->mRegistered = false;
        entry.listener->release();
    }
}

// A listener has one registration at a time: adding it again, or passing null, changes nothing
// until it has been removed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->mRegistered) {
        return;
    }
    listener->retain();
    listener->mRegistered = true;
    listener->mNode = node;
    listener->mFixedPriority = 0;
    mImpl->entries.push_back({listener, node, 0, !node->isRunning()});
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->mRegistered) {
        return;
    }
    listener->retain();
    listener->mRegistered = true;
    listener->mNode = nullptr;
    listener->mFixedPriority = fixedPriority;
    mImpl->entries.push_back({listener, nullptr, fixedPriority, false});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (Entry* entry = mImpl->find(listener)) {
        mImpl->remove(*entry);
        mImpl->compact();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // All matches are flagged before one compaction, since compacting inside the loop would move
    // the entries being walked.
    for (Entry& entry : mImpl->entries) {
        if (entry.node == node && !entry.removed) {
            mImpl->remove(entry);
        }
    }
    mImpl->compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (Entry& entry : mImpl->entries) {
        if (!entry.removed) {
            mImpl->remove(entry);
        }
    }
    mImpl->compact();
}

// Takes effect when the next list of hearers is built.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (Entry& entry : mImpl->entries) {
        if (entry.node == node) {
            entry.paused = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (Entry& entry : mImpl->entries) {
        if (entry.node == node) {
            entry.paused = false;
        }
    }
}

size_t EventDispatcher::getListenerCount() const {
    return size_t(std::count_if(mImpl->entries.begin(), mImpl->entries.end(),
                                [](const Entry& e) { return !e.removed; }));
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, const Vec2& location) {
    if (!mEnabled) {
        // A touch that goes on while dispatching is disabled is forgotten, so its claimants hear
        // no more of it even if dispatching is enabled again before the finger lifts.
        if (phase != TouchPhase::BEGAN) {
            mImpl->touches.erase(touchId);
        }
        return;
    }
    if (phase == TouchPhase::BEGAN) {
        // Done before listeners are asked, so their hit tests see the final positions.
        finishFeedbackMotion();
    }
    ++mImpl->dispatching;
    if (phase == TouchPhase::BEGAN) {
        TouchState state;
        state.touch = new Touch();
        state.touch->release(); // the RefPtr owns it now
        state.touch->setTouchInfo(touchId, location);
        Event event(Event::Type::TOUCH);
        for (const RefPtr<EventListener>& listener : mImpl->ordered(EventListener::Type::TOUCH_ONE_BY_ONE)) {
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
            // Checked again at each turn, because a handler called earlier in this loop may have
            // removed or disabled this one. Without onTouchBegan a listener cannot claim a touch.
            if (!listener->isRegistered() || !listener->isEnabled() || !touchListener->onTouchBegan) {
                continue;
            }
            event.setCurrentTarget(listener->getSceneGraphNode());
            // Claiming alone does not end the search. If A claims without swallowing, B claims and
            // swallows, and C lies below, then A and B follow the touch and C is never asked.
            if (touchListener->onTouchBegan(state.touch.get(), &event)) {
                state.claimants.push_back(listener);
                if (touchListener->isSwallowTouches()) {
                    break;
                }
            }
            if (event.isStopped()) {
                break;
            }
        }
        // An unclaimed touch is not stored, so its later phases find nothing and go nowhere.
        if (!state.claimants.empty()) {
            mImpl->touches[touchId] = std::move(state);
        }
    } else {
        auto it = mImpl->touches.find(touchId);
        if (it != mImpl->touches.end()) {
            // A copy, since a handler may dispatch further touches and change the map. An ended or
            // cancelled touch leaves the map before its handlers run.
            TouchState state = it->second;
            if (phase != TouchPhase::MOVED) {
                mImpl->touches.erase(it);
            }
            state.touch->setTouchInfo(touchId, location);
            Event event(Event::Type::TOUCH);
            for (const RefPtr<EventListener>& listener : state.claimants) {
                auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
                if (!listener->isRegistered() || !listener->isEnabled()) {
                    continue;
                }
                event.setCurrentTarget(listener->getSceneGraphNode());
                const auto& handler = phase == TouchPhase::MOVED   ? touchListener->onTouchMoved
                                      : phase == TouchPhase::ENDED ? touchListener->onTouchEnded
                                                                   : touchListener->onTouchCancelled;
                if (handler) {
                    // Called through a copy, so a handler may replace or clear its own callback
                    // without destroying the function that is running.
                    auto call = handler;
                    call(state.touch.get(), &event);
                }
                if (event.isStopped()) {
                    break;
                }
            }
        }
    }
    --mImpl->dispatching;
    mImpl->compact();
}

// Keys have no claimants: a release goes to whoever can hear at that moment, not necessarily to
// the listener that got the press. Only a press cuts feedback motion short.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!mEnabled) {
        return;
    }
    if (pressed) {
        finishFeedbackMotion();
    }
    ++mImpl->dispatching;
    Event event(Event::Type::KEYBOARD);
    for (const RefPtr<EventListener>& listener : mImpl->ordered(EventListener::Type::KEYBOARD)) {
        auto* keyListener = static_cast<EventListenerKeyboard*>(listener.get());
        if (!listener->isRegistered() || !listener->isEnabled()) {
            continue;
        }
        event.setCurrentTarget(listener->getSceneGraphNode());
        const auto& handler = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (handler) {
            auto call = handler;
            call(key, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
    --mImpl->dispatching;
    mImpl->compact();
}

} // namespace engine
