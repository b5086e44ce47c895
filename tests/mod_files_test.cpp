// Maps, pictures and manifests made by modders are outside input: whatever
// they hold, the game gives a message naming the file and goes on bounded
// in time and memory, or refuses the file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/diagnostics.h"
#include "engine/draw.h"
#include "engine/room.h"
#include "engine/world.h"
#include "harness.h"
#include "memory_limit.h"
#include "platform/files.h"
#include "platform/sdl_renderer.h"
#include "platform/system.h"
#include "world/rooms.h"

namespace vt {
namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool any_mentions(const std::vector<Fault>& ds, const std::vector<std::string>& pieces) {
    for (const Fault& d : ds) {
        bool all = true;
        for (const std::string& p : pieces) all = all && d.line().find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string map_with(const std::string& layers, const std::string& extra = "") {
    return R"({"type": "map", "orientation": "orthogonal", "width": 2, "height": 2,
              "tilewidth": 32, "tileheight": 32, )" +
           extra + R"( "layers": [)" + layers + "]}";
}

std::string repeat(const std::string& item, int times, const char* sep = ",") {
    std::string out;
    for (int i = 0; i < times; ++i) out += (i ? sep : "") + item;
    return out;
}

// A layer may mix tile sets: each cell draws from the set its tile belongs
// to, whichever set the layer's first tile came from.
TEST(ModMaps, EachTileDrawsFromItsOwnSet) {
    test::Harness h(1, true);
    RoomData& r = h.add_ascii_room("r", std::vector<std::string>(9, std::string(32, '.')));
    auto solid_set = [&](const char* name, std::uint8_t red, std::uint8_t green, std::uint32_t firstgid) {
        Tileset t;
        t.name = name;
        t.image.w = t.image.h = 32;
        t.image.rgba.assign(32 * 32 * 4, 255);
        for (std::size_t i = 0; i < t.image.rgba.size(); i += 4) t.image.rgba[i] = red, t.image.rgba[i + 1] = green;
        h.assets().put_tileset(t);
        TilesetRef ref;
        ref.name = name;
        ref.firstgid = firstgid;
        r.tilesets.push_back(ref);
    };
    solid_set("modtest_red", 250, 0, 1);
    solid_set("modtest_green", 0, 250, 2);
    TileLayer l;
    l.name = "Tiles_1";
    l.width = 4;
    l.height = 1;
    l.gids = {2, 1, 0x80000002u, 1};  // the first tile from the set of the higher firstgid
    r.tile_layers.push_back(l);
    h.start("r", false);
    h.step(1);
    platform::Image canvas;
    ASSERT_TRUE(h.platform().renderer().read_canvas(canvas));
    auto red_green = [&](int cell) {
        const std::uint8_t* p = &canvas.rgba[(std::size_t(16) * std::size_t(canvas.w) + std::size_t(cell * 32 + 16)) * 4];
        return std::array<int, 2>{p[0], p[1]};
    };
    EXPECT_EQ(red_green(0), (std::array<int, 2>{0, 250}));
    EXPECT_EQ(red_green(1), (std::array<int, 2>{250, 0}));
    EXPECT_EQ(red_green(2), (std::array<int, 2>{0, 250}));
    EXPECT_EQ(red_green(3), (std::array<int, 2>{250, 0}));
}

TEST(ModMaps, TheViewIsHeldToWhatTheCanvasCanShow) {
    struct Case {
        double w, h;
        int held_w, held_h;
    } cases[] = {{1, 2, 60, 34}, {1e6, 1e6, 3840, 2160}, {960, 540, 960, 540}, {480.4, 270, 480, 270}};
    QuietReports quiet;
    for (const Case& c : cases) {
        take_reports();
        const RoomData r = parse_tiled_map(
            map_with("", R"("properties": [{"name": "view_width", "type": "float", "value": )" +
                             std::to_string(c.w) + R"(}, {"name": "view_height", "type": "float", "value": )" +
                             std::to_string(c.h) + "}],"),
            "rooms/zoom.tmj");
        EXPECT_EQ(r.view_width, c.held_w) << c.w;
        EXPECT_EQ(r.view_height, c.held_h) << c.h;
        const auto said = take_reports();
        EXPECT_EQ(any_mentions(said, {"rooms/zoom.tmj", "view_width", "held to"}), c.held_w != int(c.w)) << c.w;
    }
}

// Maps made to cost time: each is read in well under a second, or refused
// with a message, where they took from seconds to minutes.
TEST(ModMaps, CostlyMapsAreReadInLinearTimeOrRefused) {
    const std::string dir = platform::make_temp_dir("vantorra-modmaps-");
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(platform::write_file_atomic(dir + "/set.tsj", R"({"name": "set", "tilewidth": 32, "tileheight": 32})"));
    ASSERT_TRUE(platform::write_file_atomic(
        dir + "/many.tj", R"({"object": {"type": "wall", "properties": [)" +
                              repeat(R"({"name": "p", "type": "int", "value": 1})", 2000) + "]}}"));
    const std::string empties = "[" + repeat("{}", 300000) + "]";  // 1.2 MB
    struct Case {
        const char* what;
        std::string json;
        std::string refused;  // "" when the map is read
    } cases[] = {
        {"empty objects in a member nobody reads", map_with("", R"("editorsettings": )" + empties + ","), ""},
        {"empty objects as layers", map_with(empties.substr(1, empties.size() - 2)), "more than 256 layers"},
        {"more empty objects than any map holds", map_with("", R"("editorsettings": [)" + repeat("{}", 1100000) + "],"),
         "more than 1048576 values"},
        {"one external tile set named 200 times",
         map_with("", R"("tilesets": [)" +
                          [] {
                              std::string s;
                              for (int i = 0; i < 200; ++i)
                                  s += (i ? "," : "") + std::string(R"({"firstgid": )") + std::to_string(1 + i * 10) +
                                       R"(, "source": "set.tsj"})";
                              return s;
                          }() +
                          "],"),
         ""},
        {"4000 tile sets", map_with("", R"("tilesets": [)" + repeat(R"({"firstgid": 1, "name": "x"})", 4000) + "],"),
         "more than 256 tile sets"},
        {"an object with 20000 properties",
         map_with(R"({"name": "I", "type": "objectgroup", "objects": [{"id": 1, "template": "many.tj",
                   "properties": [)" +
                  repeat(R"({"name": "q", "type": "int", "value": 2})", 20000) + "]}]}"),
         "more than 1024 properties"},
        {"a template of 2000 properties", map_with(R"({"name": "I", "type": "objectgroup", "objects": [
                                                     {"id": 1, "template": "many.tj"}]})"),
         "more than 1024 properties"},
        {"nested 300 deep", map_with("", R"("x": )" + std::string(300, '[') + std::string(300, ']') + ","),
         "nested deeper than 256"},
        {"brackets in strings do not nest", map_with("", R"("x": ")" + std::string(300, '[') + R"(",)"), ""},
    };
    for (const Case& c : cases) {
        const auto t0 = std::chrono::steady_clock::now();
        try {
            parse_tiled_map(c.json, dir + "/room.tmj");
            EXPECT_EQ(c.refused, "") << c.what << ": read";
        } catch (const MapError& e) {
            EXPECT_NE(c.refused, "") << c.what << ": " << e.what();
            if (!c.refused.empty()) {
                EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
            }
            EXPECT_EQ(e.fault.file, dir + "/room.tmj");
        }
        // A quadratic read of the 1.2 MB case takes about 19 s in a plain build; a
        // linear one well under a second, a few on a loaded machine under sanitizers.
        EXPECT_LT(seconds_since(t0), 8.0) << c.what;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

RoomData named(const std::string& name, std::vector<std::pair<std::string, std::string>> props) {
    RoomData r;
    r.name = name;
    r.file = "rooms/" + name + ".tmj";
    for (auto& [k, v] : props) r.props.emplace_back(k, PropValue::string(v));
    return r;
}

TEST(ModRooms, RulesNamingMissingRoomsOrLoopingAreDroppedAtLoad) {
    std::vector<RoomData> rooms = {
        named("mod_a", {{"moves_on_to", "mod_b"}}),
        named("mod_b", {{"moves_on_to", "mod_a"}}),
        named("mod_c", {{"moves_on_to", "nowhere"}, {"restart_room", "gone"}}),
        named("mod_d", {{"moves_on_to", "mod_d"}}),
        named("mod_e", {{"moves_on_to", "mod_f"}, {"restart_room", "mod_e"}}),
        named("mod_f", {}),
    };
    QuietReports quiet;
    take_reports();
    check_room_links(rooms);
    const auto said = take_reports();
    auto rule = [&](const std::string& room, const char* key) {
        for (const RoomData& r : rooms)
            if (r.name == room)
                if (const PropValue* v = find_prop(r.props, key)) return v->as_string();
        return std::string("-");
    };
    // One of the pair goes, which breaks the loop; the other may stay.
    EXPECT_TRUE(rule("mod_a", "moves_on_to") == "-" || rule("mod_b", "moves_on_to") == "-");
    EXPECT_EQ(rule("mod_c", "moves_on_to"), "-");
    EXPECT_EQ(rule("mod_c", "restart_room"), "-");
    EXPECT_EQ(rule("mod_d", "moves_on_to"), "-");
    EXPECT_EQ(rule("mod_e", "moves_on_to"), "mod_f");
    EXPECT_EQ(rule("mod_e", "restart_room"), "mod_e");
    EXPECT_TRUE(any_mentions(said, {"rooms/mod_c.tmj", "moves_on_to 'nowhere'", "does not exist"}));
    EXPECT_TRUE(any_mentions(said, {"rooms/mod_c.tmj", "restart_room 'gone'"}));
    EXPECT_TRUE(any_mentions(said, {"rooms/mod_d.tmj", "leads back"}));
    EXPECT_EQ(said.size(), 4u);
}

TEST(ModRooms, AChangeToAMissingRoomNeverLeavesTheCurrentOne) {
    test::Harness h;
    h.add_ascii_room("r", {"..........", "A.........", "##########"});
    h.start("r");
    h.step(5);
    World& w = h.world();
    const int walls = w.count(KindRef::named("wall"));
    ASSERT_GT(walls, 0);
    w.goto_room("nowhere");
    h.step(2);
    EXPECT_EQ(w.room(), "r");
    EXPECT_EQ(w.count(KindRef::named("wall")), walls);
    EXPECT_FALSE(w.room_retired());
}

// Sprites magnified hundreds of times, or views a few pixels wide, reached
// SDL's software renderer as destinations of millions of pixels a side.
// Cut to the canvas, each costs what the canvas does, and still shows the
// same pixels: a 2x2 picture of four colours, blown up, turned and flipped.
TEST(ModDrawing, HugeQuadsCostWhatTheCanvasCostsAndShowTheSamePixels) {
    VT_SKIP_WITHOUT_ADDRESS_LIMIT();
    std::string why;
    const bool ok = test::within_memory(
        512,
        [] {
            auto r = platform::SdlRenderer::offscreen();
            if (!r) return true;  // no software renderer: nothing to measure
            platform::Image img;
            img.w = img.h = 2;
            // Top-left red, top-right green, bottom-left blue, bottom-right white.
            img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
            const platform::TextureId tex = r->create_texture(img);
            struct Case {
                double x, y, xs, ys, angle;
                // Canvas points and the corner of the picture each shows (0 red, 1 green, 2 blue, 3 white).
                std::vector<std::array<int, 3>> expect;
            } cases[] = {
                {480, 270, 100, 100, 0, {{400, 200, 0}, {560, 200, 1}, {400, 300, 2}, {560, 300, 3}}},
                // The picture's centre at (480, 270): each quarter of the canvas is one corner.
                {480, 270, 1e5, 1e5, 0, {{100, 100, 0}, {800, 100, 1}, {100, 400, 2}, {800, 400, 3}}},
                {480, 270, -1e5, 1e5, 0, {{100, 100, 1}, {800, 100, 0}, {100, 400, 3}, {800, 400, 2}}},
                {480, 270, 1e5, -1e5, 0, {{100, 100, 2}, {800, 100, 3}, {100, 400, 0}, {800, 400, 1}}},
                // Turned a quarter counter-clockwise: the right half comes up on top.
                {480, 270, 1e5, 1e5, 90, {{100, 100, 1}, {800, 100, 3}, {100, 400, 0}, {800, 400, 2}}},
                {480, 270, 3e7, 3e7, 45, {{480, 100, 1}, {480, 440, 2}, {100, 270, 0}, {860, 270, 3}}},
                // Far off the canvas: nothing drawn.
                {-1e9, 270, 1e5, 1e5, 0, {{480, 270, -1}}},
            };
            for (const Case& c : cases) {
                r->begin_frame(0);
                platform::DrawQuad q;
                q.tex = tex;
                q.sw = q.sh = 2;
                q.ox = q.oy = 1;
                q.x = c.x, q.y = c.y, q.xscale = c.xs, q.yscale = c.ys, q.angle = c.angle;
                r->draw_quad(q);
                r->end_frame();
                platform::Image out;
                if (!r->read_canvas(out)) return false;
                for (const auto& e : c.expect) {
                    const std::uint8_t* p = &out.rgba[(std::size_t(e[1]) * std::size_t(out.w) + std::size_t(e[0])) * 4];
                    const int corner = p[0] > 128 && p[1] > 128 ? 3 : p[0] > 128 ? 0 : p[1] > 128 ? 1 : p[2] > 128 ? 2 : -1;
                    if (corner != e[2]) {
                        std::fprintf(stderr, "quad at scale %g angle %g: (%d, %d) shows %d, not %d\n", c.xs, c.angle,
                                     e[0], e[1], corner, e[2]);
                        return false;
                    }
                }
            }
            return true;
        },
        why);
    EXPECT_TRUE(ok) << why;
}


// ---- pictures ----

std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string le32(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// A PNG header claiming w x h and nothing after it.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0) + be32(0) + "IEND" + be32(0);
}
// The 54 bytes of a BMP header claiming w x h, 24 bits a pixel.
std::string bmp_header(std::uint32_t w, std::uint32_t h) {
    return "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(w) + le32(h) + std::string("\x01\x00\x18\x00", 4) +
           le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
}

// A data folder of one sprite (and, if given, one tile set entry).
struct ModFolder {
    std::string dir = platform::make_temp_dir("vantorra-modpics-");
    ModFolder(const std::string& picture, const std::string& sprite_entry, const std::string& tileset_entry = "") {
        std::filesystem::create_directories(dir + "/manifest");
        platform::write_file_atomic(dir + "/pic.png", picture);
        std::string doc = R"({"sprites": {"spr_mod": )" + sprite_entry + "}";
        if (!tileset_entry.empty()) doc += R"(, "tilesets": {"tiles_mod": )" + tileset_entry + "}";
        platform::write_file_atomic(dir + "/manifest/mod.json", doc + "}");
    }
    ~ModFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Pictures that claim billions of pixels in a few bytes are refused from
// their header, before anything is decoded, and say what is wrong; all of
// it within a fixed amount of memory.
TEST(ModPictures, HugePicturesAndEntriesAreRefusedFromTheirHeaders) {
    VT_SKIP_WITHOUT_ADDRESS_LIMIT();
    const std::string small_sprite = R"({"file": "pic.png", "width": 16, "height": 16})";
    struct Case {
        const char* what;
        std::string picture, sprite, tileset;
        std::string says;
    } cases[] = {
        {"a PNG of 32767 x 32768", png_header(32767, 32768), small_sprite, "", "32767x32768"},
        {"a PNG of 65535 x 65535", png_header(65535, 65535), small_sprite, "", "65535x65535"},
        {"a BMP header alone", bmp_header(30000, 30000), small_sprite, "", "30000x30000"},
        {"a sprite of a million frames", png_header(16, 16), R"({"file": "pic.png", "width": 16, "height": 16,
           "frames": 1000000})", "", "frames"},
        {"a tile set of 10^9 columns", png_header(16, 16), small_sprite,
         R"({"file": "pic.png", "columns": 1000000000})", "columns"},
    };
    for (const Case& c : cases) {
        ModFolder mod(c.picture, c.sprite, c.tileset);
        std::string why;
        const bool ok = test::within_memory(
            256,
            [&] {
                Diagnostics faults;
                Assets assets;
                assets.load(mod.dir, nullptr, nullptr, &faults);
                for (const Fault& f : faults.faults())
                    if (f.line().find(c.says) != std::string::npos) return true;
                for (const Fault& f : faults.faults()) std::fprintf(stderr, "%s\n", f.line().c_str());
                return false;
            },
            why);
        EXPECT_TRUE(ok) << c.what << ": " << why;
    }
}

// A PNG of w x h transparent pixels whose compressed data goes on far past
// them: `extra_mb` megabytes more zeros, a few hundred bytes each in the file.
std::string png_bomb(std::uint32_t w, std::uint32_t h, int extra_mb) {
    auto chunk = [](std::string& out, const char* type, const std::string& body) {
        out += be32(std::uint32_t(body.size()));
        const std::string typed = type + body;
        out += typed;
        out += be32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5));
    z_stream z{};
    deflateInit(&z, 9);
    const std::string zeros(std::size_t(1) << 20, '\0');
    std::string idat(std::size_t(1) << 16, '\0');
    const std::uint64_t raw = std::uint64_t(h) * (std::uint64_t(w) * 4 + 1) + (std::uint64_t(extra_mb) << 20);
    for (std::uint64_t left = raw;;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(left, zeros.size()));
        left -= n;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = uInt(n);
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(idat.data());
            z.avail_out = uInt(idat.size());
            rc = deflate(&z, left ? Z_NO_FLUSH : Z_FINISH);
            if (z.avail_out < idat.size()) chunk(out, "IDAT", idat.substr(0, idat.size() - z.avail_out));
        } while (z.avail_out == 0 || (!left && rc != Z_STREAM_END));
        if (!left) break;
    }
    deflateEnd(&z);
    chunk(out, "IEND", "");
    return out;
}

