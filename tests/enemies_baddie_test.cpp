// Enemies: patrols, hitboxes, kills and their effects, the dead staying dead.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "enemies/baddie.h"
#include "enemies/hitboxes.h"
#include "enemies/killeffects.h"
#include "fixtures/enemies/fixture.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt::test {
namespace {

// Checks enemies by building small rooms from rows of text, 32 pixels to a character, then
// stepping the harness and reading back positions, hitboxes, effects and score. Objects are added
// before the room starts, or spawned into it afterwards. Removing an enemy from the world serves
// as the kill: its corpse, effects and points are checked right after that call. The fixture adds
// a typed lookup to the shared enemy fixture, and the patrol and kill suites extend it with a
// parameter so the same steps run for several kinds.
class BaddieTest : public EnemyFixture {
protected:
    // The default kind matches any enemy, since the specific kinds also count as kBaddie. Callers
    // check the result for null before using it.
    Baddie* enemy(KindRef kind = kBaddie) { return first<Baddie>(kind); }
};

// A floor with the player at the far left; column 12 (x = 384) on is where
// each case puts its obstacle.
struct PatrolCase {
    const char* kind;
    const char* obstacle;  // "wall", "ledge", "hallway"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatrolCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PatrolCase& c, std::ostream* os) { *os << c.kind << " " << c.obstacle; }

// BaddieTest already brings the test base class, so only the parameter interface is mixed in;
// TestWithParam would bring that base a second time.
class PatrolTest : public BaddieTest, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(PatrolTest, StandsOneStepThenWalksTwoAndTurnsBeforeTheObstacle) {
    const PatrolCase c = GetParam();
    // Copied into a string so that the comparisons below compare text; on the const char* they
    // would compare addresses.
    const std::string obstacle = c.obstacle;
    std::vector<std::string> rows = {
        "....................", "....................", "..A.................",
        "....................", "....................", "....................",
        "####################",
    };
    // Row 5 is the one just above the floor, so the block covers x 384 to 415 and y 160 to 191, in
    // the walker's way.
    if (obstacle == "wall") rows[5][12] = '#';
    // Twelve solid columns end the floor at x = 384, the same place where the wall and the hallway
    // begin in the other cases.
    if (obstacle == "ledge") rows[6] = "############........";
    h.add_ascii_room("patrol", rows);
    if (obstacle == "hallway") h.add_object("patrol", "hallway", 384, 0, 32, 192);
    h.add_object("patrol", c.kind, 240, kOnFloor);
    h.start("patrol");
    p = the_player();
    Baddie* b = enemy();
    ASSERT_NE(b, nullptr);

    h.step();
    EXPECT_EQ(b->x, 240) << "the first step only sets the speed";
    h.step();
    EXPECT_EQ(b->x, 242);

