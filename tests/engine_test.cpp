// The runtime rules the game logic leans on: step order, alarms, animation,
// kinds, spawning, removal, rooms, identity, deactivation, queries, drawing.
#include <array>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/real.h"
#include "engine/rng.h"
#include "engine/world.h"
#include "harness.h"

namespace vt {
namespace {

// One list shared by all probes, built on first use and outliving each test. SetUp empties it so
// that no test reads the entries of the one before.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Probe : Entity {
    std::string tag = "p";
    Real value = 0;
    // Create runs inside the spawn call, before the caller can set a tag, so it is logged as
    // p:create whatever the entity is called later. The value of 1 shows whether a later setting
    // got the last word.
    void on_create() override { journal().push_back(tag + ":create"); value = 1; }
    void on_destroy() override { journal().push_back(tag + ":destroy"); }
    void on_cleanup() override { journal().push_back(tag + ":cleanup"); }
    void on_step() override { journal().push_back(tag + ":step"); }
    void on_end_step() override { journal().push_back(tag + ":endstep"); }
    void on_alarm(int n) override { journal().push_back(tag + ":alarm" + std::to_string(n)); }
    void on_room_start() override { journal().push_back(tag + ":roomstart"); }
    void on_animation_end() override { journal().push_back(tag + ":animend"); }
    void on_draw() override { journal().push_back(tag + ":draw"); }
    void on_draw_gui() override { journal().push_back(tag + ":gui"); }
    void on_collision(Entity& o) override { journal().push_back(tag + ":hit:" + o.kind_name()); }
    // Settings from the room's data arrive here after create. A true result means that the name
    // was taken; names unknown here go on to the base class.
    bool set_property(const std::string& name, const PropValue& v) override {
        if (name == "tag") { tag = v.as_string(); return true; }
        if (name == "value") { value = v.as_number(); return true; }
        return Entity::set_property(name, v);
    }
};
struct ProbeChild : Probe {
    void on_step() override {
        journal().push_back(tag + ":childstep");
        Probe::on_step();
    }
};
struct Keeper : Probe {};
struct Target : Entity {};

KindDef<Probe> k_probe{"enginetest_probe"_kind, {.sprite = "spr_wall", .collides = {"enginetest_target"_kind}}};
KindDef<ProbeChild> k_child{"enginetest_child"_kind, {.parent = "enginetest_probe"_kind, .sprite = "spr_wall"}};
// Keeper derives from Probe in C++, but its kind names no parent, so a query for the probe kind
// does not find a keeper, although it logs like a probe.
KindDef<Keeper> k_keeper{"enginetest_keeper"_kind, {.sprite = "spr_wall", .persistent = true}};
KindDef<Target> k_target{"enginetest_target"_kind, {.sprite = "spr_wall", .indexed = true}};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    test::Harness h;
    World& w() { return h.world(); }
    // Returns the entries and empties the list. Tests also call it just to throw away what setting
    // up has logged, such as create, so that the next take holds the events of the step in
    // question.
    std::vector<std::string> take() {
        auto j = journal();
        journal().clear();
        return j;
    }
};

TEST(RealTest, ToleranceAbsorbsRepeatedAdditions) {
    Real a = 0, b = 0, c = 0;
    // Tenths are not exact in binary: ten additions of 0.1 end at 0.9999999999999999. Compared as
    // a plain double, a would be below 1 and not equal to it.
    for (int i = 0; i < 10; ++i) a += 0.1;
    for (int i = 0; i < 25; ++i) b += 0.4;
    for (int i = 0; i < 60; ++i) c += 0.1;
    EXPECT_TRUE(a == 1);
    EXPECT_FALSE(a < 1);
    EXPECT_FALSE(a > 1);
    EXPECT_TRUE(b == 10);
    EXPECT_FALSE(b < 10);
    EXPECT_TRUE(c == 6);
    EXPECT_TRUE(Real(0.99995) < 1);  // the smallest step the game adds still counts
    EXPECT_NE(0.1 * 3, 0.3);       // plain doubles would get these wrong
}

