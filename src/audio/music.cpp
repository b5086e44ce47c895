// For now the director only holds its fields so that the run reset, the pause
// menu and the title can already write to it; choosing, fading and resuming
// tracks arrive with the director's own behaviour.
#include "audio/music.h"

#include "engine/world.h"

namespace vt {

static KindDef<Music> music_kind{"music", {.visible = false, .persistent = true}};

void Music::on_create() {
    music_array = {
        {"Titlescreen", "mus_menudark"},     {"PP_1", "mus_tutorial"},
        {"tutorialskip_1", "mus_ambience"},  {"butcher_1", "mus_butcher"},
        {"halloween_demoend", "mus_menudark"}, {"afterdemo_playground", "mus_menu"},
    };
}

Music* the_music() { return world().find_as<Music>("music"); }

}  // namespace vt