// A picture whose data inflates to a quarter of a gigabyte is read as far as its rows go
// and no further: in a small, fixed amount of memory and a moment.
TEST(ModPictures, APictureThatInflatesFarPastItsPixelsCostsOnlyItsPixels) {
    VT_SKIP_WITHOUT_ADDRESS_LIMIT();
    const std::string bomb = png_bomb(512, 512, 256);
    ASSERT_LT(bomb.size(), std::size_t(2) << 20);
    ModFolder mod(bomb, R"({"file": "pic.png", "width": 512, "height": 512})");
    std::string why;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = test::within_memory(
        128,
        [&] {
            Diagnostics faults;
            Assets assets;
            assets.load(mod.dir, nullptr, nullptr, &faults);
            const Sprite* s = assets.sprite("spr_mod");
            for (const Fault& f : faults.faults()) std::fprintf(stderr, "%s\n", f.line().c_str());
            // Measured from its pixels: every frame empty.
            return faults.empty() && s && !s->undecodable && s->opaque_last == std::vector<short>{-1};
        },
        why);
    EXPECT_TRUE(ok) << why;
    EXPECT_LT(seconds_since(t0), 5.0);
}

// The game's own data has no one to hand its faults to: a picture there
// claiming more than a picture may be is named on standard error, and its
// sprite is kept, drawn as the stand-in, so lookups by name still find it.
TEST(ModPictures, AnOversizedPictureInTheGameDataIsKeptAsTheStandIn) {
    struct Case {
        const char* what;
        std::string picture, says;
    } cases[] = {
        {"a PNG of 20000 x 20", png_header(20000, 20), "20000x20"},
        {"a PNG of 8192 x 4096", png_header(8192, 4096), "8192x4096"},
        {"a BMP of 30000 x 30000", bmp_header(30000, 30000), "30000x30000"},
    };
    for (const Case& c : cases) {
        ModFolder data(c.picture, R"({"file": "pic.png", "width": 16, "height": 16, "frames": 2})");
        QuietReports quiet;
        take_reports();
        Assets assets;
        ASSERT_NO_THROW(assets.load(data.dir, nullptr, nullptr)) << c.what;
        const auto said = take_reports();
        EXPECT_TRUE(any_mentions(said, {"spr_mod", "pic.png", c.says, "stand-in"})) << c.what;
        const Sprite* s = assets.sprite("spr_mod");
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_TRUE(s->undecodable) << c.what;
        EXPECT_TRUE(s->encoded.empty()) << c.what << ": the file is let go";
        EXPECT_EQ(s->opaque_last, std::vector<short>(2, 15)) << c.what;
        EXPECT_NO_THROW(assets.sprite_or_throw("spr_mod")) << c.what;
    }
}

