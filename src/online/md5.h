// MD5 of a byte string, as lower-case hex: the service signs its requests
// with it. Not for anything that needs a strong hash.
#pragma once

#include <string>
#include <string_view>

namespace vt {

std::string md5_hex(std::string_view data);

}  // namespace vt