    Real furthest = b->x;
    // At 2 pixels a step the obstacle is reached after about 70 steps. The rest is enough to come
    // back more than 100 pixels, but not to reach the room's left end and turn again, so the final
    // facing is known.
    for (int i = 0; i < 150; ++i) {
        h.step();
        furthest = max(furthest, b->x);
        ASSERT_EQ(b->y, kOnFloor) << "it never leaves the floor";
        if (obstacle == "wall") { ASSERT_LT(b->bbox_right(), 384) << "it never enters the wall"; }
        // The turn takes effect from the next step, so this step's 2 pixels
        // still carry it on.
        if (obstacle == "hallway") { ASSERT_LE(b->bbox_right(), 384 + 1); }
        // The origin may pass the floor's edge by a few pixels before the turn: a walker that
        // starts at 240 gets as far as 386.
        if (obstacle == "ledge") { ASSERT_LT(b->x, 384 + 4) << "it keeps its feet over the floor"; }
    }
    EXPECT_GT(furthest, 360) << "it walked up to the " << obstacle;
    EXPECT_LT(b->x, furthest - 100) << "and went back";
    EXPECT_EQ(b->xscale, -1);
}

INSTANTIATE_TEST_SUITE_P(Walkers, PatrolTest,
                         ::testing::Values(PatrolCase{"forknight", "wall"},
                                           PatrolCase{"forknight", "ledge"},
                                           PatrolCase{"forknight", "hallway"},
                                           PatrolCase{"cheeseslime", "wall"},
                                           PatrolCase{"cheeseslime", "ledge"},
                                           PatrolCase{"cheeseslime", "hallway"}),
                         [](const auto& info) {
                             // The name must be unique within the suite and may hold only letters,
                             // digits and underscores; kind and obstacle together give names such
                             // as forknight_wall.
                             return std::string(info.param.kind) + "_" + info.param.obstacle;
                         });

// Where a walker turns at a ledge: its floor check looks a fixed distance
// ahead, so the furthest it gets is pinned to the pixel. Two starts of
// opposite parity tell a look-ahead one pixel longer or shorter apart.
TEST_F(BaddieTest, AWalkerTurnsAtALedgeAtTheDistanceItLooksAhead) {
    struct Case {
        double start, furthest;
    };
    // A walker from 240 stands on even pixels, one from 241 on odd ones. A look-ahead one pixel
    // longer would give 384 and 385, one pixel shorter 386 and 387, so either change shows up in
    // one of the two numbers.
    const Case cases[] = {{240, 386}, {241, 385}};
    h.add_ascii_room("ledge", {"....................", "..A.................", "....................",
                               "....................", "....................", "....................",
                               "############........"});
    for (const Case& c : cases) h.add_object("ledge", "forknight", c.start, kOnFloor);
    h.start("ledge");
    std::vector<Baddie*> walkers;
    h.world().for_each(kForkKnight, [&](Entity& e) { walkers.push_back(dynamic_cast<Baddie*>(&e)); });
    ASSERT_EQ(walkers.size(), 2u);
    std::vector<Real> furthest;
    for (Baddie* b : walkers) furthest.push_back(b->x);
    // The ledge is reached after about 73 steps, so both walkers have turned well before the loop
    // ends.
    for (int i = 0; i < 100; ++i) {
        h.step();
        for (std::size_t k = 0; k < walkers.size(); ++k) furthest[k] = max(furthest[k], walkers[k]->x);
    }
    for (std::size_t k = 0; k < walkers.size(); ++k) {
        // Matches the walker to its case by its starting x, so the test does not depend on the
        // order in which for_each visits them.
        const Case& c = cases[walkers[k]->xstart == cases[0].start ? 0 : 1];
        EXPECT_EQ(furthest[k].v, c.furthest) << "from " << c.start;
    }
}

// A new enemy is a record and its pictures: this one runs at 3, runs off
// ledges, hurts with its whole body and is worth 70.
const BaddieTraits kRunner{
    .speed = 3, .hurts = BaddieTraits::Hurts::body, .points = 70, .corpse = "spr_forknight_dead"};
// Nothing below uses this variable by name. Its construction at namespace scope makes the kind
// known before the test runs, so add_object can place it by its string.
const BaddieKind runner_kind{"enemytest_runner"_kind, "spr_forknight_walk", kRunner};

TEST_F(BaddieTest, ANewEnemyIsATraitsRecord) {
    h.add_ascii_room("runway", {"..........................", "..A.......................",
                                "..........................", "..........................",
                                "..........................", "..........................",
                                "############.............."});
    h.add_object("runway", "enemytest_runner", 240, kOnFloor);
    h.start("runway");
    Baddie* b = enemy("enemytest_runner"_kind);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->is(kBaddie));
    h.step(2);
    // The first step only sets the speed and the second moves it by 3, from 240 to 243.
    EXPECT_EQ(b->x, 243);
    Entity* fork = first(kForkHitbox);
    ASSERT_NE(fork, nullptr) << "it hurts";
    EXPECT_EQ(fork->mask_index, b->sprite_index) << "with its whole body";
    // The floor ends at x = 384, 48 steps away at this speed. The loop stops at the first sign of
    // falling, and its limit of 60 leaves room for the look over the edge.
    for (int i = 0; i < 60 && b->y <= kOnFloor; ++i) h.step();
    EXPECT_GT(b->y, kOnFloor) << "it runs off the ledge";
    const double before = run().collect.v;
    h.world().remove(b);
    // Compares the difference, so points gained earlier in the run would not matter.
    EXPECT_EQ(run().collect.v - before, 70);
}

TEST_F(BaddieTest, OliveFlyFliesAgainstItsFacingOverGapsAndTurnsAtWallsAndHallways) {
    h.add_ascii_room("flyroom", {
                                    "#...................",
                                    "#...................",
                                    "#.A.................",
                                    "#...................",
                                    "#...................",
                                    "#...................",
                                    "#####...............",
                                });
    // Together with the wall in column 0 this bounds the flight between x = 32 and x = 600. The
    // floor ends at x = 160, so most of the way is over the gap.
    h.add_object("flyroom", "hallway", 600, 0, 40, 224);
    h.add_object("flyroom", "olivefly", 400, 100);
    h.start("flyroom");
    Baddie* fly = enemy(kOliveFly);
    ASSERT_NE(fly, nullptr);
    h.step(2);
    EXPECT_EQ(fly->x, 398) << "facing 1 it flies left";

    Real leftmost = fly->x, rightmost = fly->x;
    // 600 steps of 2 pixels make 1200. Going left to the wall and then right to the hallway takes
    // roughly 900, so both ends are reached.
    for (int i = 0; i < 600; ++i) {
        h.step();
        ASSERT_EQ(fly->y, 100) << "it keeps its height over the gap";
        leftmost = min(leftmost, fly->x);
        rightmost = max(rightmost, fly->x);
        ASSERT_GE(fly->bbox_left(), 32) << "it never enters the wall";
        ASSERT_LE(fly->bbox_right(), 600 + 1) << "it turns as it reaches the hallway";
    }
    EXPECT_LT(leftmost, 50);
    EXPECT_GT(rightmost, 570);
}

TEST_F(BaddieTest, AWalkerInTheAirTurnsEveryStepAndDropsStraightDown) {
    start({"....................", "..A.................", "....................",
           "....................", "....................", "....................",
           "####################"});
    // Spawned at the top of the room, well above the floor, so its look ahead finds no ground and
    // turns it on each of the steps below.
    Baddie* b = spawn<Baddie>(kForkKnight, 400, 0);
    ASSERT_NE(b, nullptr);
    Real facing = b->xscale;
    for (int i = 0; i < 12; ++i) {
        h.step();
        EXPECT_EQ(b->xscale, -facing) << "step " << i;
        facing = b->xscale;
    }
    EXPECT_GT(b->y, 20);
    // Steps to the left and to the right cancel out, which keeps it within one step of where it
    // began.
    EXPECT_NEAR(b->x.v, 400, 2);
}

TEST_F(BaddieTest, AWalkerBetweenAWallAndAPitStaysPut) {
    h.add_ascii_room("r", {"....................", "..A.................", "....................",
                           "....................", "....................", "....................",
                           "####................"});
    // A floor from x = 305 with a block on it at x = 320; the pit lies
    // behind the slime, whose mask spans x - 14 .. x + 13.
    h.add_object("r", "wall", 305, 192, 335, 32);
    // The slime at 306 covers x 292 to 319, so this block touches its right side while the floor's
    // end at 305 lies just behind its origin. Both turns therefore happen in the same step.
    h.add_object("r", "wall", 320, 160, 32, 32);
    h.add_object("r", "cheeseslime", 306, kOnFloor);
    h.start("r");
    Baddie* b = enemy();
    h.step(60);
    EXPECT_EQ(b->x, 306);
    EXPECT_EQ(b->y, kOnFloor);
    EXPECT_EQ(b->xscale, 1) << "the wall turn is undone by the ledge turn";
}

struct KillCase {
    const char* kind;
    const char* corpse;
    // Also decides the gibs: kinds without points throw none, but still leave stars, a bang and a
    // corpse.
    bool worth_points;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.kind; }

class KillTest : public BaddieTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, AKillThrowsItsEffectsOnceAndStaysDeadOnRevisit) {
    const KillCase c = GetParam();
    h.add_ascii_room("butcher_3", {"....................", "..A.................",
                                   "....................", "....................",
                                   "....................", "....................",
                                   "####################"});
    h.add_ascii_room("butcher_2", {"..A.................", "####################"});
    h.add_object("butcher_3", c.kind, 400, kOnFloor);
    h.start("butcher_3");
    p = the_player();
    settle();
    Baddie* b = enemy();
    ASSERT_NE(b, nullptr);
    // The id is kept because the enemy is gone by the time the kill record is checked.
    const Id who = b->id;
    // Empties the list of sounds heard so far, so that the next call returns only what the kill
    // caused.
    sounds();

