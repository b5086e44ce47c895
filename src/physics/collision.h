// Solidity tests and one-step collision resolution for walking bodies.
//
// Three variants share one algorithm: the player's (walls, platforms, slopes;
// steps of 1..4 px), the general one for enemies and props (1..3 px) and the
// monster one over the monster-only solid kinds.
#pragma once

#include <vector>

#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

// A body that walks and falls. Kinds that move with the collision family
// derive from it.
class Body : public Entity {
public:
    Real hsp = 0, vsp = 0;
    Real grav = 0.5;
    bool onground = true;
    Real xscale = 1;  // facing (1 right, -1 left)
};

bool solid(Body& b, Real px, Real py);
bool solid_monster(Body& b, Real px, Real py);

// Slope-line test of the body's mask at its current position against the one
// slope entity of `kind` (slope or monsterslope) that the mask overlaps.
bool check_slope(Body& b, KindRef kind);
bool check_slope_player(Body& b);
bool check_slope_at(Body& b, Real px, Real py, KindRef kind);
// Standing on a slope: the slope-line test one pixel lower.
bool slope(Body& b);
// Meeting the upright side of a slope at (px, py).
bool solid_slope(Body& b, Real px, Real py);

// The list the platform rule gathers its overlaps in, kept from test to test
// so that no list is made per test. The run state lends its own (see
// app/wiring.cpp); until then the tests keep one of their own.
void use_solidity_scratch(std::vector<Entity*>& list);

void collide_player(Body& b);
void collide(Body& b);
void collide_monster(Body& b);

}  // namespace vt
