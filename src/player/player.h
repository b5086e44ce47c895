// The player character: one persistent entity of kind player1 (specialising
// player). The state handlers live in the files of their move families.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/entity.h"
#include "physics/collision.h"
#include "player/input.h"
#include "player/tuning.h"

namespace vt {

VT_KIND(kPlayer, "player");
VT_KIND(kPlayer1, "player1");

// The player's states. The trace and the state table (stateswitch) use the
// numbers, so they are fixed.
enum class PlayerState : std::int32_t {
    normal = 0, jump = 1, hurt = 2, walljump = 3, bump = 4, crouch = 5, crouchjump = 6,
    bodyslamstart = 7, bodyslamfall = 8, bodyslamland = 9, slap = 10, climb = 11,
    climbbackup = 12, dash = 13, dashskid = 14, dashattack = 15, frozen = 16, dead = 17,
    doorin = 18,
};
inline constexpr int kPlayerStateCount = 19;

// The player's alarm slots.
namespace player_alarm {
inline constexpr int kInvulnerable = 0;  // ends the invulnerability after a hit
inline constexpr int kRestart = 1;       // a death restarts the butcher level
inline constexpr int kWallJump = 2;      // ends a wall jump's hold on the controls
inline constexpr int kFlash = 4;         // ends the hit flash
}  // namespace player_alarm

class Player : public Body {
public:
    Real state = 0;
    Real movespeed = kWalkTopSpeed;
    Real move = 0;
    Real yscale = 1;
    Real jumpAnim = 0;
    Real jumpstop = 0;
    Real wall_jumping = 0;
    Real walljumptimer = kWallJumpDelay;
    Real dashing = 0;
    Real slaphand = 1;
    // The walk frame of the last step, so a footstep sounds as a foot lands.
    Real stepframe = -1;
    Real inv_frames = 0;
    Real flash = 0;
    Id stairsID = kNone;
    Real on_stairs = 0;
    Real vmove = 0, vmovespeed = 0;
    Id doorID = kNone;
    Id bodyslamefID = kNone;
    Real climby = 0, climbindex = 0;
    bool uparrow = false;
    Real uparrow_ind = 0;
    std::string targetDoor = "A";
    Real roomstartx = 0, roomstarty = 0;
    Real weapon = 0;
    std::string character = "P";
    InputFlags in;  // written by getinput

    // Sprite-role fields (playerspr).
    const Sprite *spr_idle = nullptr, *spr_walk = nullptr, *spr_jump = nullptr,
                 *spr_fall = nullptr, *spr_land = nullptr, *spr_hurt = nullptr,
                 *spr_crouch = nullptr, *spr_crouchend = nullptr, *spr_crouchidle = nullptr,
                 *spr_crouchwalk = nullptr, *spr_crouchjump = nullptr, *spr_crouchfall = nullptr,
                 *spr_crouchland = nullptr, *spr_bodyslamstart = nullptr,
                 *spr_bodyslamfall = nullptr, *spr_bodyslamland = nullptr,
                 *spr_bodyslambounce = nullptr, *spr_slap1 = nullptr, *spr_slap2 = nullptr,
                 *spr_slap1walk = nullptr, *spr_slap2walk = nullptr, *spr_slap1air = nullptr,
                 *spr_slap2air = nullptr, *spr_ladderidle = nullptr, *spr_ladderclimb = nullptr,
                 *spr_ladderdown = nullptr, *spr_sprintstart = nullptr, *spr_sprint = nullptr,
                 *spr_sprintjump = nullptr, *spr_sprintslideboost = nullptr,
                 *spr_sprintslidebooststart = nullptr, *spr_sprintend = nullptr,
                 *spr_stairdownidle = nullptr, *spr_stairdown = nullptr,
                 *spr_stairupidle = nullptr, *spr_stairup = nullptr, *spr_wallsplat = nullptr;

    // The two collision masks, looked up once at creation.
    const Sprite* mask_stand = nullptr;   // spr_player_mask
    const Sprite* mask_crouch = nullptr;  // spr_player_crouchmask
    // The death's pictures and the door's, which their states compare with
    // at every step: looked up once at creation as well.
    const Sprite *spr_deathstart = nullptr, *spr_deathairstart = nullptr, *spr_deathair = nullptr,
                 *spr_deathland = nullptr, *spr_deathground = nullptr, *spr_doorin = nullptr;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_room_start() override;
    void on_draw() override;

    bool in_state(PlayerState s) const { return state == static_cast<int>(s); }
    // Enters a state; with a sprite, shows it from `frame` on. A transition
    // is one line: p.enter(PlayerState::jump, p.spr_jump).
    void enter(PlayerState s) { state = static_cast<int>(s); }
    void enter(PlayerState s, const Sprite* sprite, Real frame = 0) {
        state = static_cast<int>(s);
        sprite_index = sprite;
        image_index = frame;
    }
    void stand_mask() { mask_index = mask_stand; }
    void crouch_mask() { mask_index = mask_crouch; }
    // Sets the sprite and restarts its animation.
    void show(const Sprite* s) {
        sprite_index = s;
        image_index = 0;
    }

    std::optional<double> trace_state() const override { return state.v; }
};

// The one real player: adds the character letter, the sprite set and the
// input sampling to what every player does.
class Player1 : public Player {
public:
    void on_create() override;
    void on_step() override;
};

// The one player, or nullptr.
Player* the_player();
// The players' part of the run reset: back to normal, bound for door "A",
// vulnerable, no death's restart pending.
void reset_player();
// The kind of the marker a player arriving through door `letter` stands at;
// empty for a letter no arrival knows.
std::string arrival_marker(const std::string& letter);

// Runs the handler of the player's current state.
void stateswitch(Player& p);
// Fills the sprite-role fields from the character letter.
void playerspr(Player& p);
// Starts and stops the sprint sound.
void playersounds(Player& p);
// Breaks the destructible blocks within the player's reach.
void collide_destructibles(Player& p);

// A sprite of the loaded assets by name, or nullptr.
const Sprite* sprite_named(const char* name);
// The animation is at its last picture.
bool at_last_frame(const Entity& e);
// Keeps the animation on its last picture.
void hold_last_frame(Entity& e);

// Movement rules shared by several states.
void walk_acceleration(Player& p, Real cap);
void overspeed_decay(Player& p);
void walk_animation_speed(Player& p);
void jump_cut(Player& p);
void slap_start(Player& p);
void slap_sprite(Player& p);  // the sprite of the current hand, by ground and direction
void ladder_grab(Player& p);
void footstep_cloud(Player& p);
void walk_footsteps(Player& p);
void jump_smoke(Player& p);
Entity* trail(Player& p);  // the new trail, or nullptr when one still shows
void dash_cloud(Player& p);
// The crouch and slap stop at a wall straight ahead (slopes are climbed instead).
bool wall_ahead_stop(Player& p);

// The sprint's two wall tests.
bool wall_splat_applies(Player& p);
bool wall_cling_applies(Player& p);

// The state handlers, one per PlayerState.
namespace states {
void normal(Player& p);
void jump(Player& p);
void hurt(Player& p);
void walljump(Player& p);
void bump(Player& p);
void crouch(Player& p);
void crouchjump(Player& p);
void bodyslamstart(Player& p);
void bodyslamfall(Player& p);
void bodyslamland(Player& p);
void slap(Player& p);
void climb(Player& p);
void climbbackup(Player& p);
void dash(Player& p);
void dashskid(Player& p);
void dashattack(Player& p);
void frozen(Player& p);
void dead(Player& p);
void doorin(Player& p);
}  // namespace states

}  // namespace vt
