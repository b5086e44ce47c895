// The player entity: creation, the step every state shares, alarms, arrival
// in a room, drawing, the sprite set, the sprint sound and the state table.
#include "player/player.h"

#include <array>

#include "audio/sound.h"
#include "display/camera.h"
#include "display/tutorialsign.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "level/door.h"
#include "level/followerparent.h"
#include "player/doormarkers.h"
#include "player/effects.h"
#include "world/flow.h"
#include "world/hooks.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {
namespace {

// Registers the player kinds and runs what the states share. Player1's step works on input sampled
// at the end of the step before: the handler for the current state sets speeds and may change
// state, then the shared step derives transparency, gravity and mask from the result, checks for
// falling out and death, and collides last. Between rooms the persistent player carries
// targetDoor, which picks the marker it is placed at, and that place is kept as the spot a fall
// returns it to.
KindDef<Player> player_kind{kPlayer, {.sprite = "spr_player_idle",
                                       .mask = "spr_player_mask",
                                       .depth = kPlayerDepth,
                                       .persistent = true,
                                       .spawns = {kWalkCloud, kDashCloud, kTrail, kBodySlamEffect},
                                       .draws = {"spr_jumpsmoke", "spr_uparrow"}}};
KindDef<Player1> player1_kind{kPlayer1, {.parent = kPlayer,
                                          .sprite = "spr_player_idle",
                                          .mask = "spr_player_mask",
                                          .depth = kPlayerDepth,
                                          .persistent = true}};

using StateHandler = void (*)(Player&);

// Indexed by PlayerState.
constexpr std::array<StateHandler, kPlayerStateCount> kStateHandlers = {
    states::normal,        // 0
    states::jump,          // 1
    states::hurt,          // 2
    states::walljump,      // 3
    states::bump,          // 4
    states::crouch,        // 5
    states::crouchjump,    // 6
    states::bodyslamstart, // 7
    states::bodyslamfall,  // 8
    states::bodyslamland,  // 9
    states::slap,          // 10
    states::climb,         // 11
    states::climbbackup,   // 12
    states::dash,          // 13
    states::dashskid,      // 14
    states::dashattack,    // 15
    states::frozen,        // 16
    states::dead,          // 17
    states::doorin,        // 18
};

struct Arrival {
    const char* letter;
    KindRef marker;
};
// There is no marker for "E".
const std::array<Arrival, 5> kArrivals = {{
    {"A", kDoorA},
    {"B", kDoorB},
    {"C", kDoorC},
    {"D", kDoorD},
    {"F", kDoorF},
}};

// The player's own gravity per state.
Real gravity_for(const Player& p) {
    if (p.in_state(PlayerState::walljump)) return 0.2;
    if (p.in_state(PlayerState::bodyslamfall)) return 0.75;
    return kGravity;
}

void back_to_normal(Player& p) {
    p.doorID = kNone;
    p.enter(PlayerState::normal, p.spr_idle);
}

}  // namespace

const Sprite* sprite_named(const char* name) { return world().assets().sprite(name); }

// Flooring makes this true for as long as the last picture shows: with 5 frames, from index 4 up
// to 5. At an image_speed below 1 that can be several steps.
bool at_last_frame(const Entity& e) { return e.image_index.floor_int() == e.image_number() - 1; }

void hold_last_frame(Entity& e) { e.image_index = e.image_number() - 1; }

Player* the_player() {
    if (!has_world()) return nullptr;
    return world().find_as<Player>(kPlayer);
}

// Position and health are not set here. inv_frames is cleared by hand because the alarm that would
// clear it is stopped as well.
void reset_player() {
    world().for_each(kPlayer, [](Entity& e) {
        if (auto* p = dynamic_cast<Player*>(&e)) {
            p->enter(PlayerState::normal);
            // As one letter, not a literal: GCC 12 takes the inlined copy of
            // a literal here for an overlapping one and warns.
            p->targetDoor.assign(1, 'A');
            p->inv_frames = 0;
            p->alarm[player_alarm::kInvulnerable] = -1;
            // A death's restart still counting belongs to the run being
            // replaced: left running it would pull the fresh run out of the
            // tutorial or off the title screen into the butcher shop.
            p->alarm[player_alarm::kRestart] = -1;
        }
    });
}

// A state outside the table is skipped and no handler runs. The table is indexed by number, so a
// new PlayerState needs its handler at the matching place.
void stateswitch(Player& p) {
    const int s = to_int(p.state);
    if (s < 0 || s >= kPlayerStateCount) return;
    kStateHandlers[static_cast<size_t>(s)](p);
}

