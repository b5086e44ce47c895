// Narrow questions the lower layers put to the modules above them.
//
// The player, the music and the room code need to know a little of the pause
// menu, the trophies and the settings file, but must not depend on them: each
// such need is one function here, answered by the module that owns the
// answer (see app/wiring.cpp). Asking costs a read of a function pointer.
// Until an answer is given the question has its quiet answer: not paused, no
// trophy, the volumes the run state starts with.
#pragma once

#include <string>

namespace vt {

// The pause menu holds play.
bool game_paused();
// Trophy `number` is earned; `key` names its local record.
void award_trophy(int number, const std::string& key);
// The saved volumes, read into the run state (the music director's creation).
void load_volumes();

void answer_game_paused(bool (*paused)());
void answer_award_trophy(void (*award)(int number, const std::string& key));
void answer_load_volumes(void (*load)());

}  // namespace vt
