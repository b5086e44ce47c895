// The player character: one persistent entity of kind player1 (specialising
// player). The state handlers live in the files of their move families.
#pragma once

#include <string>

#include "engine/entity.h"
#include "physics/collision.h"
#include "player/input.h"

namespace vt {

enum PlayerState : int {
    normal = 0, jump = 1, hurt = 2, walljump = 3, bump = 4, crouch = 5, crouchjump = 6,
    bodyslamstart = 7, bodyslamfall = 8, bodyslamland = 9, slap = 10, climb = 11,
    climbbackup = 12, dash = 13, dashskid = 14, dashattack = 15, frozen = 16, dead = 17,
    doorin = 18,
};

class Player : public Body {
public:
    Real state = 0;
    Real movespeed = 4;
    Real move = 0;
    Real yscale = 1;
    Real jumpAnim = 0;
    Real jumpstop = 0;
    Real wall_jumping = 0;
    Real walljumptimer = 5;
    Real dashing = 0;
    Real slaphand = 1;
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

    std::optional<double> trace_state() const override { return state.v; }
};

// The one player, or nullptr.
Player* the_player();

}  // namespace vt