    h.world().remove(b);
    const int gibs = c.worth_points ? 2 : 0;
    EXPECT_EQ(run().collect, c.worth_points ? 50 : 0) << "the points come at once";
    EXPECT_EQ(count(kEnemyGibs), gibs);
    EXPECT_EQ(count(kStar), 2);
    EXPECT_EQ(count(kBangEffect), 1);
    ASSERT_EQ(count(kBaddieDead), 1);
    EXPECT_EQ(sprite_of(first(kBaddieDead)), c.corpse);
    EXPECT_EQ(first(kBangEffect)->depth, -5);
    const auto heard = sounds();
    EXPECT_TRUE(has(heard, "sfx_kill") || has(heard, "sfx_kill2"));
    // This record, kept by id for the run, is what the revisit below relies on to keep the enemy
    // away.
    EXPECT_TRUE(recorded(run().enemyroom, who));
    // The hitboxes outlive the removal itself and are gone only after the next step.
    h.step();
    EXPECT_EQ(count(kBaddieHitbox), 0) << "the hitboxes go with their enemy";

    enter("butcher_2");
    enter("butcher_3");
    EXPECT_EQ(count(kBaddie), 0);
    EXPECT_EQ(count(kStar) + count(kEnemyGibs) + count(kBaddieDead), 0);
    // Coming back to the room must not count as a second kill: the score stays, and no effects or
    // sounds appear.
    EXPECT_EQ(run().collect, c.worth_points ? 50 : 0);
    EXPECT_TRUE(sounds().empty());