// Needs character set first, as values other than P leave the sprites as they were. The states
// tell their phase by comparing sprite_index with these pointers.
void playerspr(Player& p) {
    if (p.character != "P") return;
    p.spr_idle = sprite_named("spr_player_idle");
    p.spr_walk = sprite_named("spr_player_move");
    p.spr_jump = sprite_named("spr_player_jump");
    p.spr_fall = sprite_named("spr_player_fall");
    p.spr_land = sprite_named("spr_player_land");
    p.spr_hurt = sprite_named("spr_player_hurt");
    p.spr_crouch = sprite_named("spr_player_crouchstart");
    p.spr_crouchend = sprite_named("spr_player_crouchend");
    p.spr_crouchidle = sprite_named("spr_player_crouchidle");
    p.spr_crouchwalk = sprite_named("spr_player_crouchwalk");
    p.spr_crouchjump = sprite_named("spr_player_crouchjump");
    p.spr_crouchfall = sprite_named("spr_player_crouchfall");
    p.spr_crouchland = sprite_named("spr_player_crouchland");
    p.spr_bodyslamstart = sprite_named("spr_player_bodyslamstart");
    p.spr_bodyslamfall = sprite_named("spr_player_bodyslamfall");
    p.spr_bodyslamland = sprite_named("spr_player_bodyslamland");
    p.spr_bodyslambounce = sprite_named("spr_player_bodyslambounce");
    p.spr_slap1 = sprite_named("spr_player_slap1");
    p.spr_slap2 = sprite_named("spr_player_slap2");
    p.spr_slap1walk = sprite_named("spr_player_slap1walk");
    p.spr_slap2walk = sprite_named("spr_player_slap2walk");
    p.spr_slap1air = sprite_named("spr_player_slap1air");
    p.spr_slap2air = sprite_named("spr_player_slap2air");
    p.spr_ladderidle = sprite_named("spr_player_ladderidle");
    p.spr_ladderclimb = sprite_named("spr_player_ladderclimb");
    p.spr_ladderdown = sprite_named("spr_player_ladderdown");
    p.spr_sprintstart = sprite_named("spr_player_sprintstart");
    p.spr_sprint = sprite_named("spr_player_sprint");
    p.spr_sprintjump = sprite_named("spr_player_sprintjump");
    p.spr_sprintslideboost = sprite_named("spr_player_sprintslideboost");
    p.spr_sprintslidebooststart = sprite_named("spr_player_sprintslidebooststart");
    p.spr_sprintend = sprite_named("spr_player_sprintend");
    p.spr_stairdownidle = sprite_named("spr_player_stairdownidle");
    p.spr_stairdown = sprite_named("spr_player_stairdown");
    p.spr_stairupidle = sprite_named("spr_player_stairupidle");
    p.spr_stairup = sprite_named("spr_player_stairup");
    p.spr_wallsplat = sprite_named("spr_player_wallsplat");
}

// The sound is started only when silent, so calls on each step keep one copy going. In the air, or
// when one of the conditions fails, it is stopped.
void playersounds(Player& p) {
    if (p.in_state(PlayerState::dash) && p.sprite_index != p.spr_sprintstart && !game_paused() &&
        !room_rules().quiet_dash) {
        if (p.onground) {
            if (!sound_playing("sfx_dash")) play_sound("sfx_dash", 1, false);
        } else {
            stop_sound("sfx_dash");
        }
        return;
    }
    stop_sound("sfx_dash");
}

// Creating the player also starts the run's counts and lists afresh. Input is sampled here because
// Player1 samples after its step, and the first step would otherwise see no keys.
void Player::on_create() {
    getinput(in);
    mask_stand = sprite_named("spr_player_mask");
    mask_crouch = sprite_named("spr_player_crouchmask");
    mask_index = mask_stand;

    // The rest of the player starts as its fields are declared.

    RunState& r = run();
    r.collect = 0;
    r.p1_hp = kFullHealth;
    r.saveroom.clear();
    r.enemyroom.clear();
    r.following_list.clear();
    r.instancelist.clear();
}

