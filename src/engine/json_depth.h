// How deeply JSON text nests, counted in one pass over the bytes.
//
// Checking depth from inside the parser (its callback) costs a copy of
// every value it builds, so a long array of small objects took seconds per
// megabyte; counting brackets beforehand costs next to nothing, and so does
// counting the values, which bounds what the parsed document may hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vt {

struct JsonShape {
    int depth = 0;            // the deepest nesting of arrays and objects
    std::size_t values = 0;   // about how many values it holds: objects, lists and commas
};
// Brackets and commas inside strings do not count. Text that is not JSON
// gives some numbers; the parser refuses it later.
JsonShape json_shape(std::string_view text);

// What a document the game reads (a map, a tile set, a template, a
// manifest) may hold. Nothing of the game's nests anywhere near this deep,
// and a document that did would exhaust the stack when its values are
// copied by recursion. The largest room holds some 40,000 values; a parsed
// value costs tens of bytes, so this bounds a document to about a hundred MB.
inline constexpr int kMaxJsonDepth = 256;
inline constexpr std::size_t kMaxJsonValues = std::size_t(1) << 20;

// "" for text within those limits, else which it exceeds
// ("nested deeper than 256 levels").
std::string json_shape_fault(std::string_view text);

}  // namespace vt