    // Clears the run's record of dead enemies; entering the other room first makes butcher_3 get
    // built afresh.
    reset();
    enter("butcher_2");
    enter("butcher_3");
    EXPECT_EQ(count(kBaddie), 1) << "a new run brings it back";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KillTest,
    ::testing::Values(KillCase{"forknight", "spr_forknight_dead", true},
                      KillCase{"cheeseslime", "spr_cheeseslime_dead", true},
                      KillCase{"olivefly", "spr_olivefly_dead", true},
                      KillCase{"tutorialknight", "spr_tutorialknight", false},
                      KillCase{"tutorialslime", "spr_tutorialslime", false}));

TEST_F(BaddieTest, TheCorpseFliesAwayFromThePlayerAndFacesIt) {
    start({"....................", "..A.................", "....................",
           "....................", "....................", "....................",
           "####################"});
    settle();
    struct Case {
        Real dx;
        Real hsp_sign;
        Real facing;
    };
    // An enemy 100 to the right of the player flies off to the right and faces left; one 60 to the
    // left does the reverse. Directly on the player there is no side, so it gets no sideways speed
    // and the facing 1.
    for (const Case c : {Case{100, 1, -1}, Case{-60, -1, 1}, Case{0, 0, 1}}) {
        Baddie* b = spawn<Baddie>(kTutorialSlime, p->x + c.dx, p->y);
        h.world().remove(b);
        auto* corpse = first<BaddieDead>(kBaddieDead);
        ASSERT_NE(corpse, nullptr);
        EXPECT_EQ(sign(corpse->hsp), c.hsp_sign) << c.dx.v;
        if (c.hsp_sign != 0) { EXPECT_GE(abs(corpse->hsp), 8); }
        EXPECT_EQ(corpse->image_xscale, c.facing) << c.dx.v;
        // Negative is upwards: the corpse is thrown up at a speed above 10 and at most 18.
        EXPECT_TRUE(corpse->vsp >= -18 && corpse->vsp < -10);
        EXPECT_EQ(corpse->depth, -9);
        EXPECT_TRUE(static_cast<bool>(corpse->flash));
        // Removed so that the lookup in the next round finds the new corpse and not this one.
        h.world().remove(corpse);
    }
}

TEST_F(BaddieTest, TheCorpseFlashesBrieflyAndFallsThroughTheFloor) {
    start({"....................", "..A.................", "....................",
           "....................", "....................", "....................",
           "####################"});
    settle();
    h.world().remove(spawn(kForkKnight, p->x + 100, p->y));
    auto* corpse = first<BaddieDead>(kBaddieDead);
    // Pins the flash between two bounds: still on after two steps, off after four.
    h.step(2);
    EXPECT_TRUE(static_cast<bool>(corpse->flash));
    h.step(2);
    EXPECT_FALSE(static_cast<bool>(corpse->flash));
    h.step(150);
    // The floor's top is at y = 192, so a corpse below 400 must have passed through it and out of
    // the room.
    EXPECT_GT(corpse->y, 400) << "it has no collision";
    EXPECT_TRUE(corpse->alive()) << "it stays until the room ends";
}

struct HitboxCase {
    const char* kind;
    const char* fork;  // sprite of its hurting hitbox, or nullptr when it has none
};

