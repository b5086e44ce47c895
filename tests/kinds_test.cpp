// Kind constants and the kinds that maps name: every name the code or a
// shipped room uses has a registered kind behind it, and one that has none is
// reported by name instead of silently matching nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/entity.h"
#include "engine/room.h"
#include "engine/world.h"
#include "physics/solids.h"

namespace vt {
namespace {

TEST(KindConstants, EachResolvesToTheKindOfItsName) {
    auto& reg = KindRegistry::get();
    ASSERT_NO_THROW(reg.finalize());
    std::set<std::string> names;
    for (const KindSlot* slot = kind_slots::declared; slot; slot = slot->next_declared) {
        SCOPED_TRACE(slot->name);
        ASSERT_GE(slot->index, 0);
        EXPECT_EQ(reg.at(slot->index).name, slot->name);
        // Two constants of one name would split one kind's queries in two.
        EXPECT_TRUE(names.insert(slot->name).second) << "declared twice";
    }
    // Constants declared by the modules at either end of the dependencies.
    for (const char* n : {"wall", "player", "door", "baddie", "touch_overlay"}) EXPECT_EQ(names.count(n), 1u) << n;
    // A name looked up at run time shares the constant's slot.
    EXPECT_EQ(KindRef::named("wall").index(), kWall.index());
    EXPECT_TRUE(KindRef::named("wall") == kWall);
    EXPECT_FALSE(kWall == kSlope);
}

// What start-up does with the declared names, on a registry of two kinds.
TEST(KindConstants, ADeclaredKindNobodyRegistersStopsFinalisingByName) {
    KindSlot* declared = nullptr;
    KindSlot slope{"slope", -1}, wal{"wal", -1}, wall{"wall", -1}, upper{"Wall", -1};
    // A list of the game's own form, on a head of its own.
    for (KindSlot* s : {&slope, &wal, &wall, &upper}) {
        s->next_declared = declared;
        declared = s;
    }
    KindRegistry reg{&declared};
    reg.add("wall", nullptr, {});
    reg.add("slope", nullptr, {});
    try {
        reg.finalize();
        FAIL() << "finalised with two kinds nobody registers";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "kinds declared but registered by no file: Wall, wal");
    }
    EXPECT_EQ(slope.index, 1);
    EXPECT_EQ(wal.index, -2);
    EXPECT_EQ(wall.index, 0);
    EXPECT_EQ(upper.index, -2);
    // Registered after all, they resolve.
    KindRegistry full{&declared};
    for (const char* n : {"wall", "slope", "wal", "Wall"}) full.add(n, nullptr, {});
    EXPECT_NO_THROW(full.finalize());
    EXPECT_EQ(wal.index, 2);
    EXPECT_EQ(upper.index, 3);
}

TEST(KindConstants, UnknownParentOrCollisionKindStopsTheRegistry) {
    {
        KindRegistry reg;
        reg.add("child", nullptr, {.parent = KindRef::named("no_such_parent")});
        EXPECT_THROW(reg.finalize(), std::logic_error);
    }
    {
        KindRegistry reg;
        reg.add("hitter", nullptr, {.collides = {KindRef::named("no_such_target")}});
        EXPECT_THROW(reg.finalize(), std::logic_error);
    }
}

TEST(MapKinds, EveryShippedRoomNamesOnlyRegisteredKinds) {
    const std::filesystem::path rooms = std::filesystem::path(VT_SOURCE_DATA_DIR) / "rooms";
    int seen = 0;
    for (const auto& f : std::filesystem::directory_iterator(rooms)) {
        if (f.path().extension() != ".tmj") continue;
        ++seen;
        const RoomData r = load_tiled_map(f.path().string());
        EXPECT_EQ(unknown_kinds(r), std::vector<std::string>{}) << f.path().filename();
    }
    EXPECT_GT(seen, 0);
}

TEST(MapKinds, AnUnregisteredKindIsReportedWithItsFileAndObject) {
    RoomData r;
    r.name = "modroom";
    r.file = "maps/modroom.tmj";
    Placement ok, bad, typo;
    ok.id = 1;
    ok.kind = "wall";
    bad.id = 7;
    bad.kind = "wal";
    typo.id = 9;
    typo.kind = "Player";
    r.placements = {ok, bad, typo};
    EXPECT_EQ(unknown_kinds(r),
              (std::vector<std::string>{"maps/modroom.tmj: object 7 is of kind 'wal', which nothing registers",
                                        "maps/modroom.tmj: object 9 is of kind 'Player', which nothing registers"}));
}

}  // namespace
}  // namespace vt
