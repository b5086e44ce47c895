// What the screens tell the player to press, in the terms of the device the
// player is using now: "[Z]" at a keyboard, "[A]" on a pad, a tap on a touch
// screen. Every prompt of the front end is built here, so a hint line drawn
// anywhere follows the last device used.
#pragma once

#include <string>

namespace vt {

enum class InputKind { Keyboard, Pad, Touch };

// The actions a prompt can name, one per binding.
enum class Action { Up, Down, Left, Right, Jump, Attack, Dash, Start };

// The device last used. Touch only counts while the on-screen controls
// exist (a mouse click on a desktop is not a phone); before anything is
// used: touch where the controls are shown, else a connected pad, else the
// keyboard.
InputKind input_in_use();

// The name of the key or button bound to the action: "Z", "A", "START".
// On touch, the on-screen control that does it: "JUMP", "PAUSE".
std::string action_name(Action a, InputKind k);
std::string action_name(Action a);
// The same in brackets, as the hint lines show it: "[Z]".
std::string action_hint(Action a);

// "Press [Z] to continue", "Press [A] to continue", or on touch "Tap to
// continue": a screen that shows a touch prompt takes a tap for the action.
// `what` starts with its own word ("to continue").
std::string press_prompt(Action a, const std::string& what);

// The pad's button names ("A", "B", "RB", "DPAD UP"); -1 is "PRESS".
std::string padname(int code);

}  // namespace vt
