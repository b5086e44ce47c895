#include "display/string_wrap.h"

#include "engine/draw.h"
#include "world/runstate.h"

namespace vt {

std::string string_wrap(const std::string& text, Real width) {
    return string_wrap(text, width, run().font);
}

// Positions count from 1. The prefix measured includes the character being
// tested, so a word that exactly fills the line is moved to the next one when
// a space follows it; a word wider than the line is never split.
std::string string_wrap(std::string text, Real width, const Font& font) {
    Draw measure;
    measure.set_font(&font);
    std::string result;
    size_t space = 0;  // 0: no space seen on this line yet
    size_t pos = 1;
    while (pos <= text.size()) {
        if (Real(measure.string_width(text.substr(0, pos))) > width && space != 0) {
            result += text.substr(0, space);
            result += '\n';
            text.erase(0, space);
            pos = 1;
            space = 0;
            if (text.empty()) break;
        }
        if (text[pos - 1] == ' ') space = pos;
        ++pos;
    }
    if (!text.empty()) result += text;
    return result;
}

}  // namespace vt