TEST(RealTest, ConditionsAreTrueOnlyAboveOneHalf) {
    // A Real is true when it lies above 0.5 by more than the tolerance, so 0.5 + 1e-12 is still
    // false. A plain double would be true for 0.5 and for -1 as well.
    struct Case { double v; bool truth; };
    for (auto c : {Case{1, true}, Case{0.6, true}, Case{0.5, false}, Case{0, false},
                   Case{-1, false}, Case{0.5 + 1e-12, false}}) {
        EXPECT_EQ(static_cast<bool>(Real(c.v)), c.truth) << c.v;
    }
    EXPECT_TRUE(static_cast<bool>(-Real(-1)));  // a left press is tested negated
    EXPECT_EQ(floor(Real(2.9999999999)).v, 3);  // within tolerance of 3
    EXPECT_EQ(round(Real(2.5)).v, 3);
    // Halves round upwards, so -2.5 gives -2 where std::round would give -3.
    EXPECT_EQ(round(Real(-2.5)).v, -2);
}

TEST(RealTest, WholeNumbersSaturateAtTheEndsOfAnInt) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Casting a double beyond the range of int is undefined in C++, so such values are clamped to
    // the nearer end and NaN becomes 0. The value 2147483646.6 parts the two functions: its floor
    // is one below the largest int, and rounding lands exactly on it.
    struct Case { double v; int floor, round; };
    for (auto c : {Case{2.5, 2, 3}, Case{-0.5, -1, 0}, Case{2147483646.6, 2147483646, kMax},
                   Case{1e30, kMax, kMax}, Case{-1e30, kMin, kMin}, Case{-2147483648.4, kMin, kMin},
                   Case{std::nan(""), 0, 0}, Case{HUGE_VAL, kMax, kMax}}) {
        EXPECT_EQ(to_int(Real(c.v)), c.floor) << c.v;
        EXPECT_EQ(round_int(Real(c.v)), c.round) << c.v;
    }
}

TEST(RngTest, SameSeedSameSequenceAndBoundsHold) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        int x = a.irandom_range(-15, 15);
        EXPECT_EQ(x, b.irandom_range(-15, 15));
        EXPECT_GE(x, -15);
        EXPECT_LE(x, 15);
        if (c.irandom_range(-15, 15) != x) differs = true;
        double r = a.random_range(2, 3);
        // Drawn and dropped: a and b stay together while they make the same calls, and without
        // this one the next comparison of x would be between different places in the sequence.
        b.random_range(2, 3);
        EXPECT_GE(r, 2);
        EXPECT_LT(r, 3);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.irandom_range(5, 5), 5);
    EXPECT_EQ(a.irandom_range(0, 0), 0);
}

TEST_F(EngineTest, StepOrderAlarmsThenStepCollisionEndStepAnimationDraw) {
    h.add_ascii_room("r", {"....", "...."});
    h.add_object("r", "enginetest_target", 0, 0);
    h.start("r", false);
    auto* p = w().spawn_as<Probe>("enginetest_probe"_kind, 0, 0, 0);
    // An alarm of 1 runs out in the very next step. Together with the target placed on the same
    // spot and the one-frame sprite, it makes all seven events fall into a single step. Comparing
    // whole lists also catches an event that comes twice.
    p->alarm[3] = 1;
    p->image_speed = 1;  // spr_wall has one frame: wraps every step
    take();
    h.step();
    std::vector<std::string> want = {"p:alarm3", "p:step", "p:hit:enginetest_target", "p:endstep",
                                     "p:animend", "p:draw", "p:gui"};
    EXPECT_EQ(take(), want);
}

TEST_F(EngineTest, AnimationPastItsLastPictureStartsOverAtZero) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    auto* p = w().spawn_as<Probe>("enginetest_probe"_kind, 0, 0, 0);
    p->set_sprite("spr_player_idle");  // eight pictures
    // Passing the end does not carry the remainder over: 7.75 + 0.275 is 8.025 and gives 0, not
    // 0.025. Reaching 8 exactly ends the animation too, while 7.95 still shows the last picture.
    struct Case { double from, speed, to; bool ended; };
    for (auto c : {Case{7.75, 0.275, 0, true}, Case{7.5, 0.5, 0, true}, Case{7.5, 0.45, 7.95, false},
                   Case{0, 0.35, 0.35, false}}) {
        p->image_index = c.from;
        p->image_speed = c.speed;
        take();
        h.step();
        // The raw doubles are compared here, so Real's tolerance can't hide a small remainder.
        EXPECT_DOUBLE_EQ(p->image_index.v, c.to) << c.from << " + " << c.speed;
        const auto j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "p:animend"), c.ended ? 1 : 0) << c.from;
    }
}

