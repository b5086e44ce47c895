/*
 * Scans the text once for brackets and commas outside strings, then holds the deepest nesting and
 * the count against their limits, depth first.
 */
#include "engine/json_depth.h"

namespace vt {

JsonShape json_shape(std::string_view text) {
    JsonShape shape;
    int depth = 0, deepest = 0;
    bool in_string = false, escaped = false;
    for (const char ch : text) {
        if (in_string) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') in_string = false;
            continue;
        }
        switch (ch) {
            case '"': in_string = true; break;
            case '[':
            case '{':
                ++shape.values;
                if (++depth > deepest) deepest = depth;
                break;
            case ',': ++shape.values; break;
            case ']':
            case '}':
                // Stray closers can't push the depth below zero, so "]][" still gives a depth of
                // 1.
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    shape.depth = deepest;
    return shape;
}

std::string json_shape_fault(std::string_view text) {
    const JsonShape shape = json_shape(text);
    if (shape.depth > kMaxJsonDepth) return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    if (shape.values > kMaxJsonValues) return "holds more than " + std::to_string(kMaxJsonValues) + " values";
    return "";
}

}  // namespace vt
