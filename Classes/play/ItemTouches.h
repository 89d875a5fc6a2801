#pragma once

#include "play/PlayNodes.h"

#include "engine/Ref.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
} // namespace engine
class GameScene;

// Touches on the screen's items beside the board: the power-up tiles, the help tiles, the strike's
// X and the locker. One listener, cloned onto each item, hands the touched item to its part.
class ItemTouches {
public:
    ItemTouches(GameScene& screen, PlayNodes& nodes);
    ~ItemTouches();
    ItemTouches(const ItemTouches&) = delete;
    ItemTouches& operator=(const ItemTouches&) = delete;

    // The listener on every item of the screen (again on each entry: the parts bind theirs then).
    void install();
    // A touch ending on node.
    void handle(engine::Node* node);

private:
    void installOn(engine::Node* node);
    bool began(engine::Touch* touch, engine::Event* event) const;
    void ended(engine::Touch* touch, engine::Event* event);
    bool isTouchable(const engine::Node* node) const;

    GameScene& mScreen;
    PlayNodes& mNodes;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mListener;
};