TEST_F(EngineTest, AlarmCountsDownFiresOnceAndMayRearm) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    struct Rearm : Probe {
        int fired = 0;
        // The test of n keeps alarm 1, used further down, from counting. The third firing sets
        // nothing, so the alarm then stays off: it fires at 3, at 3 + 2 = 5 and at 7.
        void on_alarm(int n) override { if (n == 0 && ++fired < 3) alarm[0] = 2; }
    };
    static KindDef<Rearm> k{"enginetest_rearm"_kind, {}};
    auto* e = w().spawn_as<Rearm>("enginetest_rearm"_kind, 0, 0, 0);
    e->alarm[0] = 3;
    std::vector<int> fired_at;
    for (int s = 1; s <= 12; ++s) {
        int before = e->fired;
        h.step();
        if (e->fired != before) fired_at.push_back(s);
    }
    EXPECT_EQ(fired_at, (std::vector<int>{3, 5, 7}));
    EXPECT_TRUE(e->alarm[0] <= 0);
    // A fractional count (the hit flash's 2.4) runs two or three steps.
    e->alarm[1] = 2.4;
    int steps = 0;
    while (e->alarm[1] > 0 && steps < 10) { h.step(); ++steps; }
    EXPECT_GE(steps, 2);
    EXPECT_LE(steps, 3);
}

TEST_F(EngineTest, KindsSpecialiseForQueriesCountsAndRemoval) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    auto* parent = w().spawn("enginetest_probe"_kind, 0, 0);
    auto* child = w().spawn_as<ProbeChild>("enginetest_child"_kind, 0, 0, 0);
    EXPECT_EQ(w().count("enginetest_probe"_kind), 2);
    EXPECT_EQ(w().count("enginetest_child"_kind), 1);
    EXPECT_TRUE(child->is("enginetest_probe"_kind));
    EXPECT_FALSE(parent->is("enginetest_child"_kind));
    EXPECT_EQ(w().find("enginetest_probe"_kind, 1), child);
    take();
    h.step();
    auto j = take();
    // The child's handler runs its parent's.
    EXPECT_NE(std::find(j.begin(), j.end(), "p:childstep"), j.end());
    // Two, because one comes from the parent kind's own entity and one from the child passing its
    // step on.
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:step"), 2);
    // Removing by kind takes the child kind along. A kind that nobody defined counts as having no
    // entities rather than as an error.
    w().remove_all("enginetest_probe"_kind);
    EXPECT_FALSE(w().exists("enginetest_probe"_kind));
    EXPECT_EQ(w().count("nosuchkind"_kind), 0);
    EXPECT_FALSE(w().exists("nosuchkind"_kind));
}

TEST_F(EngineTest, SpawnRunsCreateAtOnceAndRemovalRunsDestroyThenCleanup) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    take();
    auto* p = w().spawn_as<Probe>("enginetest_probe"_kind, 10, 20, -3);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:create"}));
    EXPECT_EQ(p->value, 1);  // from create; the spawner may override afterwards
    EXPECT_EQ(p->depth, -3);
    p->value = 7;
    // The handlers run inside this call and queries stop finding the entity at once, but its
    // memory stays until a step, which is why p may still be passed below.
    w().remove(p);
    EXPECT_EQ(take(), (std::vector<std::string>{"p:destroy", "p:cleanup"}));
    EXPECT_FALSE(w().exists("enginetest_probe"_kind));
    w().remove(p);  // twice is harmless until the step frees it
    EXPECT_TRUE(take().empty());
}

