#include "display/minimap.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "chaser/frankwurst.h"
#include "display/panel.h"
#include "engine/world.h"
#include "physics/solids.h"
#include "platform/platform.h"
#include "player/player.h"
#include "world/flow.h"

namespace vt {
namespace {

KindDef<Minimap> minimap_kind{kMinimap};

constexpr int kTerrainColor = 4210752;

// The frame is the score plate's (display/panel.h).

// Where the map may lie without touching the heads-up display: beside the
// score plate (canvas x 12 to 236, y 0 to 56), or lower down beside the
// weapon plate (x 60 to 188, y 60 to 188); left of the health gauge (from
// x 790) either way. The frame's width is kept clear as well.
constexpr double kFrame = kPanelRings;
constexpr double kBesidePlateLeft = 236 + kFrame + 2;
constexpr double kBesideWeaponLeft = 188 + kFrame + 2;
constexpr double kGaugeLeft = 790 - kFrame;
constexpr double kTop = 16;
constexpr double kBelowPlateTop = 56 + kFrame + 2;

}  // namespace

void Minimap::setup() {
    World& w = world();
    scale = 0.1;
    width = round(w.room_width() * scale);
    height = round(w.room_height() * scale);
    if (width <= kGaugeLeft - kBesidePlateLeft) {
        x = round((kBesidePlateLeft + kGaugeLeft - width) / 2);
        y = kTop;
    } else {
        // Wider maps go below the score plate; one too wide even for that
        // is centred, and the plates stay drawn over it.
        x = width <= kGaugeLeft - kBesideWeaponLeft ? Real(kBesideWeaponLeft)
                                                    : round((platform::kCanvasW - width) / 2);
        y = kBelowPlateTop;
    }
    objects_to_draw = {{kWall, kTerrainColor},
                       {kSlope, kTerrainColor},
                       {kPlatform, kTerrainColor},
                       {kPlayer, c_red}};
    background_color = 8421504;
    gathered_ = false;
}

void Minimap::on_create() { setup(); }
// The map is sized to each room anew.
void Minimap::on_room_start() { setup(); }

// The map as drawn: at most kDrawnW by kDrawnH inside its frame, whatever
// the room's size, in the heads-up display's colours and partly see-through;
// it fades further while the player or the butcher passes under it. Every
// edge keeps to the art's grid of two canvas pixels. Only the drawing reads
// any of this: the map's fields stay as the room set them.
namespace {

constexpr double kDrawnW = 296, kDrawnH = 76;
constexpr int kTerrainInk = 0x948F9B;  // a dusty grey of the plum, light on its ground
constexpr int kPlayerInk = 0x4A56E8;   // tomato
constexpr double kShown = 0.8, kUnder = 0.25, kFadeStep = 0.08;
constexpr double kFillAlpha = 0.6;
// The player's mark is never smaller than this, however small the map.
constexpr int kMarkMin = 6;

}  // namespace

bool Minimap::covers(KindRef kind, int x1, int y1, int x2, int y2) const {
    World& w = world();
    const View& v = w.view();
    const double sx = v.w > 0 ? platform::kCanvasW / v.w.v : 1, sy = v.h > 0 ? platform::kCanvasH / v.h.v : 1;
    for (Entity* e : w.all_of(kind)) {
        const BBox b = e->bbox();
        const double l = (b.left - v.x.v) * sx, r = (b.right + 1 - v.x.v) * sx;
        const double t = (b.top - v.y.v) * sy, bo = (b.bottom + 1 - v.y.v) * sy;
        if (r > x1 && l < x2 && bo > y1 && t < y2) return true;
    }
    return false;
}

bool Minimap::spot(Spot& p) const {
    if (noguiroom()) return false;
    World& w = world();
    const double rw = w.room_width().v, rh = w.room_height().v;
    if (rw <= 0 || rh <= 0) return false;
    p.s = std::min({scale.v, kDrawnW / rw, kDrawnH / rh});
    p.w = grid_up(rw * p.s);
    p.h = grid_up(rh * p.s);
    p.x = grid_down((kBesidePlateLeft + kGaugeLeft - p.w) / 2);
    p.y = static_cast<int>(kTop);
    return true;
}

void Minimap::fade() {
    Spot p;
    if (!spot(p)) return;
    const int frame = static_cast<int>(kFrame);
    const bool under = covers(kPlayer, p.x - frame, p.y - frame, p.x + p.w + frame, p.y + p.h + frame) ||
                       covers(kFrankwurst, p.x - frame, p.y - frame, p.x + p.w + frame, p.y + p.h + frame);
    const double want = under ? kUnder : kShown;
    shown_ = shown_ < want ? std::min(want, shown_ + kFadeStep) : std::max(want, shown_ - kFadeStep);
}

void Minimap::draw_panel() {
    Spot p;
    if (!spot(p)) return;
    const double s = p.s;
    const int mw = p.w, mh = p.h, mx = p.x, my = p.y;
    const int frame = static_cast<int>(kFrame);
    const double a = shown_;

    // The score plate's rings round a see-through plum.
    panel_rings(mx - frame, my - frame, mx + mw + frame, my + mh + frame, a);
    panel_fill(mx, my, mx + mw, my + mh, kPanelPlum, kFillAlpha * a);

    // A room's terrain is thousands of walls that never move: they are looked
    // up again only when the population changes, not at every frame.
    if (!gathered_ || census_ != census() || marks_.size() != objects_to_draw.size()) gather();
    for (std::size_t i = 0; i < objects_to_draw.size(); ++i) {
        const bool player = objects_to_draw[i].second == c_red;
        const int ink = player ? kPlayerInk : objects_to_draw[i].second == kTerrainColor
                                                  ? kTerrainInk
                                                  : objects_to_draw[i].second;
        for (const Mark& m : marks_[i]) {
            const BBox b = m.fixed ? m.box : m.e->bbox();
            const int l = mx + grid_down(b.left * s), t = my + grid_down(b.top * s);
            int r = mx + grid_up((b.right + 1) * s), bo = my + grid_up((b.bottom + 1) * s);
            if (player) {
                r = std::max(r, l + kMarkMin);
                bo = std::max(bo, t + kMarkMin);
            }
            panel_fill(std::max(l, mx), std::max(t, my), std::min(r, mx + mw), std::min(bo, my + mh), ink,
                 // Overlapping boxes must not show through one another: the
                 // terrain is solid unless the whole map is fading.
                 player ? a : std::min(1.0, a / kShown));
        }
    }
}

namespace {

// Terrain is laid out of many touching walls. Drawn in one colour, touching
// or overlapping boxes cover exactly what their union covers, so runs that
// share their top and bottom are joined first, then stacks that share their
// sides: a floor of a thousand tiles becomes one rectangle to draw.
void join_touching(std::vector<BBox>& boxes) {
    auto join = [&boxes](auto same_band, auto start, auto end, auto grow, auto order) {
        std::sort(boxes.begin(), boxes.end(), order);
        std::vector<BBox> out;
        for (const BBox& b : boxes) {
            if (!out.empty() && same_band(out.back(), b) && start(b) <= end(out.back()) + 1) {
                grow(out.back(), b);
            } else {
                out.push_back(b);
            }
        }
        boxes.swap(out);
    };
    join([](const BBox& a, const BBox& b) { return a.top == b.top && a.bottom == b.bottom; },
         [](const BBox& b) { return b.left; }, [](const BBox& b) { return b.right; },
         [](BBox& a, const BBox& b) { a.right = std::max(a.right, b.right); },
         [](const BBox& a, const BBox& b) {
             return std::tie(a.top, a.bottom, a.left) < std::tie(b.top, b.bottom, b.left);
         });
    join([](const BBox& a, const BBox& b) { return a.left == b.left && a.right == b.right; },
         [](const BBox& b) { return b.top; }, [](const BBox& b) { return b.bottom; },
         [](BBox& a, const BBox& b) { a.bottom = std::max(a.bottom, b.bottom); },
         [](const BBox& a, const BBox& b) {
             return std::tie(a.left, a.right, a.top) < std::tie(b.left, b.right, b.top);
         });
}

}  // namespace

void Minimap::gather() {
    World& w = world();
    marks_.assign(objects_to_draw.size(), {});
    for (std::size_t i = 0; i < objects_to_draw.size(); ++i) {
        std::vector<BBox> fixed;
        for (Entity* e : w.all_of(objects_to_draw[i].first)) {
            const BBox b = e->bbox();
            if (!e->kind->scenery) {
                marks_[i].push_back({e, false, b});
            } else if (b.right < b.left || b.bottom < b.top) {
                marks_[i].push_back({nullptr, true, b});  // no box to join
            } else {
                fixed.push_back(b);
            }
        }
        join_touching(fixed);
        for (const BBox& b : fixed) marks_[i].push_back({nullptr, true, b});
    }
    census_ = census();
    gathered_ = true;
}

std::uint64_t Minimap::census() const {
    std::uint64_t n = 0;
    for (const auto& entry : objects_to_draw) n += world().census(entry.first);
    return n;
}

}  // namespace vt
