#include "world/hooks.h"

namespace vt {

namespace {
// Constant-initialised, so an answer given while the program starts up is
// never overwritten by the pointers' own initialisation.
bool (*paused_answer)() = nullptr;
void (*award_answer)(int, const std::string&) = nullptr;
void (*volumes_answer)() = nullptr;
}  // namespace

bool game_paused() { return paused_answer != nullptr && paused_answer(); }

void award_trophy(int number, const std::string& key) {
    if (award_answer != nullptr) award_answer(number, key);
}

void load_volumes() {
    if (volumes_answer != nullptr) volumes_answer();
}

void answer_game_paused(bool (*paused)()) { paused_answer = paused; }
void answer_award_trophy(void (*award)(int, const std::string&)) { award_answer = award; }
void answer_load_volumes(void (*load)()) { volumes_answer = load; }

}  // namespace vt
