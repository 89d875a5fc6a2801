#pragma once

#include "engine/Event.h"
#include "engine/EventListener.h"

#include <functional>

namespace engine {

enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_ESCAPE = 6,
    KEY_BACK = 6, // the phone's back key arrives as escape
    KEY_BACKSPACE = 7,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
    // Letters are contiguous, A to Z.
    KEY_A = 124,
    KEY_Z = KEY_A + 25,
    KEY_OTHER = 1000
};

// 'a' to 'z' for a letter key, 0 for any other.
constexpr char keyLetter(KeyCode key) {
    const int offset = static_cast<int>(key) - static_cast<int>(KeyCode::KEY_A);
    return offset >= 0 && offset < 26 ? static_cast<char>('a' + offset) : 0;
}
constexpr KeyCode letterKey(char letter) {
    return letter >= 'a' && letter <= 'z'
               ? static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (letter - 'a'))
               : KeyCode::KEY_NONE;
}

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    bool init() { return true; }
    EventListenerKeyboard* clone() const override;

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

} // namespace engine