TEST_F(EngineTest, RoomEntryOrderSettingsCodeThenRoomStartForAll) {
    h.add_ascii_room("a", {"...."});
    h.add_ascii_room("b", {"...."});
    // The settings go through the returned reference into the room's own data, so they must be in
    // before the room is entered. Both are applied after create: p:create still has the default
    // tag, while the room start already says placed.
    auto& pl = h.add_object("b", "enginetest_probe", 5, 6);
    pl.props.push_back({"tag", PropValue::string("placed")});
    pl.props.push_back({"value", PropValue::number(9)});
    w().set_room_code("b", [] { journal().push_back("roomcode"); });
    h.start("a", false);
    auto* keeper = w().spawn_as<Keeper>("enginetest_keeper"_kind, 0, 0, 0);
    keeper->tag = "keeper";
    take();
    w().goto_room("b");
    h.step();
    auto j = take();
    // The request made between steps applies before the next step runs.
    auto pos = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(pos("p:create"), pos("roomcode"));
    EXPECT_LT(pos("roomcode"), pos("keeper:roomstart"));
    // The keeper was made in room a and came along, so it is older than the probe placed in b.
    EXPECT_LT(pos("keeper:roomstart"), pos("placed:roomstart"));  // creation order
    auto* placed = w().find_as<Probe>("enginetest_probe"_kind);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->value, 9);  // the room's setting overrides the create handler
    EXPECT_EQ(placed->x, 5);
}

TEST_F(EngineTest, RoomChangeInStepHappensAfterItAndLeavingSkipsDestroy) {
    h.add_ascii_room("a", {"...."});
    h.add_ascii_room("b", {"...."});
    h.add_object("a", "enginetest_probe", 0, 0);
    struct Leaver : Probe {
        void on_step() override {
            // goto_room notes a request and returns: the rest of this handler still runs in room
            // a, and the change follows once the step is over.
            world().goto_room("b");
            journal().push_back("after-request:" + world().room());
        }
    };
    static KindDef<Leaver> k{"enginetest_leaver"_kind, {.persistent = true}};
    h.start("a", false);
    w().spawn("enginetest_leaver"_kind, 0, 0);
    take();
    h.step();
    auto j = take();
    EXPECT_NE(std::find(j.begin(), j.end(), "after-request:a"), j.end());
    // This entry comes from the placed probe. The leaver has the same tag p, but it is persistent
    // and goes along into b without a cleanup.
    EXPECT_NE(std::find(j.begin(), j.end(), "p:cleanup"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "p:destroy"), j.end());
    EXPECT_EQ(w().room(), "b");
    EXPECT_TRUE(w().exists("enginetest_leaver"_kind));  // persistent
}

TEST_F(EngineTest, ARetiredRoomIsDrawnButOnlyPersistentEntitiesRunOnInThatStep) {
    h.add_ascii_room("a", {"...."});
    h.add_ascii_room("b", {"...."});
    struct Retirer : Probe {
        void on_alarm(int n) override {
            Probe::on_alarm(n);
            // Retiring takes effect at once, in the middle of the alarms, so a room entity whose
            // turn comes later in this step gets no alarm, step, collision or end step any more.
            world().goto_room("b");
            world().retire_room();
        }
    };
    static KindDef<Retirer> k{"enginetest_retirer"_kind, {.sprite = "spr_wall", .persistent = true}};
    h.start("a", false);
    // The order of spawning matters: both alarms are due in the same step, and the retirer's has
    // to run first for the probe's to be cut off.
    auto* r = w().spawn_as<Retirer>("enginetest_retirer"_kind, 0, 0, 0);
    r->tag = "r";
    r->alarm[0] = 1;
    auto* p = w().spawn_as<Probe>("enginetest_probe"_kind, 0, 0, 0);
    p->alarm[0] = 1;
    // Without a target on the same spot, the missing collision entry would prove nothing.
    w().spawn("enginetest_target"_kind, 0, 0);
    take();
    h.step();
    auto j = take();
    for (const char* gone : {"p:alarm0", "p:step", "p:hit:enginetest_target", "p:endstep"})
        EXPECT_EQ(std::find(j.begin(), j.end(), gone), j.end()) << gone;
    for (const char* kept : {"r:alarm0", "r:step", "r:endstep", "p:draw"})
        EXPECT_NE(std::find(j.begin(), j.end(), kept), j.end()) << kept;
    EXPECT_EQ(w().room(), "b");
    EXPECT_FALSE(w().room_retired());
}

