// A pass that catches up runs several steps and draws only the last: what a
// step draws must not depend on how many of the steps before it were drawn.
// Each scene is played twice, drawing every step and drawing every fourth,
// and the last pictures must be the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "display/minimap.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "harness.h"
#include "minimap_rects.h"
#include "player/player.h"
#include "recording_renderer.h"
#include "world/runstate.h"

namespace vt::test {
namespace {

constexpr int kUp = 38;

struct Scene {
    const char* what;
    std::function<void(Harness&)> build;         // rooms, then start
    std::function<void(Harness&, int)> before;   // before step i
    int steps;
};

// The last step's picture and texts, after `steps` steps of which every
// `draw_every`th (and the last) was drawn.
std::string last_picture(const Scene& s, int draw_every) {
    Harness h;
    s.build(h);
    RecordingRenderer rec;
    for (int i = 0; i < s.steps; ++i) {
        if (s.before) s.before(h, i);
        const bool last = i + 1 == s.steps;
        if (last) h.world().draw().set_renderer(&rec);
        h.world().draw().take_texts();
        h.step(1, last || (i + 1) % draw_every == 0);
    }
    h.world().draw().set_renderer(&h.platform().renderer());
    std::ostringstream out;
    out.precision(17);
    for (const auto& q : rec.quads)
        out << "q " << q.tex << ' ' << q.sx << ' ' << q.sy << ' ' << q.sw << ' ' << q.sh << ' ' << q.x << ' '
            << q.y << ' ' << q.xscale << ' ' << q.yscale << ' ' << q.angle << ' ' << q.color << ' ' << q.alpha
            << ' ' << q.flash << '\n';
    for (const auto& r : rec.rects)
        out << "r " << r.x1 << ' ' << r.y1 << ' ' << r.x2 << ' ' << r.y2 << ' ' << r.color << ' ' << r.alpha
            << '\n';
    for (const auto& t : h.world().draw().take_texts()) out << "t " << t.x << ' ' << t.y << ' ' << t.text << '\n';
    return out.str();
}

const std::vector<std::string> kSignRoom = {
    "....................", "....................", "....................",
    "..A.................", "....................", "####################",
};

// Where the minimap is drawn, as canvas coordinates of its middle.
void map_middle(Harness& h, double& x, double& y) {
    auto* map = h.world().find_as<Minimap>(kMinimap);
    ASSERT_NE(map, nullptr);
    const auto rects = minimap_rects(h, *map);
    ASSERT_FALSE(rects.empty());
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (const auto& r : rects) {
        x1 = std::min(x1, r.x1), y1 = std::min(y1, r.y1);
        x2 = std::max(x2, r.x2), y2 = std::max(y2, r.y2);
    }
    x = (x1 + x2) / 2;
    y = (y1 + y2) / 2;
}

TEST(DrawOnce, AStepDrawsTheSameHoweverFewOfTheStepsBeforeItWereDrawn) {
    double map_x = 0, map_y = 0;
    const Scene scenes[] = {
        {"a sign's page types out",
         [](Harness& h) {
             h.add_ascii_room("PP_2", kSignRoom);
             h.add_object("PP_2", "tutorialsign", 48, 80);
             h.start("PP_2");
         },
         [](Harness& h, int i) {
             if (i == 20) h.hold({kUp});
             if (i == 22) h.release_all();
         },
         47},
        {"the minimap fades while the player is under it",
         [&](Harness& h) {
             start_wide_minimap_room(h);
             map_middle(h, map_x, map_y);
         },
         [&](Harness& h, int i) {
             Player* p = the_player();
             if (!p || i > 9) return;  // under it, then clear of it to fade back
             const View& v = h.world().view();
             p->x = v.x + map_x;
             p->y = v.y + map_y;
         },
         15},
        {"a menu's backdrop drifts",
         [](Harness& h) {
             h.add_ascii_room("PP_2", kSignRoom);
             h.add_object("PP_2", "options", 0, 0);
             h.start("PP_2");
         },
         nullptr, 23},
    };
    for (const Scene& s : scenes) {
        const std::string every = last_picture(s, 1);
        EXPECT_NE(every.find("\nr "), std::string::npos) << s.what << ": nothing drawn";
        EXPECT_EQ(last_picture(s, 4), every) << s.what;
        EXPECT_EQ(last_picture(s, 1000), every) << s.what;
    }
}

}  // namespace
}  // namespace vt::test
