// Trophies: local records in the settings file and awards on Game Jolt.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

VT_KIND(kTrophies, "trophies");

struct Sprite;

// Checks trophy `number` (0 to 6) by its own rule, asks the service to award
// it and writes its local record `key`. Called by room entry code and the
// player. The record flag of the three-value form is the caller's copy of
// the record as found at start-up; nothing decides by it.
void trophy_push(int number, const std::string& key);
void trophy_push(int number, Real record, const std::string& key);

// Writes the local record `key` once ("Trophy added!" on the debug log)
// unless `skip` is set. The picture and its frame ride along unused.
void trophy_give(const Sprite* picture, Real frame, bool skip, const std::string& key);

// Every push of the program so far, in order (number, key): tests read it.
const std::vector<std::pair<int, std::string>>& trophy_pushes();
void clear_trophy_pushes();

}  // namespace vt
