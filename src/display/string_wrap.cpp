#include "display/string_wrap.h"

#include <algorithm>

#include "engine/draw.h"
#include "world/runstate.h"

namespace vt {

std::string string_wrap(const std::string& text, Real width) {
    return string_wrap(text, width, run().font);
}

// Positions count from 1. The prefix measured includes the character being
// tested, so a word that exactly fills the line is moved to the next one when
// a space follows it; a word wider than the line is never split.
//
// The prefix's width is kept as it grows, one character at a time, and a cut
// only moves where the line starts: each character is measured at most twice,
// so a long message costs no more than its length.
std::string string_wrap(std::string text, Real width, const Font& font) {
    const auto advance = [&font](unsigned char c) {
        const int g = font.glyph(c);
        return (g < 0 ? font.space : font.width[static_cast<std::size_t>(g)]) + font.sep;
    };
    const std::size_t n = text.size();
    std::string result;
    std::size_t start = 0;     // where the line being filled begins
    std::size_t space = 0;     // 0: no space seen on this line yet
    std::size_t pos = 1;       // length of the prefix tested
    std::size_t measured = 0;  // characters of the prefix counted in the widths
    int widest = 0, line = 0;  // widest finished line of the prefix, and the last line
    while (start + pos <= n) {
        for (; measured < pos; ++measured) {
            const char c = text[start + measured];
            if (c == '\n') {
                widest = std::max(widest, line);
                line = 0;
            } else if (c != '\r') {
                line += advance(static_cast<unsigned char>(c));
            }
        }
        if (Real(std::max(widest, line)) > width && space != 0) {
            result.append(text, start, space);
            result += '\n';
            start += space;
            pos = 1;
            space = 0;
            measured = 0;
            widest = line = 0;
            if (start == n) break;
        }
        if (text[start + pos - 1] == ' ') space = pos;
        ++pos;
    }
    if (start < n) result.append(text, start, std::string::npos);
    return result;
}

}  // namespace vt
