/*
 * Checks what the Tiled map loader makes of JSON maps: room size and colours, tile layers,
 * tilesets, backgrounds, placements, asset layers and settings. The FullMap tests read one large
 * fixture map that is loaded once and shared unchanged, while a second fixture covers tile
 * objects, polygons and a room named after its file. Broken and minimal maps are written as text
 * in the tests and go straight to parse_tiled_map, where a broken one has to raise a MapError that
 * starts with the file name. The last test covers setting values on their own, without a map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/room.h"

using namespace vt;

namespace {

// Ends in a slash so that a file name can be appended directly. The joined string is also what
// RoomData::file is expected to hold, so the loader has to keep the path as it was given.
const std::string kMaps = std::string(VT_TEST_FIXTURES) + "/maps/";

// Flattens the placements to their kinds, so that one vector comparison checks count, order and
// kind together.
std::vector<std::string> kinds(const RoomData& r) {
    std::vector<std::string> out;
    for (const auto& p : r.placements) out.push_back(p.kind);
    return out;
}

// Keeps the stored order and any repeated name, so comparing the result also fails when a setting
// moves, not just when one is missing.
std::vector<std::string> prop_names(const Properties& props) {
    std::vector<std::string> out;
    for (const auto& [k, v] : props) out.push_back(k);
    return out;
}

// The size test has to come first: both sizes are unsigned, and a tail longer than the string
// would make the subtraction wrap to a huge offset. Image paths are compared this way because
// their front part depends on where the fixtures lie.
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Loads the big map once for the whole suite instead of once per test. The tests get it as a const
// reference, so no test can disturb what the next one sees and their order does not matter.
class FullMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() { room_ = new RoomData(load_tiled_map(kMaps + "room_full.tmj")); }
    static void TearDownTestSuite() {
        delete room_;
        room_ = nullptr;
    }
    static const RoomData& room() { return *room_; }
    // Static because gtest builds a new fixture object for every test, while the map has to
    // outlive them all. The fixture owns it from SetUpTestSuite to TearDownTestSuite.
    static RoomData* room_;
};
RoomData* FullMap::room_ = nullptr;

TEST_F(FullMap, RoomNameSizeViewAndBackgroundColour) {
    EXPECT_EQ(room().name, "PP_test");
    EXPECT_EQ(room().file, kMaps + "room_full.tmj");
    EXPECT_EQ(room().width, 96);
    EXPECT_EQ(room().height, 64);
    EXPECT_EQ(room().view_width, 640);
    EXPECT_EQ(room().view_height, 540);
    // Red ff lands in the lowest byte, green 80 in the middle and blue 00 on top, which gives
    // 0x0080FF.
    EXPECT_EQ(room().background, 0x0080FFu);  // #ff8000 as blue-green-red
}

TEST_F(FullMap, TileLayersDecodeEveryEncodingAndKeepFlipBits) {
    // Every layer is 3 by 2 cells, listed row by row. The high bits of a cell are flip flags:
    // 0x80000001 is tile 1 with the top bit set, 0xC0000006 is tile 6 with the top two. Default
    // depths fall by one per layer from 100, and the third layer uses up its turn although it
    // brings its own -50.5, so the fourth gets 97 and not 98.
    struct Case {
        const char* name;
        std::vector<uint32_t> gids;
        double depth;
        bool visible;
    } cases[] = {
        {"Tiles_1", {1, 2, 0, 0, 0x80000001u, 66}, 100, true},    // plain list
        {"Tiles_2", {5, 0, 0, 0, 0, 0xC0000006u}, 99, true},      // base64 + zlib
        {"Tiles_3", {0, 0, 7, 8, 0, 0}, -50.5, false},            // base64 + gzip, own depth
        {"Tiles_4", {9, 9, 9, 9, 9, 9}, 97, true},                // base64, inside a group
    };
    // Fatal on purpose: the loop and the fixed index 3 further down would read past the end if a
    // layer were missing.
    ASSERT_EQ(room().tile_layers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TileLayer& l = room().tile_layers[i];
        EXPECT_EQ(l.name, cases[i].name);
        EXPECT_EQ(l.gids, cases[i].gids) << l.name;
        EXPECT_EQ(l.depth, cases[i].depth) << l.name;
        EXPECT_EQ(l.visible, cases[i].visible) << l.name;
        EXPECT_EQ(l.width, 3);
        EXPECT_EQ(l.height, 2);
    }
    // The fourth layer sits in a group, so its offset and opacity are the values after the group's
    // share has been worked in.
    const TileLayer& grouped = room().tile_layers[3];
    EXPECT_EQ(grouped.offsetx, 100);
    EXPECT_EQ(grouped.offsety, 4);
    EXPECT_DOUBLE_EQ(grouped.opacity, 0.25);  // the group's half times its own half
    // The arguments are column, then row: (1, 1) in a layer three cells wide is index 1 * 3 + 1 =
    // 4, the flipped tile, and its flag comes back with it. Column 3 lies just outside the layer
    // and reads as the empty cell 0.
    EXPECT_EQ(room().tile_layers[0].gid_at(1, 1), 0x80000001u);
    EXPECT_EQ(room().tile_layers[0].gid_at(3, 0), 0u);
}

TEST_F(FullMap, ExternalAndEmbeddedTilesets) {
    ASSERT_EQ(room().tilesets.size(), 2u);
    // The image string stays as the tileset wrote it, relative to the tileset's own folder, while
    // image_path is resolved: from maps/tilesets, going up twice and into pics ends at
    // fixtures/pics/tiles_test.png.
    const TilesetRef& ext = room().tilesets[0];
    EXPECT_EQ(ext.firstgid, 1u);
    EXPECT_EQ(ext.name, "tiles_test");
    EXPECT_EQ(ext.source, "tilesets/tiles_test.tsj");
    EXPECT_EQ(ext.image, "../../pics/tiles_test.png");
    EXPECT_TRUE(ends_with(ext.image_path, "fixtures/pics/tiles_test.png")) << ext.image_path;
    EXPECT_EQ(std::vector<int>({ext.tilewidth, ext.tileheight, ext.columns, ext.tilecount, ext.margin,
                                ext.spacing, ext.imagewidth}),
              std::vector<int>({32, 32, 8, 64, 1, 2, 256}));
    const TilesetRef& emb = room().tilesets[1];
    // The first tileset has 64 tiles starting at 1, so it covers 1 to 64 and this one begins at
    // 65. Cell 66 in layer Tiles_1 is therefore this tileset's second tile.
    EXPECT_EQ(emb.firstgid, 65u);
    EXPECT_EQ(emb.name, "embedded");
    // An empty source tells a tileset written into the map from one read from a file of its own.
    EXPECT_EQ(emb.source, "");
    EXPECT_TRUE(ends_with(emb.image_path, "fixtures/pics/emb.png")) << emb.image_path;
}

TEST_F(FullMap, BackgroundLayers) {
    ASSERT_EQ(room().backgrounds.size(), 2u);
    const BackgroundLayer& sky = room().backgrounds[0];
    EXPECT_EQ(sky.name, "Backgrounds_1");
    // The sprite is the picture's file name without folder and extension, while the image keeps
    // the path as written in the map.
    EXPECT_EQ(sky.sprite, "bg_sky");
    EXPECT_EQ(sky.image, "../backgrounds/bg_sky.png");
    EXPECT_EQ(sky.offsetx, 10);
    EXPECT_EQ(sky.offsety, -5);
    EXPECT_TRUE(sky.repeatx);
    EXPECT_FALSE(sky.repeaty);
    EXPECT_FALSE(sky.has_color);
    // A larger depth lies further back, so the picture has to come out behind the first tile
    // layer.
    EXPECT_GT(sky.depth, room().tile_layers[0].depth);
    const BackgroundLayer& fill = room().backgrounds[1];
    EXPECT_TRUE(fill.has_color);
    // The alpha byte ff is dropped and the other three are turned round: red 10 goes lowest, green
    // 20 stays in the middle, blue 30 goes on top. The layer's see-through strength comes from its
    // opacity alone.
    EXPECT_EQ(fill.color, 0x302010u);  // #AARRGGBB ff102030
    EXPECT_EQ(fill.depth, 2000);
    EXPECT_EQ(fill.sprite, "");
    EXPECT_DOUBLE_EQ(fill.opacity, 0.5);
}

TEST_F(FullMap, ObjectsBecomePlacementsInLayerThenObjectOrder) {
    // The ids are out of order on purpose: 3 comes before 1, and 2 comes last because its layer
    // does. Sorting by id anywhere in the loader would break this list.
    EXPECT_EQ(kinds(room()), (std::vector<std::string>{"wall", "doorA", "slope", "tutorialsign",
                                                        "frankwurst", "baddie", "door"}));
    std::vector<int> ids;
    for (const auto& p : room().placements) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 7, 8, 9, 10, 2}));
    EXPECT_EQ(room().placements.back().layer, "Instances_2");
}

TEST_F(FullMap, RectanglesPointsScalesAndVisibility) {
    // An empty scale means that the map states none, which is kept apart from a stated scale of 1.
    // The rows follow the placement order checked in the test before this one.
    struct Case {
        const char* kind;
        bool rect;
        double x, y;
        std::optional<double> xscale, yscale;
        bool visible;
    } cases[] = {
        {"wall", true, 0, 32, {}, {}, true},
        {"doorA", false, 16.5, 8, {}, {}, true},           // a point keeps scale 1
        {"slope", true, 32, 0, -1.0, {}, true},            // flipped, box stays on the rectangle
        {"tutorialsign", false, 40, 10, {}, 2.5, true},
        {"frankwurst", false, 50, 0, {}, {}, false},        // zero height is no rectangle; hidden
        {"baddie", false, 5, 5, {}, {}, true},              // ellipse
        {"door", true, 101, 6, {}, {}, true},               // the group's offset moves it
    };
    ASSERT_EQ(room().placements.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Placement& p = room().placements[i];
        const Case& c = cases[i];
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.is_rect, c.rect) << c.kind;
        // Exact comparison works here because values such as 16.5 and 2.5 have an exact binary
        // form.
        EXPECT_EQ(p.x, c.x) << c.kind;
        EXPECT_EQ(p.y, c.y) << c.kind;
        EXPECT_EQ(p.xscale, c.xscale) << c.kind;
        EXPECT_EQ(p.yscale, c.yscale) << c.kind;
        EXPECT_EQ(p.visible, c.visible) << c.kind;
    }
    // The object's name is separate from its kind: this one is a doorA that is named start.
    EXPECT_EQ(room().placements[1].name, "start");
    EXPECT_EQ(room().placements[0].width, 96);
}

TEST_F(FullMap, PropertiesAreSettingsInMapOrderWithTheirTypes) {
    // The placements are picked by position in the order checked above, so an object added to the
    // fixture in front of them shifts these indices.
    const Placement& sign = room().placements[3];
    // The sign also has a vertical scale of 2.5, yet no scale appears in this list: the loader
    // moves it into yscale and takes it out of the settings.
    EXPECT_EQ(prop_names(sign.props),
              (std::vector<std::string>{"text[0]", "text_last", "text_width", "active"}));
    EXPECT_EQ(sign.props[0].second.as_string(), "Press [Z]!");
    EXPECT_EQ(sign.props[1].second.type, PropValue::Type::Number);
    EXPECT_EQ(sign.props[2].second.as_number(), 800);
    EXPECT_EQ(sign.props[3].second.type, PropValue::Type::Bool);
    // A flag read as a number gives 1 for true, so code that asks for numbers can use it without
    // looking at the type.
    EXPECT_EQ(sign.props[3].second.as_number(), 1);

    const Placement& frank = room().placements[4];
    // find_prop returns null for an unknown name, so the pointer is checked before it is used. The
    // lookup of image_xscale below relies on the same rule.
    ASSERT_NE(find_prop(frank.props, "sprite_index"), nullptr);
    EXPECT_EQ(find_prop(frank.props, "sprite_index")->as_string(), "spr_frankwurst_walk");
    EXPECT_EQ(find_prop(frank.props, "tint")->as_string(), "#ff00ff00");  // colours stay text
    EXPECT_EQ(find_prop(frank.props, "image_xscale"), nullptr);

    const Placement& slope = room().placements[2];
    EXPECT_TRUE(slope.props.empty());  // the scale is not a setting of its own

    const Placement& door = room().placements[6];
    EXPECT_EQ(prop_names(door.props), (std::vector<std::string>{"targetDoor", "targetRoom"}));
    EXPECT_EQ(find_prop(door.props, "targetRoom")->as_string(), "PP_2");

    // The view size is read into view_width and still stays among the room's own settings.
    EXPECT_EQ(find_prop(room().props, "view_width")->as_number(), 640);
}

// Assets_1 is taken as an asset layer for its name, while Decor has no such name and gets in by a
// flag in the map.
TEST_F(FullMap, AssetLayersByNameOrFlag) {
    ASSERT_EQ(room().asset_layers.size(), 2u);
    const AssetLayer& a = room().asset_layers[0];
    EXPECT_EQ(a.name, "Assets_1");
    // The layer is hidden while its first element still counts as visible: the two flags are kept
    // apart and neither is folded into the other.
    EXPECT_FALSE(a.visible);
    ASSERT_EQ(a.elements.size(), 2u);
    const AssetElement& light = a.elements[0];
    EXPECT_EQ(light.name, "graphic_lighting");
    EXPECT_EQ(light.sprite, "spr_lighting");
    EXPECT_EQ(light.x, 5);
    EXPECT_EQ(light.y, 6);
    EXPECT_EQ(light.frame, 2);
    EXPECT_EQ(light.speed, 0.25);
    EXPECT_EQ(light.alpha, 0.5);
    // Only the horizontal scale differs from 1. A negative value mirrors the picture and its size
    // still counts, so -2 is mirrored and twice as wide.
    EXPECT_EQ(light.xscale, -2);
    EXPECT_EQ(light.yscale, 1);
    EXPECT_TRUE(light.visible);
    EXPECT_EQ(a.elements[1].name, "graphic_darkness");
    EXPECT_EQ(a.elements[1].sprite, "spr_dark");
    EXPECT_FALSE(a.elements[1].visible);

    const AssetLayer& decor = room().asset_layers[1];
    EXPECT_EQ(decor.name, "Decor");
    // A depth stated in the map wins over the default, which the checks below place between 10 and
    // the first tile layer's 100.
    EXPECT_EQ(decor.depth, -20);
    ASSERT_EQ(decor.elements.size(), 1u);
    EXPECT_EQ(decor.elements[0].sprite, "spr_lamp");
    EXPECT_GT(a.depth, 10);  // behind the entities by default
    EXPECT_LT(a.depth, room().tile_layers[0].depth);
}

TEST(TiledMap, ClassNamesTileObjectsTemplatesAndTheFileStem) {
    RoomData r = load_tiled_map(kMaps + "room_class.tmj");
    // The name here equals the file name without folder and extension, unlike the other fixture,
    // whose room is called PP_test.
    EXPECT_EQ(r.name, "room_class");
    EXPECT_EQ(r.width, 32);
    EXPECT_EQ(r.height, 16);
    // The view is far wider than the 32-pixel room, so the loader must not shrink it to the room's
    // size.
    EXPECT_EQ(r.view_width, 960);
    EXPECT_EQ(r.background, 0u);
    EXPECT_EQ(kinds(r), (std::vector<std::string>{"collect", "door", "spike"}));

    const Placement& tile = r.placements[0];
    EXPECT_FALSE(tile.is_rect);
    EXPECT_EQ(tile.y, 14);  // tile objects hang from their bottom-left corner
    // In Tiled's format the top bit of a tile number means a horizontal flip. The number keeps the
    // bit, and the flip also shows up as a horizontal scale of -1.
    EXPECT_EQ(tile.gid, 0x80000002u);
    EXPECT_EQ(tile.xscale, -1.0);

    const Placement& door = r.placements[1];
    EXPECT_TRUE(door.is_rect);
    EXPECT_EQ(door.width, 32);
    EXPECT_EQ(door.x, 8);
    // The order of the names is part of the check, with extra behind the two target settings.
    EXPECT_EQ(prop_names(door.props), (std::vector<std::string>{"targetDoor", "targetRoom", "extra"}));
    EXPECT_EQ(find_prop(door.props, "targetDoor")->as_string(), "C");
    EXPECT_EQ(find_prop(door.props, "targetRoom")->as_string(), "PP_1");

    EXPECT_FALSE(r.placements[2].is_rect);  // polygon
}

// A one-layer map around the given pieces.
std::string map_json(const std::string& layers, const std::string& extra = "") {
    // Extra members are pasted in right before the layers, so a non-empty `extra` has to end with
    // its own comma. The layers are pasted between the brackets and must not end with one.
    return R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2,
              "tilewidth": 32, "tileheight": 32, )" + extra + R"( "layers": [)" + layers + "]}";
}

// Nothing is put between the copies, so an item meant for a JSON list has to bring its own comma.
std::string many(const std::string& item, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += item;
    return out;
}
// Ids count up from 1 because a repeated id is an error of its own and would hide the limit being
// tested. The comma goes in front of every object but the first, so the list needs no trimming.
std::string walls(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += (i > 1 ? "," : "") + std::string(R"({"type": "wall", "id": )") + std::to_string(i) + "}";
    return out;
}
// A 1024 x 1024 map of 8-pixel tiles holding `times` copies of a layer.
std::string map_many(const std::string& layer, int times) {
    // The layer text has to end with a comma and `times` has to be at least 1, as there would be
    // no last character to remove otherwise. The room is 1024 * 8 = 8192 pixels on each side,
    // which the loader has to accept for the layer limits to be reached.
    std::string layers = many(layer, times);
    layers.pop_back();  // the last comma
    return R"({"width": 1024, "height": 1024, "tilewidth": 8, "tileheight": 8, "layers": [)" + layers + "]}";
}

TEST(TiledMap, ErrorsNameTheFileAndWhatIsWrong) {
    // Each case breaks one thing. The limits are passed by little or by plain sums: 16385 objects
    // are one more than allowed, 4096 tiles of 32 pixels make a room 131072 wide, and five layers
    // of 1024 by 1024 declare 5242880 cells together.
    struct Case {
        const char* what;
        // A cell in base64 data takes four bytes: the text of the "long base64" case holds 20
        // bytes, so it makes 5 cells where the 2 by 2 layer needs 4.
        std::string json;
        // Fragments that all have to occur in the message, in any order. The wording around them
        // may change, but the layer, object, member or number at fault has to stay.
        std::vector<std::string> expect;
    } cases[] = {
        {"short data", map_json(R"({"name": "Tiles_1", "type": "tilelayer", "width": 2, "height": 2, "data": [1, 2, 3]})"),
         {"Tiles_1", "3 cells", "expected 4"}},
        {"long base64", map_json(R"({"name": "Tiles_1", "type": "tilelayer", "width": 2, "height": 2,
                                    "encoding": "base64", "data": "AQAAAAEAAAABAAAAAQAAAAEAAAA="})"),
         {"Tiles_1", "5 cells"}},
        {"bad base64", map_json(R"({"name": "T", "type": "tilelayer", "width": 2, "height": 2,
                                   "encoding": "base64", "data": "@@@@"})"),
         {"base64"}},
        {"bad zlib", map_json(R"({"name": "T", "type": "tilelayer", "width": 2, "height": 2,
                                 "encoding": "base64", "compression": "zlib", "data": "AAAAAAAA"})"),
         {"decompressed", "zlib"}},
        {"zstd", map_json(R"({"name": "T", "type": "tilelayer", "width": 2, "height": 2,
                             "encoding": "base64", "compression": "zstd", "data": "AAAA"})"),
         {"zstd"}},
        {"infinite", map_json("", R"("infinite": true,)"), {"infinite"}},
        {"chunks", map_json(R"({"name": "T", "type": "tilelayer", "chunks": []})"), {"infinite"}},
        {"isometric", R"({"orientation": "isometric", "width": 1, "height": 1, "layers": []})", {"orthogonal"}},
        {"not json", "{\"layers\": [", {"JSON"}},
        {"not a map", R"({"type": "tileset", "name": "x"})", {"not a Tiled map"}},
        {"missing tileset", map_json("", R"("tilesets": [{"firstgid": 1, "source": "nowhere.tsj"}],)"),
         {"nowhere.tsj"}},
        {"xml tileset", map_json("", R"("tilesets": [{"firstgid": 1, "source": "tiles.tsx"}],)"),
         {"tiles.tsx", "JSON"}},
        {"twice the same id", map_json(R"({"name": "I", "type": "objectgroup", "objects": [
                                           {"id": 4, "type": "wall"}, {"id": 4, "type": "wall"}]})"),
         {"object 4"}},
        {"scale is text", map_json(R"({"name": "I", "type": "objectgroup", "objects": [{"id": 1, "type": "wall",
                                       "properties": [{"name": "image_xscale", "type": "string", "value": "big"}]}]})"),
         {"object 1", "image_xscale"}},
        {"x is text", map_json(R"({"name": "I", "type": "objectgroup", "objects": [{"id": 1, "x": "10"}]})"),
         {"object 1", "\"x\""}},
        {"bad colour", map_json("", R"("backgroundcolor": "blue",)"), {"backgroundcolor"}},
        {"zero size", R"({"width": 0, "height": 1, "layers": []})", {"at least one tile"}},
        // Maps that would claim memory or time without bound.
        {"one-pixel tiles", R"({"width": 4096, "height": 4096, "tilewidth": 1, "tileheight": 1, "layers": []})",
         {"tile size"}},
        {"a room too wide", R"({"width": 4096, "height": 4, "tilewidth": 32, "tileheight": 32, "layers": []})",
         {"too large", "131072 x 128"}},
        {"layers too many together", map_many(R"({"type": "tilelayer", "width": 1024, "height": 1024,
                                                  "encoding": "base64", "data": ""},)", 5),
         {"too large", "cells together"}},
        {"layers beyond count", map_many(R"({"type": "group"},)", 300), {"more than 256 layers"}},
        {"objects beyond count", map_json(R"({"name": "I", "type": "objectgroup", "objects": [)" + walls(16385) + "]}"),
         {"more than 16384 objects"}},
        {"a wall of a million pixels", map_json(R"({"name": "I", "type": "objectgroup", "objects": [
                                                   {"id": 1, "type": "wall", "width": 1e6, "height": 1e6}]})"),
         {"object 1", "outside the room"}},
        {"a scale of 1e30", map_json(R"({"name": "I", "type": "objectgroup", "objects": [{"id": 1, "type": "wall",
                                       "properties": [{"name": "image_xscale", "type": "float", "value": 1e30}]}]})"),
         {"object 1", "image_xscale"}},
    };
    for (const auto& c : cases) {
        try {
            // The map comes in as text, and the name beside it is what the messages have to start
            // with.
            parse_tiled_map(c.json, "rooms/broken.tmj");
            // Reached only when nothing was thrown, since a map accepted by mistake would
            // otherwise pass unnoticed. An exception of another type is not caught here and fails
            // the test as well.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const MapError& e) {
            const std::string msg = e.what();
            // With a start position of 0, rfind can match only at the very beginning, so this asks
            // whether the message starts with the file name.
            EXPECT_EQ(msg.rfind("rooms/broken.tmj: ", 0), 0u) << c.what << ": " << msg;
            for (const auto& piece : c.expect)
                EXPECT_NE(msg.find(piece), std::string::npos) << c.what << ": " << msg;
        }
    }
}

TEST(TiledMap, MissingOptionalMembersGiveDefaults) {
    // Each layer has little more than its type. Four cells are given because the tile layer falls
    // back to the map's 2 by 2 size and the data still has to fit it.
    RoomData r = parse_tiled_map(
        map_json(R"({"type": "objectgroup", "objects": [{"id": 1}]},
                    {"type": "imagelayer"}, {"type": "objectgroup"}, {"type": "group"},
                    {"type": "tilelayer", "data": [0, 0, 0, 0]})"),
        "rooms/plain.tmj");
    EXPECT_EQ(r.name, "plain");
    ASSERT_EQ(r.placements.size(), 1u);
    // An object without type or size still becomes a placement, with an empty kind and no
    // rectangle, instead of being dropped.
    EXPECT_EQ(r.placements[0].kind, "");
    EXPECT_FALSE(r.placements[0].is_rect);
    ASSERT_EQ(r.tile_layers.size(), 1u);
    EXPECT_EQ(r.tile_layers[0].width, 2);  // the map's size
    // An image layer without a picture also stays in the list, so code that reads backgrounds has
    // to cope with an empty sprite name.
    ASSERT_EQ(r.backgrounds.size(), 1u);
    EXPECT_EQ(r.backgrounds[0].sprite, "");
    // A file that cannot be opened raises the same error type as a broken map, so callers have one
    // type to catch.
    EXPECT_THROW(load_tiled_map(kMaps + "no_such_room.tmj"), MapError);
}

// Whole numbers print without a decimal point and flags print as 1 or 0. Text that is no number
// reads as 0 instead of failing, and spaces around a number are skipped when it is read but kept
// in the text.
TEST(PropValue, NumbersAndTextsConvert) {
    struct Case {
        PropValue v;
        double number;
        const char* text;
    } cases[] = {
        {PropValue::number(800), 800, "800"},
        {PropValue::number(-1), -1, "-1"},
        {PropValue::number(0.25), 0.25, "0.25"},
        {PropValue::boolean(true), 1, "1"},
        {PropValue::boolean(false), 0, "0"},
        {PropValue::string(" 12.5 "), 12.5, " 12.5 "},
        {PropValue::string("spr_x"), 0, "spr_x"},
        {PropValue::string(""), 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.as_number(), c.number) << c.text;
        EXPECT_EQ(c.v.as_string(), c.text);
    }
    // The list is a plain sequence and may hold the same name twice, here a with 1 and then 2.
    Properties props{{"a", PropValue::number(1)}, {"b", PropValue::string("x")}, {"a", PropValue::number(2)}};
    ASSERT_NE(find_prop(props, "a"), nullptr);
    EXPECT_EQ(find_prop(props, "a")->as_number(), 1);  // the first one
    EXPECT_EQ(find_prop(props, "c"), nullptr);
}

}  // namespace