// A picture whose file is damaged past its header decodes once, fails,
// says so once, and is drawn as the stand-in from then on.
TEST(ModPictures, APictureThatWillNotDecodeIsTriedOnceAndDrawnAsTheStandIn) {
    platform::Image img;
    img.w = img.h = 512;
    img.rgba.assign(512 * 512 * 4, 0);
    for (std::size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = std::uint8_t(i * 7 + i / 2048);
    const std::string tmp = platform::make_temp_dir("vantorra-modpic-");
    ASSERT_TRUE(save_png(tmp + "/whole.png", img));
    std::string png;
    ASSERT_TRUE(platform::read_file(tmp + "/whole.png", png));
    ModFolder mod(png.substr(0, png.size() / 2), R"({"file": "pic.png", "width": 512, "height": 512})");
    auto renderer = platform::SdlRenderer::offscreen();
    if (!renderer) GTEST_SKIP() << "no software renderer";
    QuietReports quiet;
    take_reports();
    Assets assets;
    assets.load(mod.dir, renderer.get(), nullptr);
    const Sprite* s = assets.sprite("spr_mod");
    ASSERT_NE(s, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(assets.materialize(*s));
    EXPECT_LT(seconds_since(t0), 1.0) << "decoded again and again";
    EXPECT_TRUE(s->undecodable);
    const auto said = take_reports();
    int about_it = 0;
    for (const Fault& f : said) about_it += f.line().find("spr_mod") != std::string::npos;
    EXPECT_GE(about_it, 1);
    EXPECT_LE(about_it, 2) << "the measuring at start-up may say so too, and the drawing once";

    Draw draw(renderer.get());
    draw.set_assets(&assets);
    renderer->begin_frame(0);
    draw.begin_gui();
    draw.sprite(s, Real(0), Real(100), Real(100));
    renderer->end_frame();
    platform::Image canvas;
    ASSERT_TRUE(renderer->read_canvas(canvas));
    const std::uint8_t* p = &canvas.rgba[(std::size_t(102) * std::size_t(canvas.w) + 102) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255) << "the stand-in's magenta";
    std::error_code ec;
    std::filesystem::remove_all(tmp, ec);
}

}  // namespace
}  // namespace vt
