/*
 * Maps SDL key codes to the engine's KeyCode with one switch, some SDL keys sharing a result.
 */
#include "input/SdlKeys.h"

namespace engine::detail {

KeyCode keyCodeFromSdl(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::KEY_BACK;
    case SDLK_BACKSPACE:
        return KeyCode::KEY_BACKSPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::KEY_ENTER;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    default:
        // SDL's letter codes are the lower-case ASCII values, so SDLK_c gives 'a' + 2, 'c'.
        if (key >= SDLK_a && key <= SDLK_z) {
            return letterKey(static_cast<char>('a' + (key - SDLK_a)));
        }
        return KeyCode::KEY_OTHER;
    }
}

} // namespace engine::detail
