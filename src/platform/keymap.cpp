/*
 * Turns SDL key and controller events into the game's numbers through pure lookups that keep no
 * state. key_code tries the typed character first, then the key's physical position, and the first
 * match wins, so the order of its tests is part of the result. Its side-specific modifier codes
 * can be passed on to shared_modifier for the common code, while pad_button_code stands apart.
 * Zero means no code in all three.
 */
#include "platform/keymap.h"

#include "platform/input.h"

namespace vt::platform {

namespace {

// In kPunctuation from is a keycode (the character typed); in kByPosition it is a scancode. The
// two number spaces overlap, so a table must only be searched with its own kind.
struct Pair {
    int from, code;
};

// Characters whose Windows code does not equal the character.
constexpr Pair kPunctuation[] = {
    {';', 186}, {'=', 187}, {',', 188}, {'-', 189}, {'.', 190}, {'/', 191},
    {'`', 192}, {'[', 219}, {'\\', 220}, {']', 221}, {'\'', 222},
};

constexpr Pair kByPosition[] = {
    {SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_ESCAPE, 27},       {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_BACKSPACE, 8},     {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_PAUSE, 19},        {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},     {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},         {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_UP, 38},           {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},         {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},       {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_LGUI, 91},         {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},  {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161},      {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},       {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},
    // The US layout's punctuation positions, for layouts whose keys there
    // type characters the game has no code for.
    {SDL_SCANCODE_SEMICOLON, 186},   {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},       {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},      {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},       {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},   {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
};

}  // namespace

// The order decides: on a French layout the key at the semicolon position types m, so the letter
// test gives 77 before kByPosition could give 186.
int key_code(SDL_Scancode sc, SDL_Keycode kc) {
    // A German z sits at the US Y position, yet gives 25 + 65 = 90, the code of Z.
    if (kc >= 'a' && kc <= 'z') return int(kc - 'a') + 65;
    // Comes before the letters by position, since a comma typed at the US M position must give 188
    // and not 77.
    for (const Pair& p : kPunctuation)
        if (kc == p.from) return p.code;
    // Digits by position: on some layouts the digit row types symbols
    // unshifted, yet it is still the digit row.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return int(sc - SDL_SCANCODE_1) + 49;
    // SDL numbers 0 after 9, so it falls outside the range above.
    if (sc == SDL_SCANCODE_0) return 48;
    // Reached when the key types no Latin letter, as on a Cyrillic layout: the key at A still
    // gives 65.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return int(sc - SDL_SCANCODE_A) + 65;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return int(sc - SDL_SCANCODE_F1) + 112;
    // Keypad 7 gives 6 + 97 = 103. As with the digit row, SDL puts keypad 0 after 9, hence its own
    // test.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return int(sc - SDL_SCANCODE_KP_1) + 97;
    if (sc == SDL_SCANCODE_KP_0) return 96;
    for (const Pair& p : kByPosition)
        if (sc == p.from) return p.code;
    return 0;
}

// Takes what key_code returned: left shift is 160 there and becomes 16 here.
int shared_modifier(int code) {
    switch (code) {
        case 160: case 161: return 16;
        case 162: case 163: return 17;
        case 164: case 165: return 18;
        default: return 0;
    }
}

int pad_button_code(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return pad::kFace1;
        case SDL_CONTROLLER_BUTTON_B: return pad::kFace2;
        case SDL_CONTROLLER_BUTTON_X: return pad::kFace3;
        case SDL_CONTROLLER_BUTTON_Y: return pad::kFace4;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return pad::kShoulderL;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return pad::kShoulderR;
        case SDL_CONTROLLER_BUTTON_BACK: return pad::kSelect;
        case SDL_CONTROLLER_BUTTON_START: return pad::kStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return pad::kStickL;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return pad::kStickR;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return pad::kPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return pad::kPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return pad::kPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return pad::kPadRight;
        // Buttons without a case, such as the guide button, end here.
        default: return 0;
    }
}

}  // namespace vt::platform
