/*
 * Turns key presses into a touch at the centre of the tile or button they stand for. handleKey()
 * picks the target, and touch() sends a began and an ended phase through the event dispatcher, so
 * the items' own listeners decide what happens.
 */
#include "play/KeyboardPlay.h"

#include "model/Letter.h"
#include "play/GameScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"

#include <cctype>

using namespace engine;

bool KeyboardPlay::handleKey(KeyCode key) {
    if (const char letter = keyLetter(key)) {
        // The bank is searched by capital letter; the unsigned cast keeps toupper within its
        // defined range.
        touchLetter(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
        // A play key counts as handled even when no tile was there to touch.
        return true;
    }
    switch (key) {
    case KeyCode::KEY_BACKSPACE:
        touchLastLetter();
        return true;
    case KeyCode::KEY_ENTER:
        touchBound("confirmButton");
        return true;
    case KeyCode::KEY_SPACE:
        touchBound("shuffleTile");
        return true;
    default:
        return false;
    }
}

bool KeyboardPlay::touchLetter(char letter) {
    Letter* tile = mScreen.getLetterBank().getLetter(letter);
    return tile && touch(tile->getTileImage());
}

bool KeyboardPlay::touchLastLetter() {
    const auto& letters = mScreen.getWord().getLetters();
    return !letters.empty() && touch(letters.back()->getTileImage());
}

bool KeyboardPlay::touchBound(const char* name) {
    return touch(mScreen.getBoundNode(name));
}

bool KeyboardPlay::touch(Node* node) {
    if (!node || !node->isEffectivelyVisible())
        return false;
    const Size size = node->getContentSize();
    // The centre is given in the node's own space, so a 100 by 80 node is touched at (50, 40)
    // before conversion to world space.
    const Vec2 centre = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, TOUCH_ID, centre);
    events->dispatchTouch(EventDispatcher::TouchPhase::ENDED, TOUCH_ID, centre);
    return true;
}
