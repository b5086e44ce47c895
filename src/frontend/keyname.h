// The upper-case name under which a keyboard key is shown to the player:
// on the tutorial signs, the disclaimer and the key configuration screen.
#pragma once

#include <string>

namespace vt {

// Codes follow the Windows virtual-key numbering; -1 is the placeholder of a
// binding that waits for a key. Unnamed codes come back as their digits.
std::string keyname(int code);

}  // namespace vt
