// How deeply JSON text nests, counted in one pass over the bytes.
//
// Checking depth from inside the parser (its callback) costs a copy of
// every value it builds, so a long array of small objects took seconds per
// megabyte; counting brackets beforehand costs next to nothing.
#pragma once

#include <string_view>

namespace vt {

// The deepest nesting of arrays and objects; brackets inside strings do not
// count. Text that is not JSON gives some number; the parser refuses it later.
int json_depth(std::string_view text);

}  // namespace vt