TEST_F(EngineTest, PlacedIdentityIsStableAcrossVisitsSpawnedIsNew) {
    h.add_ascii_room("a", {"...."});
    h.add_ascii_room("b", {"...."});
    h.add_object("a", "enginetest_probe", 0, 0);
    h.start("a", false);
    Id first = w().find("enginetest_probe"_kind)->id;
    Id spawned = w().spawn("enginetest_probe"_kind, 0, 0)->id;
    EXPECT_NE(first, spawned);
    w().goto_room("b");
    h.step();
    w().goto_room("a");
    h.step();
    // The placed probe came back with the room, under its old id; the spawned one did not. A new
    // spawn on this visit does not get the earlier spawn's id either.
    ASSERT_EQ(w().count("enginetest_probe"_kind), 1);
    EXPECT_EQ(w().find("enginetest_probe"_kind)->id, first);
    EXPECT_NE(w().spawn("enginetest_probe"_kind, 0, 0)->id, spawned);
}

TEST_F(EngineTest, DeactivatedEntitiesDoNothingAndAreNotFound) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    auto* a = w().spawn_as<Probe>("enginetest_probe"_kind, 0, 0, 0);
    auto* keep = w().spawn_as<Keeper>("enginetest_keeper"_kind, 0, 0, 0);
    a->alarm[0] = 1;
    a->value = 5;
    w().deactivate_all_except({keep});
    take();
    h.step();
    auto j = take();
    // The keeper logs with the tag p as well, so this one entry is its own, even though its kind
    // isn't counted under the probe kind.
    EXPECT_EQ(std::count(j.begin(), j.end(), "p:step"), 1);  // only the keeper
    EXPECT_FALSE(w().exists("enginetest_child"_kind));
    EXPECT_EQ(w().count("enginetest_probe"_kind), 0);
    EXPECT_EQ(a->alarm[0], 1);  // alarms do not count while deactivated
    w().activate_all();
    h.step();
    EXPECT_EQ(a->value, 5);
    EXPECT_EQ(w().count("enginetest_probe"_kind), 1);
}

// A menu that keeps the room asleep asks again at every step, while things
// are spawned and woken in between: each time, exactly the kept ones (and
// nothing that woke since) stay awake.
TEST_F(EngineTest, PuttingTheRoomBackToSleepCatchesWhatWokeSinceTheLastTime) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    auto* a = w().spawn_as<Probe>("enginetest_probe"_kind, 0, 0, 0);
    auto* b = w().spawn_as<ProbeChild>("enginetest_child"_kind, 0, 0, 0);
    auto* keep = w().spawn_as<Keeper>("enginetest_keeper"_kind, 0, 0, 0);
    auto* target = w().spawn("enginetest_target"_kind, 0, 0, 0);
    auto awake = [&](Entity* e) { return e->active(); };

    w().deactivate_all_except({keep});
    EXPECT_TRUE(awake(keep));
    EXPECT_FALSE(awake(a) || awake(b) || awake(target));

    w().activate("enginetest_probe"_kind);  // wakes the child kind too
    Entity* spawned = w().spawn("enginetest_target"_kind, 0, 0, 0);
    w().set_active(target, true);
    // Removed but not yet freed, so the next call to put the room to sleep meets an entity that is
    // on its way out. The pointer b must not be used after the step below.
    w().remove(b);
    EXPECT_TRUE(awake(a) && awake(spawned) && awake(target));

    // The kept list replaces the earlier one rather than adding to it, and it wakes as well as
    // puts to sleep: the keeper goes off here and is awake again after the call that follows the
    // step.
    w().deactivate_all_except({a});  // the keeper is no longer kept
    EXPECT_TRUE(awake(a));
    EXPECT_FALSE(awake(keep) || awake(spawned) || awake(target));
    h.step();  // frees the removed child

    w().deactivate_all_except({keep, a});
    EXPECT_TRUE(awake(keep) && awake(a));
    EXPECT_FALSE(awake(spawned) || awake(target));
    w().activate_all();
    EXPECT_TRUE(awake(keep) && awake(a) && awake(spawned) && awake(target));
    w().deactivate_all_except({});
    EXPECT_FALSE(awake(keep) || awake(a) || awake(spawned) || awake(target));
}