void Player::on_step() {
    World& w = world();

    const RoomRules& rules = room_rules();
    if (!rules.parked) {
        stateswitch(*this);
    } else {
        // Holds the player outside the room on each step, with no state handler run. y -1000 is
        // beyond the -800 limit below, so a parked room must be fallout_exempt too, or the player
        // enters climbbackup.
        hsp = 0;
        vsp = 0;
        x = -1000;
        y = -1000;
    }

    if (uparrow) uparrow_ind += 0.25;

    if (w.place_meeting(*this, x, y, kDoor) || w.place_meeting(*this, x, y, kTutorialSign)) {
        if (!rules.doors_shut) uparrow = in_state(PlayerState::normal);
    } else {
        uparrow = false;
    }

    // Armed only when not already running; setting it on each step would keep the flash from
    // ending. 0.04 * 60 gives 2.4 steps.
    if (flash && alarm[player_alarm::kFlash] <= 0) alarm[player_alarm::kFlash] = 0.04 * 60;

    // The climb back sets its own transparency.
    const bool climbing_back = in_state(PlayerState::climbbackup);
    // hurt and dead are drawn opaque although they keep inv_frames set.
    if (inv_frames && !in_state(PlayerState::hurt) && !in_state(PlayerState::dead) &&
        !climbing_back) {
        image_alpha = 0.5;
    } else if (!climbing_back) {
        image_alpha = 1;
    }

    // Taken after the handler, so a state entered there has its gravity and mask in time for this
    // step's collisions.
    grav = gravity_for(*this);

    if (in_state(PlayerState::crouch) || in_state(PlayerState::crouchjump)) {
        crouch_mask();
    } else {
        stand_mask();
    }

    // The player comes back at the spot recorded by on_room_start. In a room 1080 high the lower
    // limit is y 1530. Its own sprite is hidden with alpha 0, while on_draw shows a separate
    // figure at climby, starting from 540.
    if ((y > w.room_height() + 450 || y < -800) && !rules.fallout_exempt &&
        !in_state(PlayerState::climbbackup)) {
        enter(PlayerState::climbbackup);
        image_alpha = 0;
        climby = 540;
        x = roomstartx;
        y = roomstarty;
        for (const auto& [number, key] : rules.fallout_trophies) award_trophy(number, key);
    }

    // Comes after the fall check, so a player with no health dies even when falling out. The state
    // test keeps the sprite and sound from starting again while health stays at 0.
    if (run().p1_hp <= 0 && !in_state(PlayerState::dead)) {
        enter(PlayerState::dead, sprite_named("spr_player_deathstart"));
        soundeffect("sfx_death");
    }

    playersounds(*this);
    collide_player(*this);
    collide_destructibles(*this);
}

void Player::on_alarm(int n) {
    switch (n) {
        case player_alarm::kInvulnerable:
            inv_frames = 0;
            break;
        case player_alarm::kRestart:
            world().goto_room(kRoomButcherStart);
            // on_room_start uses this letter to place the player at the A marker.
            targetDoor = "A";
            reset();
            if (Camera* c = the_camera()) c->begin_death_fade();
            break;
        case player_alarm::kWallJump:
            // From here on the keys steer the jump again.
            wall_jumping = false;
            break;
        case player_alarm::kFlash:
            flash = 0;
            break;
        default:
            break;
    }
}

// A letter without a marker, such as E, gives an empty string.
std::string arrival_marker(const std::string& letter) {
    for (const Arrival& a : kArrivals)
        if (letter == a.letter) return a.marker.name();
    return "";
}

// x and y carry over from the last room unless a marker is found: one at 100, 300 puts the player
// at 116, 238. Placing comes first, since the followers, the door test and the recorded start all
// use the new position.
void Player::on_room_start() {
    World& w = world();

    for (const Arrival& a : kArrivals) {
        if (targetDoor != a.letter) continue;
        if (Entity* marker = w.find(a.marker)) {
            x = marker->x + 16;
            y = marker->y - 62;
        }
        break;
    }

    if (w.exists(kFollowerParent)) {
        w.for_each(kFollowerParent, [this](Entity& f) {
            f.x = x;
            f.y = y;
        });
    }

    if (in_state(PlayerState::doorin) && w.place_meeting(*this, x, y, kDoor)) {
        back_to_normal(*this);
    }
    // A player who arrives with no door at that spot is released by the room's rules instead; this
    // covers frozen as well.
    if ((in_state(PlayerState::doorin) || in_state(PlayerState::frozen)) &&
        room_rules().frees_player) {
        back_to_normal(*this);
    }

    if (sound_playing("sfx_frankfootsteps")) stop_sound("sfx_frankfootsteps");

    roomstartx = x;
    roomstarty = y;
}

void Player::on_draw() {
    Draw& d = world().draw();
    if (sprite_index != nullptr) {
        d.sprite_ext(sprite_index, image_index, x, y, xscale, yscale, 0, image_blend,
                     image_alpha);
    }
    if (uparrow) {
        if (const Sprite* arrow = sprite_named("spr_uparrow")) {
            d.sprite_ext(arrow, uparrow_ind, x, y - 65, 1, 1, 0, c_white, image_alpha);
        }
    }
    if (in_state(PlayerState::climbbackup)) {
        if (const Sprite* figure = sprite_named("spr_player_ladderclimb")) {
            d.sprite_ext(figure, climbindex, x, climby, 1, 1, 0, c_white, 1);
        }
    }
    // Draws the body a second time over the first, with flash mode on for this copy alone.
    if (flash && sprite_index != nullptr) {
        d.set_flash(true);
        d.sprite_ext(sprite_index, image_index, x, y, xscale, yscale, 0, image_blend,
                     image_alpha);
        d.set_flash(false);
    }
}

// character must be set before playerspr, which does nothing for other values, and spr_idle is
// filled in there.
void Player1::on_create() {
    Player::on_create();
    character = "P";
    playerspr(*this);
    sprite_index = spr_idle;
}

// A press is acted on one step later, and objects that read the flags after this step already see
// the new ones.
void Player1::on_step() {
    Player::on_step();
    getinput(in);
}

}  // namespace vt
