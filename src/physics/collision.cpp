// Solidity tests and one-step collision resolution for walking bodies.
//
// The three variants run the same algorithm; everything that differs between
// them is gathered in one Variant record so that a fix to the resolution
// reaches the player, the enemies and the chaser alike.
#include "physics/collision.h"

#include <vector>

#include "engine/world.h"
#include "physics/solids.h"

namespace vt {

namespace {

std::vector<Entity*> own_scratch;
std::vector<Entity*>* scratch = &own_scratch;

// The solid kinds one solidity test looks at.
struct SolidKinds {
    KindRef wall;
    KindRef platform;
    KindRef slope;
};

const SolidKinds kGeneralKinds{kWall, kPlatform, kSlope};
const SolidKinds kMonsterKinds{kMonsterWall, kMonsterPlatform, kMonsterSlope};

// Queries take kinds by value; resolving the shared constant first lets every
// copy carry the cached index instead of looking the name up on each of the
// few hundred tests of a step.
KindRef resolved(const KindRef& k) {
    (void)k.index();
    return k;
}

// The slope entity whose surface the mask placed at (px, py) reaches, or
// nullptr. Only the first overlapping slope is examined.
Entity* slope_hit(const Body& b, Real px, Real py, const KindRef& kind) {
    Entity* s = world().instance_place(b, px, py, resolved(kind));
    if (s == nullptr) return nullptr;
    const BBox sb = s->bbox();
    const BBox mb = b.bbox_at(px, py);
    const Real sc = s->image_xscale;
    if (sc == 0) return nullptr;  // a slope drawn at zero width has no surface

    const bool rises_right = sc > 0;
    const int side = rises_right ? mb.right : mb.left;
    Real surface;
    if (sb.right <= sb.left) {
        // A one-pixel-wide slope is all upright side: its top is the surface.
        surface = sb.top;
    } else {
        const Real m = Real(sb.bottom - sb.top) / Real(sb.right - sb.left);
        const Real start = rises_right ? sb.bottom : sb.top;
        const Real n = round((rises_right ? m : -m) * Real(side - sb.left));
        surface = start - n;
    }
    return Real(mb.bottom) >= surface ? s : nullptr;
}

// Step 2 of the solidity test: some platform overlapped at the probe that the
// body does not already overlap at its own height. The overlaps are gathered
// in the scratch list; whatever a caller had in it is left untouched.
bool platform_below(const Body& b, Real px, Real py, const KindRef& platform) {
    std::vector<Entity*>& list = *scratch;
    const size_t mark = list.size();
    bool blocked = false;
    if (world().instance_place_list(b, px, py, resolved(platform), list) > 0) {
        for (size_t i = mark; i < list.size(); ++i) {
            Entity* e = list[i];
            if (e == &b) continue;
            if (!world().place_meeting(b, px, b.y, *e)) {
                blocked = true;
                break;
            }
        }
    }
    list.resize(mark);
    return blocked;
}

bool solid_over(Body& b, Real px, Real py, const SolidKinds& k) {
    if (world().place_meeting(b, px, py, resolved(k.wall))) return true;
    if (py > b.y && platform_below(b, px, py, k.platform)) return true;
    return slope_hit(b, px, py, k.slope) != nullptr;
}

using SolidTest = bool (*)(Body&, Real, Real);

struct Variant {
    SolidTest solid;           // the test used while moving
    bool slopes_force_walk;    // whole-width passes also need no slope near
    int step_range;            // largest rise or drop followed per pixel
    Real grav_cap;             // gravity is added only while vsp is below this
    SolidTest ground;          // solid below the body
    KindRef ground_platform;   // kind of the ground test's platform rule
    bool platform_needs_fall;  // that rule applies only while vsp > 0
    bool floor_on_ground;      // y cut to a whole pixel when on ground
};

const Variant kPlayerVariant{solid, true, 4, 20, solid, kPlatform, true, true};
const Variant kGeneralVariant{solid, false, 3, 10, solid, kPlatform, false, false};
const Variant kMonsterVariant{solid_monster, false, 3, 10, solid, kMonsterPlatform, false,
                              false};

// Mask extents used as pass sizes. A degenerate mask would make the passes
// stand still, so one pixel is the least.
int mask_extent(int lo, int hi) { return hi - lo >= 1 ? hi - lo : 1; }

void move_vertical(Body& b, const Variant& v) {
    const Real vstart = b.vsp;
    const Real target = round(b.y + vstart);
    const BBox mb = b.bbox();
    const int h = mask_extent(mb.top, mb.bottom);
    const Real n = abs(target - b.y) / Real(h);
    const Real dir = sign(vstart);
    for (int i = 0; Real(i) < n; ++i) {
        if (!v.solid(b, b.x, b.y + Real(h) * dir)) {
            b.y += Real(h) * dir;
            if ((vstart > 0 && b.y >= target) || (vstart < 0 && b.y <= target)) {
                b.y = target;
                return;
            }
            continue;
        }
        const int count = to_int(abs(target - b.y));
        for (int j = 0; j < count; ++j) {
            if (!v.solid(b, b.x, b.y + dir)) {
                b.y += dir;
            } else {
                b.vsp = 0;
                break;
            }
        }
        return;
    }
}

// Climbs a rise or follows a drop of 1..range pixels in front of the body,
// then moves one pixel; false when the way is blocked.
bool walk_pixel(Body& b, const Variant& v, Real dir) {
    const Real ahead = b.x + dir;
    for (int k = 1; k <= v.step_range; ++k) {
        if (v.solid(b, ahead, b.y) && !v.solid(b, ahead, b.y - k)) b.y -= k;
        if (!v.solid(b, ahead, b.y) && !v.solid(b, ahead, b.y + 1) &&
            v.solid(b, ahead, b.y + k + 1))
            b.y += k;
    }
    if (v.solid(b, ahead, b.y)) return false;
    b.x = ahead;
    return true;
}

bool slope_near(const Body& b, Real far_x) {
    const KindRef slope_kind = resolved(kGeneralKinds.slope);
    return world().place_meeting(b, far_x, b.y, slope_kind) ||
           world().place_meeting(b, b.x, b.y, slope_kind) ||
           world().place_meeting(b, far_x, b.y + 1, slope_kind);
}

void move_horizontal(Body& b, const Variant& v) {
    const Real hstart = b.hsp;
    const Real target = round(b.x + hstart);
    const BBox mb = b.bbox();
    const int w = mask_extent(mb.left, mb.right);
    const Real n = abs(target - b.x) / Real(w);
    const Real dir = sign(hstart);
    const bool down = v.solid(b, b.x, b.y + 1);
    for (int i = 0; Real(i) < n; ++i) {
        const Real far_x = b.x + Real(w) * dir;
        const bool clear = !v.solid(b, far_x, b.y) && v.solid(b, far_x, b.y + 1) == down &&
                           !(v.slopes_force_walk && slope_near(b, far_x));
        if (clear) {
            b.x = far_x;
            if ((hstart > 0 && b.x >= target) || (hstart < 0 && b.x <= target)) {
                b.x = target;
                return;
            }
            continue;
        }
        const int count = to_int(abs(target - b.x));
        for (int j = 0; j < count; ++j) {
            if (!walk_pixel(b, v, dir)) {
                b.hsp = 0;
                break;
            }
        }
    }
}

void resolve(Body& b, const Variant& v) {
    b.onground = false;
    move_vertical(b, v);
    move_horizontal(b, v);

    if (b.vsp < v.grav_cap) b.vsp += b.grav;

    b.onground = v.ground(b, b.x, b.y + 1);
    const KindRef platform = resolved(v.ground_platform);
    if ((!v.platform_needs_fall || b.vsp > 0) && !world().place_meeting(b, b.x, b.y, platform) &&
        world().place_meeting(b, b.x, b.y + 1, platform))
        b.onground = true;

    if (v.floor_on_ground && b.onground) b.y = floor(b.y);
}

}  // namespace

void use_solidity_scratch(std::vector<Entity*>& list) { scratch = &list; }

bool solid(Body& b, Real px, Real py) { return solid_over(b, px, py, kGeneralKinds); }
bool solid_monster(Body& b, Real px, Real py) { return solid_over(b, px, py, kMonsterKinds); }

bool check_slope_at(Body& b, Real px, Real py, KindRef kind) {
    return slope_hit(b, px, py, kind) != nullptr;
}
bool check_slope(Body& b, KindRef kind) { return check_slope_at(b, b.x, b.y, kind); }
bool check_slope_player(Body& b) { return check_slope_at(b, b.x, b.y, kGeneralKinds.slope); }

bool slope(Body& b) { return check_slope_at(b, b.x, b.y + 1, kGeneralKinds.slope); }

bool solid_slope(Body& b, Real px, Real py) {
    Entity* s = slope_hit(b, px, py, kGeneralKinds.slope);
    return s != nullptr && sign(s->image_xscale) != b.xscale;
}

void collide_player(Body& b) { resolve(b, kPlayerVariant); }
void collide(Body& b) { resolve(b, kGeneralVariant); }
void collide_monster(Body& b) { resolve(b, kMonsterVariant); }

}  // namespace vt
