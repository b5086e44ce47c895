// SDL keyboard and controller events in the game's numbering: keys as
// Windows virtual-key codes, buttons as the fixed gamepad codes.
#pragma once

#include <SDL.h>

namespace vt::platform {

// The key's code, or 0 when the game has no code for it. Letters and
// punctuation follow the keyboard layout (the key that types "z" is Z);
// everything else goes by position.
int key_code(SDL_Scancode sc, SDL_Keycode kc);
// For the side-specific modifier codes (160..165) the shared one (16, 17,
// 18), which is held while either side is; 0 for every other code.
int shared_modifier(int code);
// The gamepad code of a controller button, or 0.
int pad_button_code(SDL_GameControllerButton b);

}  // namespace vt::platform
