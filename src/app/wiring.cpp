// The game flow's wiring: what the world's flow runs of the modules above it,
// and who answers the lower layers' questions.
//
// The world keeps the run state, the room rules and the flow's routines, and
// knows none of the modules above it; this file hands it their parts. It runs
// while the program starts up, so the game, its tests and its benchmarks all
// play with the same flow without having to remember a call.
//
// A new persistent controller goes into kControllers, a module's new part of
// the run reset into kResetSteps, each where it must run: the orders below
// are the game's and the recorded runs depend on them.
#include "audio/music.h"
#include "audio/sound.h"
#include "display/camera.h"
#include "display/tutorialtimer.h"
#include "engine/world.h"
#include "frontend/pause.h"
#include "frontend/settings.h"
#include "level/followerparent.h"
#include "online/trophies.h"
#include "physics/collision.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/flow.h"
#include "world/hooks.h"
#include "world/runstate.h"

namespace vt {
namespace {

// The camera loads the settings and sets the bindings and flags that the
// player's creation reads at once, so it must come first.
const KindRef kControllers[] = {kCamera, kPlayer1, kMusic, kPause, kTutorialTimer, kTrophies, kTouchOverlay};

struct ResetStep {
    ResetStage stage;
    void (*run)();
};
const ResetStep kResetSteps[] = {
    {ResetStage::controllers, reset_music},
    {ResetStage::controllers, reset_player},
    {ResetStage::controllers, reset_tutorialtimer},
    {ResetStage::leftovers, remove_followers},
    {ResetStage::leftovers, stop_all_sounds},
};

bool pause_menu_holds_play() {
    const Pause* menu = the_pause();
    return menu != nullptr && static_cast<bool>(menu->pause);
}

void push_trophy(int number, const std::string& key) { trophy_push(number, key); }

const bool wired = [] {
    for (KindRef kind : kControllers) add_controller(kind);
    for (const ResetStep& step : kResetSteps) add_reset_step(step.stage, step.run);
    answer_game_paused(pause_menu_holds_play);
    answer_award_trophy(push_trophy);
    answer_load_volumes(settings_read_volumes);
    // The run state's scratch list; the run object never moves, so the
    // physics may keep it for the whole program.
    use_solidity_scratch(run().instancelist);
    return true;
}();

}  // namespace
}  // namespace vt
