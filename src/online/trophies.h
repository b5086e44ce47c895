// Trophies: local records and service awards.
#pragma once

#include <string>

namespace vt {

// Called by room entry code and the player; decides by the trophy's own rule.
void trophy_push(int number, const std::string& key);

}  // namespace vt