TEST_F(EngineTest, DrawOrderHighestDepthFirst) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    // Spawned neither from back to front nor the other way round, so the order drawn can't be an
    // accident of creation order.
    for (auto [tag, d] : {std::pair{"mid", 0}, std::pair{"front", -6}, std::pair{"back", 5}}) {
        auto* p = w().spawn_as<Probe>("enginetest_probe"_kind, 0, 0, d);
        p->tag = tag;
    }
    take();
    h.step();
    std::vector<std::string> draws;
    for (auto& s : take())
        if (s.find(":draw") != std::string::npos) draws.push_back(s);
    EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "mid:draw", "front:draw"}));
}

TEST_F(EngineTest, OverlapQueriesMatchBruteForceWithTheGrid) {
    h.add_ascii_room("r", {"...................................."});
    h.start("r", false);
    // The fixed seed gives the same layout in each run. Scales of 0.5 to 4 make boxes 16 to 128
    // pixels wide, and negative positions put some outside the room, so the grid is tried with
    // more than tidy cells.
    Rng rng(7);
    std::vector<Entity*> targets;
    for (int i = 0; i < 400; ++i) {
        auto* t = w().spawn("enginetest_target"_kind, rng.irandom_range(-300, 3000), rng.irandom_range(-300, 900));
        t->image_xscale = rng.irandom_range(1, 8) / 2.0;
        t->image_yscale = rng.irandom_range(1, 8) / 2.0;
        targets.push_back(t);
    }
    w().remove(targets[5]);
    auto* probe = w().spawn("enginetest_probe"_kind, 0, 0);
    // The boxes changed after spawning and no step runs before the queries, so the index is
    // brought up to date by hand.
    w().refresh_index();
    for (int q = 0; q < 300; ++q) {
        Real px = rng.irandom_range(-300, 3000), py = rng.irandom_range(-300, 900);
        BBox pb = probe->bbox_at(px, py);
        std::vector<Entity*> want;
        for (Entity* t : targets) {
            if (!t->alive()) continue;
            BBox b = t->bbox();
            // Edges are inclusive pixels, hence <=: a box ending at 31 and one beginning at 31
            // share a column.
            if (pb.left <= b.right && b.left <= pb.right && pb.top <= b.bottom && b.top <= pb.bottom)
                want.push_back(t);
        }
        std::vector<Entity*> got;
        w().instance_place_list(*probe, px, py, "enginetest_target"_kind, got);
        // Equal in order as well as in content: results come in creation order, wherever they lie
        // in the grid, and instance_place returns the first of them.
        ASSERT_EQ(got, want);
        EXPECT_EQ(w().place_meeting(*probe, px, py, "enginetest_target"_kind), !want.empty());
        EXPECT_EQ(w().instance_place(*probe, px, py, "enginetest_target"_kind),
                  want.empty() ? nullptr : want.front());
    }
    // A moved indexed entity is found at its new place after the next step.
    Entity* t = targets[0];
    t->x = 5000;
    t->y = 5000;
    h.step();
    EXPECT_TRUE(w().place_meeting(*probe, 5000, 5000, *t));
    EXPECT_TRUE(w().place_meeting(*probe, 5000, 5000, "enginetest_target"_kind));
}

TEST_F(EngineTest, BoundingBoxesAndDistance) {
    h.add_ascii_room("r", {"...."});
    h.start("r", false);
    // spr_wall is 32x32 with origin 0,0.
    auto* a = w().spawn("enginetest_target"_kind, 0, 0);
    auto* b = w().spawn("enginetest_target"_kind, 40, 0);
    BBox ab = a->bbox();
    EXPECT_EQ(ab.left, 0);
    EXPECT_EQ(ab.right, 31);
    EXPECT_EQ(ab.bottom, 31);
    // The facing edges are 31 and 40, and the distance counts the empty pixels between them, 32 to
    // 39. Neighbours such as 31 and 32 are therefore at distance 0.
    EXPECT_EQ(w().distance_to_object(*a, *b), 8);
    b->x = 32;
    EXPECT_EQ(w().distance_to_object(*a, *b), 0);
    a->image_xscale = -1;  // flips around the origin
    EXPECT_EQ(a->bbox().left, -32);
    EXPECT_EQ(a->bbox().right, -1);
    // Far beyond an int (a runaway position or a modder's scale) saturates.
    a->x = 1e30;
    EXPECT_EQ(a->bbox().left, std::numeric_limits<int>::max());
    // Put back so that the scale alone goes out of range. The flipped box still begins at the
    // origin, which keeps its right edge at -1.
    a->x = 0;
    a->image_xscale = -1e30;
    EXPECT_EQ(a->bbox().left, std::numeric_limits<int>::min());
    EXPECT_EQ(a->bbox().right, -1);
}

