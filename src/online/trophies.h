// Trophies: local records and service awards.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vt {

// Called by room entry code and the player; decides by the trophy's own rule.
void trophy_push(int number, const std::string& key);

// Every push of the program so far, in order (number, key): tests read it.
const std::vector<std::pair<int, std::string>>& trophy_pushes();
void clear_trophy_pushes();

}  // namespace vt