TEST_F(BaddieTest, EachKindCarriesItsHitboxesFromItsFirstStep) {
    const std::vector<HitboxCase> cases = {
        {"forknight", "spr_forkhitbox"}, {"tutorialknight", "spr_forkhitbox"},
        {"olivefly", "spr_olivefly"},    {"cheeseslime", nullptr},
        {"tutorialslime", nullptr},
    };
    for (const HitboxCase& c : cases) {
        // A harness of its own for each kind, so that the counts and lookups see a single enemy
        // and nothing left from the case before.
        Harness fresh;
        fresh.add_ascii_room("r", {"..A.................", "....................",
                                   "....................", "####################"});
        fresh.add_object("r", c.kind, 500, 46).xscale = -1;
        fresh.start("r");
        World& w = fresh.world();
        auto* b = w.find_as<Baddie>(kBaddie);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->xscale, -1) << "mirrored in the room, it faces left";
        // Creation alone makes no hitboxes; the first step does.
        EXPECT_EQ(w.count(kBaddieHitbox) + w.count(kForkHitbox), 0);
        fresh.step();
        auto* kill = w.find_as<BaddieHitbox>(kBaddieHitbox);
        ASSERT_NE(kill, nullptr) << c.kind;
        // The hitbox knows its enemy by id rather than by pointer.
        EXPECT_EQ(kill->baddieID, b->id);
        EXPECT_EQ(kill->sprite_index, b->sprite_index);
        EXPECT_EQ(kill->image_xscale, -1) << "it turns with the enemy";
        auto* fork = w.find_as<ForkHitbox>(kForkHitbox);
        // The slimes have the box they can be killed by but none that hurts, so the remaining
        // checks do not apply to them.
        if (c.fork == nullptr) {
            EXPECT_EQ(fork, nullptr) << c.kind;
            continue;
        }
        ASSERT_NE(fork, nullptr) << c.kind;
        EXPECT_EQ(sprite_of(fork), c.fork);
        EXPECT_EQ(fork->depth, -3);
        fresh.step(5);
        // After five more steps the enemy has moved, and the hurting box must have moved with it
        // within the same step.
        EXPECT_EQ(fork->x, b->x);
        EXPECT_EQ(fork->y, b->y);
    }
}

TEST_F(BaddieTest, ACardboardCutoutIsShapedAndDiesAsTheCutout) {
    h.add_ascii_room("butcher_2", {"....................", "..A.................",
                                   "....................", "....................",
                                   "....................", "....................",
                                   "####################"});
    Placement& cut = h.add_object("butcher_2", "forknight", 500, kOnFloor);
    // Set on the placement before the room starts. This sprite replaces the body's, and with it
    // the shape of the kill box, while the hurting box keeps the fork's sprite.
    cut.props.push_back({"sprite_index", PropValue::string("spr_frankcutout")});
    cut.props.push_back({"deadspr", PropValue::string("spr_frankcutout")});
    h.start("butcher_2");
    h.step();
    EXPECT_EQ(sprite_of(first(kBaddieHitbox)), "spr_frankcutout");
    EXPECT_EQ(sprite_of(first(kForkHitbox)), "spr_forkhitbox");
    // The corpse takes its sprite from the deadspr property instead of the kind's own corpse.
    h.world().remove(enemy());
    EXPECT_EQ(sprite_of(first(kBaddieDead)), "spr_frankcutout");
    EXPECT_EQ(run().collect, 50) << "it is still a fork knight";
}

TEST_F(BaddieTest, AnEnemySpawnedFlashingStopsFlashingWithinThreeSteps) {
    start({"..A.................", "....................", "....................",
           "####################"});
    auto* knight = h.world().spawn_as<Baddie>(kTutorialKnight, 480, 125, 2);
    // Set by hand after the spawn, since this enemy is not made flashing by itself; the count of
    // steps starts here.
    knight->flash = 1;
    EXPECT_EQ(knight->depth, -2) << "its creation puts it at the enemy depth";
    h.step(2);
    EXPECT_TRUE(static_cast<bool>(knight->flash));
    h.step();
    EXPECT_FALSE(static_cast<bool>(knight->flash));
}

TEST_F(BaddieTest, GibsAndStarsGoOnceOutsideTheRoomAndTheBangAtItsEnd) {
    start({"..A.................", "....................", "....................",
           "####################"});
    h.world().remove(spawn(kForkKnight, 300, 46));
    ASSERT_EQ(count(kEnemyGibs), 2);
    // Five pictures at 0.2 a step last 25 steps, so the bang is still there after 23 and gone
    // after 26.
    h.step(23);
    EXPECT_EQ(count(kBangEffect), 1);
    h.step(3);
    EXPECT_EQ(count(kBangEffect), 0) << "five pictures at 0.2";
    h.step(200);
    EXPECT_EQ(count(kEnemyGibs) + count(kStar), 0);
    // Unlike gibs and stars, the corpse is not removed for leaving the room, so it is still
    // counted after more than 200 steps.
    EXPECT_EQ(count(kBaddieDead), 1);
}

}  // namespace
}  // namespace vt::test
