#include "display/minimap.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/world.h"
#include "platform/platform.h"
#include "world/flow.h"

namespace vt {
namespace {

KindDef<Minimap> minimap_kind{kMinimap};

constexpr int kTerrainColor = 4210752;

// The frame, after the score plate's: a dark outline, the cream rim and a
// cheese-gold inner line (colours blue in the high byte).
constexpr int kFrameOutline = 0x20101A;
constexpr int kFrameRim = 0xEEF5F7;
constexpr int kFrameInner = 0x168AC9;
constexpr double kFrameLine = 2;

// Where the map may lie without touching the heads-up display: beside the
// score plate (canvas x 12 to 236, y 0 to 56), or lower down beside the
// weapon plate (x 60 to 188, y 60 to 188); left of the health gauge (from
// x 790) either way. The frame's width is kept clear as well.
constexpr double kFrame = 3 * kFrameLine;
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

void Minimap::draw_panel() {
    if (noguiroom()) return;
    World& w = world();
    Draw& d = w.draw();
    for (int ring = 3; ring >= 1; --ring) {
        const Real m = kFrameLine * ring;
        const int c = ring == 3 ? kFrameOutline : ring == 2 ? kFrameRim : kFrameInner;
        d.rectangle_color(x - m, y - m, x + width + m, y + height + m, c, 1);
    }
    d.rectangle_color(x, y, x + width, y + height, background_color, 1);
    // A room's terrain is thousands of walls that never move: they are looked
    // up again only when the population changes, not at every frame.
    if (!gathered_ || census_ != census() || marks_.size() != objects_to_draw.size()) gather();
    for (std::size_t i = 0; i < objects_to_draw.size(); ++i) {
        const int color = objects_to_draw[i].second;
        for (const Mark& m : marks_[i]) {
            const BBox b = m.fixed ? m.box : m.e->bbox();
            d.rectangle_color(x + Real(b.left) * scale, y + Real(b.top) * scale,
                              x + Real(b.right) * scale, y + Real(b.bottom) * scale, color, 1);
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
