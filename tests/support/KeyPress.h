#pragma once

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"

#include <string>

namespace testsupport {

// A key pressed and released, as the window delivers it.
inline void pressKey(engine::KeyCode key) {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchKey(key, true);
    events->dispatchKey(key, false);
}

// The keys of letters, Space for a blank.
inline void typeKeys(const std::string& letters) {
    for (char letter : letters)
        pressKey(letter == ' ' ? engine::KeyCode::KEY_SPACE : engine::letterKey(letter));
}

} // namespace testsupport
