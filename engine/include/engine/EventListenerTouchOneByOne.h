#pragma once

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

#include <functional>

namespace engine {

// Sees one touch at a time. onTouchBegan returning true claims the touch: the claiming listener
// alone gets its moves and end. With swallowing on, a claimed touch reaches no later listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool init() { return true; }
    void setSwallowTouches(bool swallow) { mSwallow = swallow; }
    bool isSwallowTouches() const { return mSwallow; }
    EventListenerTouchOneByOne* clone() const override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool mSwallow = false;
};

} // namespace engine
