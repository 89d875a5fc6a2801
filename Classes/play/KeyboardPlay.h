#pragma once

#include "engine/EventListenerKeyboard.h"

class GameScene;

namespace engine {
class Node;
}

// Desktop keyboard play on the play screen. A key stands for the touch a player would make: a
// letter touches the first free tile of that letter, Backspace the last tile of the word (taking
// it back), Enter the confirm button, Space the shuffle tile. Going through touches keeps every
// rule of touch entry (a dialog, the locker, a strike or the resume panel stops keys as it stops
// fingers). Backspace with no word does nothing, so it never leaves the level; Escape stays the
// back key.
class KeyboardPlay {
public:
    static constexpr int TOUCH_ID = 70;

    explicit KeyboardPlay(GameScene& screen) : mScreen(screen) {}

    // true when the key is one of play's keys (then nothing else is to be done with it).
    bool handleKey(engine::KeyCode key);

private:
    bool touchLetter(char letter);
    bool touchLastLetter();
    bool touchBound(const char* name);
    static bool touch(engine::Node* node);

    GameScene& mScreen;
};