TEST_F(EngineTest, RectanglePlacementsCoverTheirRectangleFlippedOrNot) {
    auto& r = h.add_ascii_room("r", {"...."});
    (void)r;
    h.add_object("r", "enginetest_target", 100, 200, 64, 16);
    auto& flipped = h.add_object("r", "enginetest_target", 300, 200, 96, 32);
    // Flipping around an origin at 300 would cover 204 to 299. The placement still has to fill 300
    // to 395, so its origin ends up 96 pixels further right while the scale stays negative.
    flipped.xscale = -1;
    h.start("r", false);
    auto* a = w().find("enginetest_target"_kind, 0);
    auto* b = w().find("enginetest_target"_kind, 1);
    EXPECT_EQ(a->bbox().left, 100);
    EXPECT_EQ(a->bbox().right, 163);
    EXPECT_EQ(a->bbox().top, 200);
    EXPECT_EQ(a->bbox().bottom, 215);
    EXPECT_LT(b->image_xscale, 0);
    EXPECT_EQ(b->bbox().left, 300);
    EXPECT_EQ(b->bbox().right, 395);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A room's tile layer keeps the pictures of the chunks on screen, and gives
// back those it has not shown for a while instead of holding every chunk
// the view ever passed.
TEST(TileChunks, ThoseLongOffScreenGiveTheirPicturesBack) {
    test::Harness h;
    std::vector<std::string> rows(12, std::string(400, '.'));
    rows[8][2] = 'A';
    rows[10] = std::string(400, '#');
    RoomData& r = h.add_ascii_room("r", rows);
    TileLayer l;
    l.name = "Tiles_1";
    l.width = r.width / 32;
    l.height = r.height / 32;
    l.gids.assign(static_cast<std::size_t>(l.width * l.height), 1);
    r.tile_layers.push_back(l);
    Tileset tiles;  // one opaque 32x32 tile
    tiles.name = "enginetest_tiles";
    tiles.image.w = tiles.image.h = 32;
    tiles.image.rgba.assign(32 * 32 * 4, 0xFF);
    h.assets().put_tileset(tiles);
    TilesetRef ts;
    ts.name = tiles.name;
    r.tilesets.push_back(ts);
    h.start("r", false);
    World& w = h.world();

    h.step(10);
    const std::size_t on_screen = w.tile_chunk_pictures();
    ASSERT_GT(on_screen, 0u);
    h.step(600);
    EXPECT_EQ(w.tile_chunk_pictures(), on_screen) << "chunks in view are kept";

    // The view sweeps the whole room, then rests at its far end.
    for (int x = 0; x < w.room_width(); x += 60) {
        w.view().x = x;
        h.step(1);
    }
    // Taken at the end of the sweep, while chunks passed a short while ago still hold pictures.
    // The bound of twice the first count leaves room for a resting view that cuts across the
    // chunks differently.
    const std::size_t swept = w.tile_chunk_pictures();
    h.step(600);
    EXPECT_LT(w.tile_chunk_pictures(), swept);
    EXPECT_LE(w.tile_chunk_pictures(), 2 * on_screen);
}

// Layers drawn one straight after another are baked into one picture per
// chunk: the frame looks as if each had been drawn on its own, a cell that
// goes away goes from the stack too, and anything drawn between two layers
// keeps them apart.
TEST(TileChunks, LayersWithNothingBetweenThemAreDrawnAsOne) {
    struct Frame {
        platform::Image canvas;
        std::size_t pictures;
    };
    // Plays a fresh world and returns its last frame. between_depth decides how the layers are
    // drawn: 399.5 falls between their depths of 400 and 399 and splits them, while 100 comes
    // after both and leaves them neighbours.
    auto play = [](double between_depth, bool clear_cell) {
        test::Harness h(1, true);
        std::vector<std::string> rows(9, std::string(32, '.'));
        rows[4][2] = 'A';
        RoomData& r = h.add_ascii_room("r", rows);
        // Tile 1 opaque red, tile 2 blue with a hole and soft corners.
        Tileset tiles;
        tiles.name = "enginetest_tiles";
        tiles.columns = tiles.tilecount = 2;
        tiles.image.w = 64;
        tiles.image.h = 32;
        // All pixels start transparent. The loop below skips columns 8 to 15 of tile 2, which so
        // remain its hole; its top eight rows get alpha 120 and the rest is opaque.
        tiles.image.rgba.assign(64 * 32 * 4, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                std::uint8_t* p = &tiles.image.rgba[(std::size_t(y) * 64 + std::size_t(x)) * 4];
                if (x < 32) {
                    p[0] = 220, p[3] = 255;
                } else if ((x - 32) / 8 != 1) {
                    p[2] = 240, p[1] = std::uint8_t(y * 8), p[3] = (y < 8 ? 120 : 255);
                }
            }
        h.assets().put_tileset(tiles);
        TilesetRef ts;
        ts.name = tiles.name;
        r.tilesets.push_back(ts);
        auto layer = [&](const char* name, double depth, double opacity, std::uint32_t gid) {
            TileLayer l;
            l.name = name;
            l.width = r.width / 32;
            l.height = r.height / 32;
            l.depth = depth;
            l.opacity = opacity;
            l.gids.assign(static_cast<std::size_t>(l.width * l.height), gid);
            r.tile_layers.push_back(l);
        };
        layer("Back", 400, 1, 1);
        layer("Shade", 399, 0.45, 2);
        // Drawn between the layers or not, far from the view either way.
        h.add_object("r", "enginetest_target", 5000, 5000);
        h.start("r", false);
        h.world().find("enginetest_target"_kind, 0)->depth = between_depth;
        if (clear_cell) h.world().tile_layer("Shade")->clear_at(3 * 32 + 5, 2 * 32 + 5);
        h.step(3);
        if (clear_cell) {
            // The first cell was cleared before anything was drawn, this one after three steps,
            // when the stack's picture already exists and has to change.
            h.world().tile_layer("Shade")->clear_at(5 * 32 + 5, 2 * 32 + 5);
            h.step(1);
        }
        Frame f;
        EXPECT_TRUE(h.platform().renderer().read_canvas(f.canvas));
        f.pictures = h.world().tile_chunk_pictures();
        return f;
    };
    const Frame apart = play(399.5, false), stacked = play(100, false);
    ASSERT_FALSE(apart.canvas.rgba.empty());
    EXPECT_EQ(stacked.pictures * 2, apart.pictures) << "one picture per chunk instead of two";
    int worst = 0;
    for (std::size_t i = 0; i < apart.canvas.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(apart.canvas.rgba[i]) - int(stacked.canvas.rgba[i])));
    // Blending in one go and in two passes may round differently, hence the leeway of 2 out of
    // 255.
    EXPECT_LE(worst, 2);

    // Cells cleared before and after the stack was first drawn show the
    // back layer alone, as they do when the layers are drawn apart.
    const Frame apart_cleared = play(399.5, true), stacked_cleared = play(100, true);
    auto pixel = [](const Frame& f, int x, int y) {
        const std::uint8_t* p = &f.canvas.rgba[(std::size_t(y) * std::size_t(f.canvas.w) + std::size_t(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (int cell_x : {3, 5}) {
        // Twenty pixels in is past the hole and below the soft rows, so an uncleared cell would
        // show opaque blue at opacity 0.45 over the red, with red near 220 * 0.55 = 121 instead of
        // 220.
        const auto a = pixel(apart_cleared, cell_x * 32 + 20, 2 * 32 + 20);
        const auto b = pixel(stacked_cleared, cell_x * 32 + 20, 2 * 32 + 20);
        const auto before = pixel(stacked, cell_x * 32 + 20, 2 * 32 + 20);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 2) << "cell " << cell_x;
        EXPECT_NE(b, before) << "cell " << cell_x << " still shows the cleared tile";
        EXPECT_EQ(b[0], 220) << "cell " << cell_x;
    }
}

}  // namespace
}  // namespace vt
