// Kind constants and the kinds that maps name: every name the code or a
// shipped room uses has a registered kind behind it, and one that has none is
// reported by name instead of silently matching nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/entity.h"
#include "engine/room.h"
#include "engine/world.h"

namespace vt {
namespace {

TEST(KindConstants, EachResolvesToTheKindOfItsName) {
    auto& reg = KindRegistry::get();
    ASSERT_NO_THROW(reg.finalize());
    for (const KindSlot& slot : kind_slots::table) {
        SCOPED_TRACE(slot.name);
        ASSERT_GE(slot.index, 0);
        EXPECT_EQ(reg.at(slot.index).name, slot.name);
    }
    // A name looked up at run time shares the constant's slot.
    EXPECT_EQ(KindRef::named("wall").index(), kWall.index());
    EXPECT_TRUE(KindRef::named("wall") == kWall);
    EXPECT_FALSE(kWall == kSlope);
}

// What start-up does with the declared names, on a registry of two kinds.
TEST(KindConstants, ResolvingNamesTheDeclaredKindsNobodyRegistered) {
    KindRegistry reg;
    reg.add("wall", nullptr, {});
    reg.add("slope", nullptr, {});
    KindSlot slots[] = {{"slope", -1}, {"wal", -1}, {"wall", -1}, {"Wall", -1}};
    const auto missing = reg.resolve(slots, 4);
    EXPECT_EQ(missing, (std::vector<std::string>{"wal", "Wall"}));
    EXPECT_EQ(slots[0].index, 1);
    EXPECT_EQ(slots[1].index, -2);
    EXPECT_EQ(slots[2].index, 0);
    EXPECT_EQ(slots[3].index, -2);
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
