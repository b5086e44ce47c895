// Rescued toppins: the rescue itself, the trail behind the player, the
// spacing as the player turns, room changes and the run reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/killeffects.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "fixtures/player/fixture.h"
#include "harness.h"
#include "level/followerparent.h"
#include "level/toppinfollowercollect.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt::test {
namespace {

// 3200 x 192, floor top at 160; the player arrives at marker A. Room "b" has
// its marker B further right.
std::vector<std::string> flat(char marker, size_t at) {
    std::vector<std::string> rows(6, std::string(100, '.'));
    rows[3][at] = marker;
    rows[5] = std::string(100, '#');
    return rows;
}
// A pickup at this y stands on the floor (its picture's foot is its origin).
constexpr double kPickupY = 159;

struct Pos {
    Real x, y;
};

class FollowersTest : public ::testing::Test {
protected:
    FollowersTest() {
        h.add_ascii_room("a", flat('A', 2));
        h.add_ascii_room("b", flat('B', 20));
    }
    Placement& pickup(double x, const char* toppin = nullptr) {
        Placement& pl = h.add_object("a", "toppinfollowercollect", x, kPickupY);
        if (toppin != nullptr) {
            pl.props.push_back(
                {"idlespr", PropValue::string(std::string("spr_toppin") + toppin + "_idle")});
            pl.props.push_back(
                {"walkspr", PropValue::string(std::string("spr_toppin") + toppin + "_walk")});
        }
        return pl;
    }
    void start() {
        h.start("a");
        p = the_player();
        ASSERT_NE(p, nullptr);
        // The player drops from its marker and lands before anything is tried.
        h.step();
        for (int i = 0; i < 300 && !(p->onground && p->sprite_index == p->spr_idle); ++i)
            h.step();
        ASSERT_TRUE(p->onground);
        ASSERT_EQ(p->y, 110);
    }
    void enter(const std::string& room) {
        h.world().goto_room(room);
        h.step();
        ASSERT_EQ(h.world().room(), room);
    }
    std::vector<FollowerParent*> followers() {
        std::vector<FollowerParent*> out;
        for (Entity* e : h.world().all_of(kFollowerParent))
            out.push_back(dynamic_cast<FollowerParent*>(e));
        return out;
    }
    // Puts the player on the pickup and takes the rescue step.
    FollowerParent* rescue_at(Real x) {
        p->x = x;
        h.step();
        auto f = followers();
        return f.empty() ? nullptr : f.back();
    }

    Harness h;
    Player* p = nullptr;
};

TEST_F(FollowersTest, RescueRecordsSpawnsScoresAndPlaysItsSound) {
    pickup(300, "cheese");
    start();
    Entity* pick = h.world().find(kToppinFollowerCollect);
    ASSERT_NE(pick, nullptr);
    const Id pick_id = pick->id;
    EXPECT_EQ(pick->sprite_index->name, "spr_toppincheese_idle");
    EXPECT_EQ(pick->image_speed, 0.25);
    h.world().audio().take_started();

    FollowerParent* f = rescue_at(300);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(h.world().exists(kToppinFollowerCollect));
    EXPECT_TRUE(recorded(run().saveroom, pick_id));
    EXPECT_EQ(run().following_list, std::vector<Id>{f->id});
    EXPECT_EQ(run().collect, 1000);
    EXPECT_EQ(f->x, 300);
    EXPECT_EQ(f->y, kPickupY - 48);
    EXPECT_EQ(f->depth, -4);
    EXPECT_EQ(f->idlespr->name, "spr_toppincheese_idle");
    EXPECT_EQ(f->walkspr->name, "spr_toppincheese_walk");
    EXPECT_EQ(f->followerpos, 0);
    EXPECT_EQ(f->followerid, kNone);
    Entity* bang = h.world().find(kBangEffect);
    ASSERT_NE(bang, nullptr);
    EXPECT_EQ(bang->x, 300);
    EXPECT_EQ(bang->y, kPickupY - 48);
    EXPECT_EQ(bang->depth, 4);
    auto sounds = h.world().audio().take_started();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_toppincollect"), sounds.end());

    // Ten steps where it popped up (the rescue step is the first), then off
    // to where the player stood at the rescue, a little behind it.
    const Pos at_rescue{p->x, p->y};
    h.step(9);
    EXPECT_EQ(f->x, 300);
    EXPECT_EQ(f->y, kPickupY - 48);
    h.step();
    EXPECT_EQ(f->x, round(at_rescue.x - 0.12 * 25) - 1);
    EXPECT_EQ(f->y, at_rescue.y);
}

TEST_F(FollowersTest, APickupWithoutSettingsHoldsTheMushroom) {
    pickup(300);
    start();
    FollowerParent* f = rescue_at(300);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->idlespr->name, "spr_toppinshroom_idle");
    EXPECT_EQ(f->walkspr->name, "spr_toppinshroom_walk");
}

