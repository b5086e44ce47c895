/*
 * Turns a key code into display text, by arithmetic for the regular runs of codes and by a table
 * for the rest.
 */
#include "frontend/keyname.h"

namespace vt {

std::string keyname(int code) {
    // Digit and letter codes equal their ASCII characters, so the code is the text: 48 gives "0"
    // and 65 gives "A".
    if (code >= 48 && code <= 57) return std::string(1, static_cast<char>(code));
    if (code >= 65 && code <= 90) return std::string(1, static_cast<char>(code));
    // The numpad digits start at 96, so 98 gives "NUMPAD 2".
    if (code >= 96 && code <= 105) return "NUMPAD " + std::to_string(code - 96);
    // F1 is 112, hence 111 is taken off: 123 gives "F12".
    if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
    switch (code) {
        case -1: return "PRESS";
        case 8: return "BACKSPACE";
        case 9: return "TAB";
        case 13: return "ENTER";
        case 16: return "SHIFT";
        case 17: return "CONTROL";
        case 18: return "ALT";
        case 19: return "PAUSE";
        case 27: return "ESCAPE";
        case 32: return "SPACE";
        case 33: return "PAGE UP";
        case 34: return "PAGE DOWN";
        case 35: return "END";
        case 36: return "HOME";
        case 37: return "LEFT";
        case 38: return "UP";
        case 39: return "RIGHT";
        case 40: return "DOWN";
        case 44: return "PRINTSCREEN";
        case 45: return "INSERT";
        case 46: return "DELETE";
        case 91: return "LEXPLR";
        case 92: return "REXPLR";
        case 106: return "ASTERISK";
        case 107: return "ADD";
        case 109: return "SUBTRACT";
        case 110: return "DECIMAL";
        case 111: return "DIVIDE";
        case 144: return "NUM LOCK";
        case 145: return "SCROLL LOCK";
        // Left and right variants have codes of their own beside the general 16, 17 and 18.
        case 160: return "LEFT SHIFT";
        case 161: return "RIGHT SHIFT";
        case 162: return "LEFT CTRL";
        case 163: return "RIGHT CTRL";
        case 164: return "LEFT ALT";
        case 165: return "RIGHT ALT";
        // Punctuation names follow the US layout; another keyboard may print something else on the
        // same key.
        case 186: return "SEMICOLON";
        case 187: return "EQUAL";
        case 188: return "COMMA";
        case 189: return "UNDERSCR";
        case 192: return "TILDE";
        case 219: return "LEFT BRACKET";
        case 220: return "VERTICAL BAR";
        case 221: return "RIGHT BRACKET";
        case 222: return "APOSTRPH";
        // A code without a name still shows something: 200 gives "200".
        default: return std::to_string(code);
    }
}

}  // namespace vt
