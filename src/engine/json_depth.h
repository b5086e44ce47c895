// How deeply JSON text nests, counted in one pass over the bytes.
//
// Checking depth from inside the parser (its callback) costs a copy of
// every value it builds, so a long array of small objects took seconds per
// megabyte; counting brackets beforehand costs next to nothing, and so does
// counting the values, which bounds what the parsed document may hold.
#pragma once

#include <cstddef>
#include <string_view>

namespace vt {

struct JsonShape {
    int depth = 0;            // the deepest nesting of arrays and objects
    std::size_t values = 0;   // about how many values it holds: objects, lists and commas
};
// Brackets and commas inside strings do not count. Text that is not JSON
// gives some numbers; the parser refuses it later.
JsonShape json_shape(std::string_view text);
inline int json_depth(std::string_view text) { return json_shape(text).depth; }

}  // namespace vt
