#pragma once

#include "engine/EventListenerKeyboard.h"

#include <SDL_keycode.h>

namespace engine::detail {

// The keys of desktop play: Escape (and Android's back) is the back key, then Backspace, Enter,
// Space and the letters; anything else is KEY_OTHER.
KeyCode keyCodeFromSdl(SDL_Keycode key);

} // namespace engine::detail
