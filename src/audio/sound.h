// Sound effects as the game plays them: priority 1, not looping, one of the
// given names chosen at random.
#pragma once

#include <initializer_list>
#include <string>

namespace vt {

// Plays one of the named sounds (chosen at random); returns the instance.
int soundeffect(std::initializer_list<const char*> names);
int soundeffect(const std::string& name);
// Plays with an explicit priority and looping flag.
int play_sound(const std::string& name, int priority, bool loop);
void stop_sound(const std::string& name);
bool sound_playing(const std::string& name);
void stop_all_sounds();
// The platform's id of a named sound (loading it on first use); 0 if none.
int sound_id(const std::string& name);

}  // namespace vt