// Three followers in a chain while the player runs right: each stands where
// the one ahead stood 10 steps before, 27 pixels of spacing and one more back.
TEST_F(FollowersTest, ThreeFollowersTrailThirtyStepsBehindAboutTwentyEightApart) {
    pickup(300, "cheese");
    pickup(420, "tomato");
    pickup(540, "sausage");
    start();
    h.hold({kRight});
    std::vector<std::vector<Pos>> hist(4);  // player, then the followers in rescue order
    for (int i = 0; i < 200; ++i) {
        h.step();
        auto f = followers();
        hist[0].push_back({p->x, p->y});
        for (size_t k = 0; k < 3; ++k)
            hist[k + 1].push_back(k < f.size() ? Pos{f[k]->x, f[k]->y} : Pos{0, 0});
    }
    auto f = followers();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(run().following_list, (std::vector<Id>{f[0]->id, f[1]->id, f[2]->id}));
    EXPECT_EQ(f[1]->followerid, f[0]->id);
    EXPECT_EQ(f[2]->followerid, f[1]->id);
    EXPECT_EQ(f[2]->followerpos, 2);
    ASSERT_GT(hist[0][199].x, hist[0][140].x + 100);  // still running, not a standstill

    for (size_t t = 170; t < 200; ++t) {
        for (size_t k = 1; k <= 3; ++k) {
            const Pos& lead = hist[k - 1][t - 10];
            EXPECT_EQ(hist[k][t].x, round(lead.x - 27) - 1) << "follower " << k << " step " << t;
            EXPECT_EQ(hist[k][t].y, lead.y);
        }
        const Real gap = hist[0][t - 30].x - hist[3][t].x;
        EXPECT_GE(gap, 83.5);
        EXPECT_LE(gap, 84.5);
    }
    for (auto* fk : f) {
        EXPECT_EQ(fk->sprite_index, fk->walkspr);
        EXPECT_EQ(fk->image_xscale, 1);
    }

    // The player stops: idle pictures at once, though the trail still moves on.
    h.release_all();
    for (int i = 0; i < 60 && p->hsp != 0; ++i) h.step();
    ASSERT_EQ(p->hsp, 0);
    const Real before = f[2]->x;
    h.step();
    EXPECT_NE(f[2]->x, before);
    for (auto* fk : f) EXPECT_EQ(fk->sprite_index, fk->idlespr);
}

TEST_F(FollowersTest, TurningSwapsSidesOverEighteenSteps) {
    pickup(300);
    start();
    FollowerParent* f = rescue_at(300);
    ASSERT_NE(f, nullptr);
    h.step(20);
    ASSERT_EQ(p->xscale, 1);
    EXPECT_EQ(f->followerspace, -1.08);  // settled: the first multiple of 0.12 past -1
    EXPECT_EQ(f->x, round(p->x - 27) - 1);

    p->xscale = -1;
    for (int i = 1; i <= 18; ++i) {
        h.step();
        EXPECT_EQ(f->followerspace, -1.08 + 0.12 * i) << "step " << i;
        EXPECT_EQ(f->image_xscale, -1);
    }
    h.step();
    EXPECT_EQ(f->followerspace, 1.08);
    h.step(10);
    EXPECT_EQ(f->x, round(p->x + 27) + 1);
}

TEST_F(FollowersTest, CopiesThePlayersTransparency) {
    pickup(300);
    start();
    FollowerParent* f = rescue_at(300);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->image_alpha, 1);
    p->inv_frames = 1;
    h.step();
    ASSERT_EQ(p->image_alpha, 0.5);
    EXPECT_EQ(f->image_alpha, 0.5);
}

TEST_F(FollowersTest, NewRoomStartsTheTrailAtTheArrivalSpot) {
    pickup(300);
    start();
    FollowerParent* f = rescue_at(300);
    ASSERT_NE(f, nullptr);
    h.hold({kRight});
    h.step(40);
    h.release_all();
    ASSERT_GT(f->followQueue.size(), 0u);

    enter("b");
    ASSERT_EQ(followers().size(), 1u);
    EXPECT_EQ(f->followerspace, -0.12);  // from 0, one end step
    const Pos arrival{p->roomstartx, p->roomstarty};
    const Pos first{p->x, p->y};  // where the player got to in the room's first step
    EXPECT_EQ(f->x, arrival.x);
    EXPECT_EQ(f->y, arrival.y);
    h.step(9);
    EXPECT_EQ(f->x, arrival.x);
    EXPECT_EQ(f->y, arrival.y);
    h.step();
    EXPECT_EQ(f->x, round(first.x - 0.12 * 25) - 1);
    EXPECT_EQ(f->y, first.y);
}

TEST_F(FollowersTest, RescuedStaysRescuedUntilTheRunIsReset) {
    pickup(300);
    start();
    ASSERT_NE(rescue_at(300), nullptr);
    enter("b");
    enter("a");
    EXPECT_FALSE(h.world().exists(kToppinFollowerCollect));
    EXPECT_EQ(run().collect, 1000);
    EXPECT_EQ(followers().size(), 1u);

    reset();
    EXPECT_TRUE(followers().empty());
    EXPECT_TRUE(run().following_list.empty());
    enter("b");
    enter("a");
    EXPECT_TRUE(h.world().exists(kToppinFollowerCollect));
}

}  // namespace
}  // namespace vt::test
