// Word wrapping for the dialog box: line breaks after the last space before
// a line grows too wide, measured in a sprite font.
#pragma once

#include <string>

#include "engine/real.h"

namespace vt {

struct Font;

// Wraps in the game font (the font the dialog box draws with).
std::string string_wrap(const std::string& text, Real width);
std::string string_wrap(std::string text, Real width, const Font& font);

}  // namespace vt
